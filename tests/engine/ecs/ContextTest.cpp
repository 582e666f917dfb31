/*
 * Exercises the life of entities in a context: creation, listing, component changes, retains,
 * destruction and reuse of the entity object. Create hands out an entity that the context itself
 * retains; Destroy disables it, strips its components and drops that hold, and the object becomes
 * reusable once the last remaining owner releases it. Each test builds its own TestContext, so
 * creation indices start again at zero and expected names such as Entity_0 can be written out
 * literally. Errors are checked together with the state they leave behind.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TestContext.h"
#include "engine/ecs/EcsError.h"

using namespace EcsTest;

// The index counts creations, not objects. Here a takes 0 and b takes 1; c gets a's old object but
// index 2, so an index seen earlier never comes to mean a different entity.
TEST(Context, CreationIndicesStartAtZeroAndRecycledEntitiesGetNewOnes) {
    TestContext ctx;
    TestEntity* a = ctx.Create();
    TestEntity* b = ctx.Create();
    EXPECT_EQ(a->creationIndex(), 0);
    EXPECT_EQ(b->creationIndex(), 1);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->componentCount(), 0);

    a->Destroy();
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(ctx.HasEntity(a));
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);

    TestEntity* c = ctx.Create();
    EXPECT_EQ(c, a) << "a freed entity object is reused";
    EXPECT_EQ(c->creationIndex(), 2);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(ctx.count(), 2);
}

TEST(Context, AnEntityBelongsOnlyToItsOwnContextAndOnlyWhileLive) {
    // Two contexts whose entities sit at the same slots.
    TestContext first;
    TestContext second;
    TestEntity* a = first.Create();
    TestEntity* b = second.Create();
    // The equal slots give the next checks their force: a lookup that compared only slot numbers
    // would accept the other context's entity.
    ASSERT_EQ(a->slot(), b->slot());
    EXPECT_TRUE(first.HasEntity(a));
    EXPECT_FALSE(first.HasEntity(b));
    EXPECT_FALSE(second.HasEntity(a));
    a->Destroy();
    EXPECT_FALSE(first.HasEntity(a));
    EXPECT_TRUE(second.HasEntity(b));
}

TEST(Context, TheLiveEntitiesStayListedAcrossManyMadeAndDestroyed) {
    // More entities than one batch of entity objects holds, destroyed in a scattered order.
    TestContext ctx;
    std::vector<TestEntity*> made;
    for (int i = 0; i < 700; ++i) {
        made.push_back(ctx.Create());
        made.back()->AddHealth(i);
    }
    std::set<Entity*> live(made.begin(), made.end());
    // Indices 0, 3, ... 699 are destroyed, which is 234 entities. With 466 left and 50 made
    // afterwards, 516 should be listed.
    for (size_t i = 0; i < made.size(); i += 3) {
        made[i]->Destroy();
        // The set orders and compares addresses only, so erasing the pointer after the destroy is
        // fine. The address must go, because a later Create can return the same object as a new
        // live entity.
        live.erase(made[i]);
    }
    for (int i = 0; i < 50; ++i) {
        live.insert(ctx.Create());
    }
    std::set<Entity*> listed;
    for (Entity* e : ctx.GetEntities()) {
        EXPECT_TRUE(listed.insert(e).second) << "listed once";
    }
    EXPECT_EQ(listed, live);
    EXPECT_EQ(ctx.count(), static_cast<int>(live.size()));
    for (Entity* e : live) {
        EXPECT_TRUE(ctx.HasEntity(e));
    }
}

TEST(Context, WalkingASnapshotWhileDestroyingVisitsEveryEntityOnce) {
    TestContext ctx;
    for (int i = 0; i < 10; ++i) {
        ctx.Create()->AddHealth(i);
    }
    // The set holds addresses, so a failed insert means the walk met the same object twice.
    std::set<Entity*> visited;
    auto snapshot = ctx.GetEntities();
    for (Entity* e : snapshot) {
        EXPECT_TRUE(visited.insert(e).second);
        e->Destroy();
        ctx.Create();  // new entities do not join the snapshot being walked
    }
    EXPECT_EQ(visited.size(), 10u);
}

TEST(Context, SnapshotIsRebuiltOnlyAfterAChangeAndNestedReadsAreSafe) {
    TestContext ctx;
    ctx.Create();
    auto first = ctx.GetEntities();
    auto again = ctx.GetEntities();
    // Equal data pointers show that the second read did not build a new list; comparing contents
    // would not tell the two apart.
    EXPECT_EQ(first.data(), again.data()) << "no change: the same cached snapshot";

    ctx.Create();
    auto nested = ctx.GetEntities();  // first is still being read
    // Holding the older snapshot keeps its contents fixed: it still has one entity while the newer
    // one has two, so a caller may create entities in the middle of a walk.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(nested.size(), 2u);
}

TEST(Entity, ComponentErrorsNameTheEntityTheComponentAndTheContext) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(3);

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* fragment;
    };
    // The cases run in order on the same entity, so each refused call must leave it as it was;
    // otherwise the names expected by later cases, and the final value of 3, would no longer
    // match.
    const Case cases[] = {
        {"add twice", [&] { e->AddHealth(4); },
         "Cannot add component 'Health' to Entity_0(Health) of context Test"},
        {"remove absent", [&] { e->RemoveComponent(kPosition); },
         "Cannot remove component 'Position' from Entity_0(Health)"},
        {"get absent", [&] { e->position(); },
         "Cannot get component 'Position' from Entity_0(Health)"},
        {"bad index", [&] { e->HasComponent(99) ? void() : e->RemoveComponent(99); },
         "component index 99"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EcsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    EXPECT_EQ(static_cast<Health*>(e->GetComponent(kHealth))->value, 3) << "nothing changed";
}

TEST(Entity, ChangingADestroyedEntityIsAnError) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    // An owner is identified by its address alone. This one lies just past the context, so it
    // differs from the context's own hold; it must not be dereferenced, and the release at the end
    // has to pass the same address.
    e->Retain(&ctx + 1);  // keep the object from being recycled
    e->Destroy();
    EXPECT_THROW(e->AddHealth(1), EcsError);
    EXPECT_THROW(e->ReplaceHealth(1), EcsError);
    EXPECT_THROW(e->RemoveComponent(kHealth), EcsError);
    EXPECT_THROW(e->Destroy(), EcsError);
    // Turning a flag on is a change; turning off one it does not have is not.
    const size_t pooled = ctx.GetComponentPool(kMarked).size();
    try {
        e->SetMarked(true);
        ADD_FAILURE() << "a destroyed entity took a flag";
    } catch (const EcsError& error) {
        // The parentheses after the name are empty because Destroy had already removed the
        // components when the message was built.
        EXPECT_NE(std::string(error.what()).find("Cannot add component Marked on Entity_0() of "
                                                 "context Test: the entity was destroyed."),
                  std::string::npos)
            << error.what();
    }
    EXPECT_NO_THROW(e->SetMarked(false));
    EXPECT_FALSE(e->HasComponent(kMarked));
    // The refused flag neither took an instance from the pool nor left one there.
    EXPECT_EQ(ctx.GetComponentPool(kMarked).size(), pooled);
    e->Release(&ctx + 1);
}

TEST(Entity, ComponentInstancesAreRecycledPerIndexAndFlagsShareOneInstance) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    IComponent* first = e->GetComponent(kHealth);
    // The new instance is fetched while the old one is still attached, so the two differ. The old
    // one then goes to the pool, and the next replace picks it up, making the instances alternate:
    // first, second, first.
    e->ReplaceHealth(2);
    IComponent* second = e->GetComponent(kHealth);
    EXPECT_NE(first, second);
    e->ReplaceHealth(3);
    EXPECT_EQ(e->GetComponent(kHealth), first) << "the replaced instance came back from the pool";
    // The pointer kept from the start now reads 3, not 1: a component pointer held across replaces
    // can end up showing a later value.
    EXPECT_EQ(static_cast<Health*>(first)->value, 3);

    TestEntity* other = ctx.Create();
    e->SetMarked(true);
    other->SetMarked(true);
    EXPECT_EQ(e->GetComponent(kMarked), other->GetComponent(kMarked));

    // Toggling a flag hands out the shared instance each time and never fills the pool.
    IComponent* shared = e->GetComponent(kMarked);
    auto& pool = ctx.GetComponentPool(kMarked);
    const size_t pooled = pool.size();
    for (int i = 0; i < 3; ++i) {
        e->SetMarked(false);
        EXPECT_EQ(pool.size(), pooled);
        e->SetMarked(true);
        EXPECT_EQ(e->GetComponent(kMarked), shared);
    }

    // An instance of the flag's own still goes back to the pool and is handed out next.
    Marked own;
    e->ReplaceComponent(kMarked, &own);
    e->SetMarked(false);
    // Fatal on purpose, since calling back() on an empty pool would be undefined.
    ASSERT_FALSE(pool.empty());
    EXPECT_EQ(pool.back(), &own);
    e->SetMarked(true);
    EXPECT_EQ(e->GetComponent(kMarked), &own);
    // This moves the local instance off the entity and into the pool, so that the clear below
    // drops the last pointer to it. Locals are destroyed in reverse order, so the context would
    // otherwise outlive an object it still refers to.
    e->SetMarked(false);
    pool.clear();  // `own` goes before the context
}

TEST(Entity, ReplaceAddsWhenAbsentAndRemoveAllLeavesNothing) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->ReplaceHealth(5);
    EXPECT_TRUE(e->HasComponent(kHealth));
    e->AddPosition(1, 2);
    e->AddName("n");
    // Health went in before Position, yet Position comes first: neither the index list nor the
    // text follows the order of adding.
    EXPECT_EQ(e->GetComponentIndices(), (std::vector<int>{kPosition, kHealth, kName}));
    EXPECT_EQ(e->ToString(), "Entity_0(Position, Health, Name)");
    e->RemoveAllComponents();
    EXPECT_EQ(e->componentCount(), 0);
}

TEST(Retain, OwnersRetainOnceAndReleaseOnlyWhatTheyRetain) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    int ownerA = 0;
    int ownerB = 0;
    e->Retain(&ownerA);
    EXPECT_EQ(e->retainCount(), 2) << "the context is an owner too";
    EXPECT_THROW(e->Retain(&ownerA), EcsError);
    EXPECT_THROW(e->Release(&ownerB), EcsError);

    e->Destroy();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1) << "destroyed but still retained";
    EXPECT_EQ(ctx.reusableEntitiesCount(), 0);
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(e->componentCount(), 0);

    // The context let go at the destroy, so this owner's hold is the last one, and releasing it is
    // what makes the object reusable.
    e->Release(&ownerA);
    EXPECT_EQ(ctx.retainedEntitiesCount(), 0);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
    EXPECT_EQ(ctx.Create(), e) << "recycled once the last owner let go";
    EXPECT_EQ(e->retainCount(), 1);
}

TEST(Retain, ADestroyWaitsOnlyForTheOwnersThatStillHoldTheEntity) {
    // Owners that retain and let go before the destroy; the ones left decide.
    struct Case {
        const char* what;
        int retained;  // owners retaining, in order
        int released;  // of those, the first ones letting go before the destroy
    };
    const Case cases[] = {
        {"nobody else", 0, 0},
        {"all let go", 5, 5},
        {"the first let go, the last holds", 2, 1},
        {"all hold, beyond those kept inline", 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestContext ctx;
        TestEntity* e = ctx.Create();
        // Sized once and never grown, because the element addresses serve as owners and a
        // reallocation would change them.
        std::vector<int> owners(static_cast<size_t>(c.retained));
        for (int& owner : owners) {
            e->Retain(&owner);
        }
        for (int i = 0; i < c.released; ++i) {
            e->Release(&owners[static_cast<size_t>(i)]);
        }
        e->Destroy();
        // With 2 retained and 1 released, 1 still holds: the destroyed entity counts as retained
        // and nothing is reusable until the loop below releases it. With 5 and 5, nobody holds and
        // the object is reusable at once.
        const int holding = c.retained - c.released;
        EXPECT_EQ(e->retainCount(), holding);
        EXPECT_EQ(ctx.retainedEntitiesCount(), holding > 0 ? 1 : 0);
        EXPECT_EQ(ctx.reusableEntitiesCount(), holding > 0 ? 0 : 1);
        for (int i = c.released; i < c.retained; ++i) {
            e->Release(&owners[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
        EXPECT_EQ(ctx.Create(), e);
    }
}

TEST(Retain, TheContextIsAnOwnerFromCreationUntilTheEntityIsDestroyed) {
    TestContext ctx;
    const Context* owner = &ctx;
    TestEntity* e = ctx.Create();
    EXPECT_TRUE(e->IsRetainedBy(owner));
    EXPECT_THROW(e->Retain(owner), EcsError) << "the context already holds it";

    // Let go by hand, the context is an owner like any other: it may retain again, and a
    // destroy without its hold is the error of releasing what it does not retain.
    e->Release(owner);
    EXPECT_FALSE(e->IsRetainedBy(owner));
    // A live entity may sit at a count of zero. Recycling belongs to the destroy, so the owner can
    // still retain it again.
    EXPECT_EQ(e->retainCount(), 0);
    EXPECT_THROW(e->Release(owner), EcsError);
    e->Retain(owner);
    EXPECT_EQ(e->retainCount(), 1);
    e->Destroy();
    EXPECT_FALSE(e->IsRetainedBy(owner));
    // Exactly one entry, so the earlier drop to zero has not left the object queued a second time.
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);

    TestEntity* again = ctx.Create();
    ASSERT_EQ(again, e);
    again->Release(owner);
    // The error surfaces late in Destroy, after the entity has been disabled, so a caller that
    // catches it must not go on using the entity as live.
    try {
        again->Destroy();
        ADD_FAILURE() << "destroyed without the context's hold";
    } catch (const EcsError& error) {
        EXPECT_NE(std::string(error.what()).find("is not retained by this owner"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(again->isEnabled()) << "its components are gone all the same";
}

TEST(Retain, ManyOwnersAtOnceAreCountedAndReleasedInAnyOrder) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    std::vector<int> owners(40);
    for (int& owner : owners) {
        e->Retain(&owner);
    }
    // Forty owners plus the context.
    EXPECT_EQ(e->retainCount(), 41);
    EXPECT_THROW(e->Retain(&owners[3]), EcsError);
    e->Destroy();
    // In a scattered order, through the owners kept inline and those beyond alike.
    for (size_t i = 0; i < owners.size(); ++i) {
        // 7 and 40 share no factor, so the steps 0, 7, 14, 21, 28, 35, 2, ... reach each owner
        // exactly once. With an owner count divisible by 7 some would repeat, and their second
        // release would throw.
        int& owner = owners[(i * 7) % owners.size()];
        EXPECT_TRUE(e->IsRetainedBy(&owner));
        e->Release(&owner);
        EXPECT_FALSE(e->IsRetainedBy(&owner));
        EXPECT_THROW(e->Release(&owner), EcsError);
    }
    EXPECT_EQ(e->retainCount(), 0);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
}

// Prewarming makes objects without creating entities: they are not counted or listed and use up no
// index. Three are ready here, so the fourth Create has to make a new one.
TEST(Context, PrewarmedEntityObjectsAreHandedOutFirstAndIndicesStillStartAtZero) {
    TestContext ctx;
    ctx.PrewarmEntities(3);
    EXPECT_EQ(ctx.count(), 0);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 3);
    EXPECT_EQ(ctx.GetEntities().size(), 0u);
    std::set<Entity*> made;
    for (int i = 0; i < 4; ++i) {
        TestEntity* e = ctx.Create();
        EXPECT_EQ(e->creationIndex(), i);
        EXPECT_TRUE(e->isEnabled());
        EXPECT_EQ(e->componentCount(), 0);
        e->AddHealth(i);
        made.insert(e);
    }
    EXPECT_EQ(made.size(), 4u);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 0);
    // The group is first requested here, after the components were added, so it has to pick up
    // entities that already match.
    EXPECT_EQ(ctx.GetGroup(Matcher::AllOf({kHealth})).count(), 4);
}

TEST(Retain, ErrorMessagesNameTheEntityAndContext) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    int owner = 0;
    try {
        e->Release(&owner);
        // FAIL returns from the test when nothing was thrown, whereas ADD_FAILURE, used in the
        // loop over cases above, records the failure and carries on with the next case.
        FAIL();
    } catch (const EcsError& error) {
        EXPECT_EQ(error.message(),
                  "Cannot release Entity_0(Health) of context Test: it is not retained by this "
                  "owner.");
    }
}
