/*
 * Checks how a scene builds objects from named templates. The fixture registers a builder that
 * gives the root two behaviours and a child; Instantiate runs it on a new root, places the result
 * and only then awakens it. The shared journal shows when hooks ran, or that none did.
 */
#include <stdexcept>

#include "SceneTestSupport.h"
#include "engine/scene/SceneError.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Remembers where its object was when it was awakened.
class PlacedView : public Behaviour {
public:
    Vector3 positionInAwake{};
    // Stays -1 if Awake never ran, which tells that case apart from an object without children.
    int childrenInAwake = -1;

protected:
    void Awake() override {
        positionInAwake = object().position();
        childrenInAwake = object().childCount();
    }
};

class TemplateTest : public SceneFixture {
protected:
    TemplateTest() {
        // The order in which the builder adds things fixes the order of the hooks expected below:
        // the root first, then its child.
        scene->RegisterTemplate("Tile", [this](SceneObject& root) {
            root.AddBehaviour<PlacedView>();
            root.AddBehaviour<Recorder>(journal, "tile");
            SceneObject& glow = root.scene().CreateObject("Glow", &root);
            glow.SetLocalPosition({0, 0.1f, 0});
            glow.AddBehaviour<Recorder>(journal, "glow");
        });
    }
};

TEST_F(TemplateTest, AnInstanceIsBuiltWhollyAndPlacedBeforeItIsAwakened) {
    SceneObject& grid = scene->CreateObject("Grid");
    grid.SetLocalPosition({1, 1, 0});
    SceneObject& tile = scene->Instantiate("Tile", {2, -1, 0}, &grid);

    EXPECT_EQ(tile.name(), "Tile");
    EXPECT_EQ(tile.templateName(), "Tile");
    EXPECT_EQ(tile.parent(), &grid);
    PlacedView* view = tile.GetBehaviour<PlacedView>();
    ASSERT_NE(view, nullptr);
    // The position given to Instantiate is in world space: with the grid at (1, 1), the world
    // point (2, -1) becomes the local (1, -2).
    EXPECT_EQ(view->positionInAwake, (Vector3{2, -1, 0}));
    EXPECT_EQ(view->childrenInAwake, 1);
    EXPECT_EQ(tile.localPosition(), (Vector3{1, -2, 0}));
    EXPECT_THAT(Take(), ElementsAre("tile.Awake", "tile.OnEnable", "glow.Awake", "glow.OnEnable"));
    // Start waits for the first frame, and both Starts come before either Update.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("tile.Start", "glow.Start", "tile.Update", "glow.Update"));
}

TEST_F(TemplateTest, AnUnknownTemplateIsAnErrorThatNamesTheKnownOnes) {
    try {
        (void)scene->Instantiate("Tiel", {0, 0, 0});
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no template named \"Tiel\" (known: \"Tile\")"));
    }
}

TEST_F(TemplateTest, ABuilderThatFailsLeavesNothingBehind) {
    scene->RegisterTemplate("Broken", [this](SceneObject& root) {
        root.AddBehaviour<Recorder>(journal, "broken");
        (void)root.scene().CreateObject("Part", &root);
        // By now the root has a behaviour and a child, so both have to be undone. No hook may run
        // for them, neither during the clean-up nor in a later frame.
        throw std::runtime_error("missing artwork");
    });
    const int before = scene->objectCount();
    EXPECT_THROW((void)scene->Instantiate("Broken", {0, 0, 0}), std::runtime_error);
    EXPECT_EQ(scene->objectCount(), before);
    EXPECT_EQ(scene->Find("Broken"), nullptr);
    Frame();
    EXPECT_THAT(Take(), ::testing::IsEmpty());
}

TEST_F(TemplateTest, ATemplateReferenceStaysOutOfTheSceneAndInstantiatesItsTemplate) {
    SceneObject& prefab = scene->TemplateObject("Tile");
    EXPECT_EQ(&scene->TemplateObject("Tile"), &prefab) << "one reference per template";
    EXPECT_TRUE(prefab.isTemplateObject());
    EXPECT_FALSE(prefab.activeInHierarchy());
    EXPECT_NE(prefab.GetBehaviour<PlacedView>(), nullptr) << "its behaviours can be inspected";
    EXPECT_EQ(scene->Find("Tile"), nullptr);
    EXPECT_THAT(Take(), ::testing::IsEmpty()) << "a reference is never awakened";

    SceneObject& copy = scene->Instantiate(prefab, {0, 3, 0});
    EXPECT_FALSE(copy.isTemplateObject());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.position(), (Vector3{0, 3, 0}));
    EXPECT_EQ(scene->Find("Tile"), &copy);

    // Instantiate takes a template reference; an ordinary scene object is refused with an error.
    SceneObject& plain = scene->CreateObject("Plain");
    EXPECT_THROW((void)scene->Instantiate(plain, nullptr), SceneError);
}

TEST_F(TemplateTest, InstancesMadeInsideALoadWaitForTheWholeLoad) {
    // Hooks are held back until the function returns and then run in order of creation, so the
    // object made after the tile comes last.
    scene->Load([&] {
        (void)scene->Instantiate("Tile", {0, 0, 0});
        scene->CreateObject("After").AddBehaviour<Recorder>(journal, "after");
        EXPECT_THAT(journal, ::testing::IsEmpty());
    });
    EXPECT_THAT(Take(), ElementsAre("tile.Awake", "tile.OnEnable", "glow.Awake", "glow.OnEnable",
                                    "after.Awake", "after.OnEnable"));
}

}  // namespace
}  // namespace SceneTest
