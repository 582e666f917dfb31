/*
 * Checks the object tree: how placement passes from parent to child, how objects and behaviours
 * are found in it, and how an object holds on to an entity. World values are derived from the
 * local ones of the whole chain, so moving an object to another parent has to recompute one side
 * or the other. The link tests compare an entity's retain count before and after, because a link
 * owns one retain and must give it back.
 */
#include "SceneTestSupport.h"
#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityLink.h"
#include "engine/scene/SceneError.h"
#include "tests/engine/ecs/TestContext.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;

class HierarchyTest : public SceneFixture {};

// Compares each axis by itself with an absolute tolerance, as values such as -2/3 are rounded in a
// float.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(HierarchyTest, WorldPositionAndScaleComposeThroughParents) {
    SceneObject& grid = scene->CreateObject("Grid");
    grid.SetLocalPosition({1, 2, 0});
    grid.SetLocalScale({2, 3, 1});
    SceneObject& tile = scene->CreateObject("Tile", &grid);
    tile.SetLocalPosition({0.5f, -1, 0});
    tile.SetLocalScale({0.5f, 0.5f, 1});

    // The parent's scale applies to the child's offset before the parent's position is added: x is
    // 1 + 2 * 0.5 = 2, y is 2 + 3 * -1 = -1.
    ExpectNear(tile.position(), {2, -1, 0});
    ExpectNear(tile.lossyScale(), {1, 1.5f, 1});
    // Setting a world position solves for the local one: (0 - 1) / 2 = -0.5 and (0 - 2) / 3 =
    // -2/3.
    tile.SetPosition({0, 0, 0});
    ExpectNear(tile.localPosition(), {-0.5f, -2.0f / 3.0f, 0});
    // The step counts in world units here; the scale of the grid does not stretch it.
    tile.Translate({1, 1, 0});
    ExpectNear(tile.position(), {1, 1, 0});
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPlacementOrTheLocalOneOnRequest) {
    SceneObject& a = scene->CreateObject("A");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalScale({2, 2, 1});
    SceneObject& b = scene->CreateObject("B");
    b.SetLocalPosition({4, 4, 0});

    // By default the world placement stays and the local one is recomputed: (4 - 10) / 2 = -3 and
    // 4 / 2 = 2.
    b.SetParent(&a);
    ExpectNear(b.position(), {4, 4, 0});
    ExpectNear(b.localPosition(), {-3, 2, 0});
    ExpectNear(b.lossyScale(), {1, 1, 1});

    SceneObject& c = scene->CreateObject("C");
    c.SetLocalPosition({1, 1, 0});
    // With false the local values stay and the object jumps in the world: 10 + 2 * 1 = 12 and 0 +
    // 2 * 1 = 2.
    c.SetParent(&a, false);
    ExpectNear(c.localPosition(), {1, 1, 0});
    ExpectNear(c.position(), {12, 2, 0});

    b.SetParent(nullptr);
    ExpectNear(b.position(), {4, 4, 0});
    EXPECT_EQ(a.childCount(), 1);
}

TEST_F(HierarchyTest, AnObjectCannotBecomeItsOwnAncestor) {
    SceneObject& a = scene->CreateObject("A");
    SceneObject& b = scene->CreateObject("B", &a);
    SceneObject& c = scene->CreateObject("C", &b);
    EXPECT_THROW(a.SetParent(&a), SceneError);
    try {
        // C is a grandchild of A, so looking at the direct children alone would not find this
        // loop.
        a.SetParent(&c);
        FAIL() << "a loop was accepted";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Cannot put \"A\" under \"C\""));
    }
    // A refused move must leave the tree as it was.
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(HierarchyTest, ObjectsAreFoundByPathAndKeepTheirSiblingOrder) {
    SceneObject& menu = scene->CreateObject("Menu");
    SceneObject& panel = scene->CreateObject("Panel", &menu);
    SceneObject& play = scene->CreateObject("Play", &panel);
    SceneObject& quit = scene->CreateObject("Quit", &panel);

    EXPECT_EQ(scene->Find("Menu/Panel/Play"), &play);
    EXPECT_EQ(menu.FindChild("Panel/Quit"), &quit);
    EXPECT_EQ(menu.FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(scene->Find("Nothing"), nullptr);

    // Moving Quit to the front pushes Play from index 0 to 1.
    quit.SetSiblingIndex(0);
    EXPECT_THAT(panel.children(), ElementsAre(&quit, &play));
    EXPECT_EQ(play.siblingIndex(), 1);
}

struct Marker : Behaviour {
    explicit Marker(int id_) : id(id_) {}
    int id;
};
// A derived type, so that a search for Marker has to match subclasses too.
struct OtherMarker : Marker {
    using Marker::Marker;
};

TEST_F(HierarchyTest, BehavioursAreFoundDepthFirstWithTheObjectItselfFirst) {
    SceneObject& root = scene->CreateObject("Root");
    SceneObject& first = scene->CreateObject("First", &root);
    SceneObject& deep = scene->CreateObject("Deep", &first);
    SceneObject& second = scene->CreateObject("Second", &root);
    deep.AddBehaviour<Marker>(1);
    second.AddBehaviour<Marker>(2);

    ASSERT_NE(root.GetBehaviourInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetBehaviourInChildren<Marker>()->id, 1)
        << "depth first: First/Deep before Second";
    root.AddBehaviour<OtherMarker>(0);
    EXPECT_EQ(root.GetBehaviourInChildren<Marker>()->id, 0) << "the object itself first";
    EXPECT_EQ(root.GetBehaviour<OtherMarker>()->id, 0);
    EXPECT_EQ(first.GetBehaviour<Marker>(), nullptr);

    first.SetActive(false);
    std::vector<Marker*> found;
    root.GetBehavioursInChildren<Marker>(found);
    // The root's own marker comes first and Second's follows. Deep is left out although its own
    // switch is on, because its parent First is off.
    ASSERT_EQ(found.size(), 2u) << "inactive objects are skipped";
    EXPECT_EQ(found[1]->id, 2);
    EXPECT_EQ(first.GetBehaviourInChildren<Marker>(true)->id, 1);
}

class EntityLinkTest : public HierarchyTest {
protected:
    EcsTest::TestContext context;
};

TEST_F(EntityLinkTest, AnObjectIsLinkedOnceAndTheLinkRetainsTheEntityUntilUnlinked) {
    SceneObject& tile = scene->CreateObject("Tile");
    EXPECT_EQ(tile.GetEntityLink(), nullptr) << "never linked";
    Entity* entity = context.CreateEntity();
    const int retained = entity->retainCount();

    // The count is compared with the one read before, since the context may hold retains of its
    // own.
    tile.Link(entity);
    ASSERT_NE(tile.GetEntityLink(), nullptr);
    EXPECT_EQ(tile.GetEntityLink()->entity(), entity);
    EXPECT_EQ(entity->retainCount(), retained + 1);
    EXPECT_THROW(tile.Link(context.CreateEntity()), EcsError);

    tile.Unlink();
    // After Unlink the link object is still there but holds no entity, unlike the null link of an
    // object that was never linked.
    EXPECT_EQ(tile.GetEntityLink()->entity(), nullptr);
    EXPECT_EQ(entity->retainCount(), retained);
    EXPECT_THROW(tile.Unlink(), EcsError);
    EXPECT_THROW(scene->CreateObject("Never").Unlink(), EcsError);
}

TEST_F(EntityLinkTest, DestroyingAnObjectGivesUpItsEntity) {
    SceneObject& tile = scene->CreateObject("Tile");
    Entity* entity = context.CreateEntity();
    const int retained = entity->retainCount();
    tile.Link(entity);
    tile.Destroy();
    // No frame runs in between: the retain is given back within Destroy itself.
    EXPECT_EQ(entity->retainCount(), retained);
}

}  // namespace
}  // namespace SceneTest
