/*
 * Puts entities of a fresh TestContext through single changes and checks which groups list them,
 * what observers are told and what collectors gather. Groups are fetched by Matcher and follow
 * entity changes by themselves, so a test changes entities and then reads the groups. The small
 * observer types write notices down, count them, or try a forbidden change from inside one. The
 * context is declared ahead of the collectors and observers, so it is destroyed after them. The
 * Matcher test needs no context.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestContext.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"

using namespace EcsTest;

// The groups exist before the entity does, so these checks read membership kept up change by
// change, not the fill a group gets when it is made.
TEST(Group, AllOfAndAnyOfHoldExactlyTheMatchingEntities) {
    TestContext ctx;
    Group& all = ctx.GetGroup(Matcher::AllOf({kPosition, kHealth}));
    Group& any = ctx.GetGroup(Matcher::AnyOf({kPosition, kHealth}));
    Group& noneMarked = ctx.GetGroup(Matcher::AllOf({kHealth}).NoneOf({kMarked}));

    TestEntity* e = ctx.Create();
    e->AddPosition(0, 0);
    EXPECT_FALSE(all.ContainsEntity(e));
    EXPECT_TRUE(any.ContainsEntity(e));
    e->AddHealth(1);
    EXPECT_TRUE(all.ContainsEntity(e));
    EXPECT_TRUE(noneMarked.ContainsEntity(e));
    // Health is still held here, so only the excluded component can put the entity out of the
    // group.
    e->SetMarked(true);
    EXPECT_FALSE(noneMarked.ContainsEntity(e));
    e->SetMarked(false);
    EXPECT_TRUE(noneMarked.ContainsEntity(e)) << "losing what none of excludes joins again";
    e->SetMarked(true);
    // Removing Position leaves Health and Marked: all of now lacks one index, while any of is
    // still met by Health.
    e->RemoveComponent(kPosition);
    EXPECT_FALSE(all.ContainsEntity(e));
    EXPECT_TRUE(any.ContainsEntity(e));
    // The entity still meets any of through Health, so the count of 0 below shows that destroying
    // takes it out.
    e->Destroy();
    EXPECT_EQ(any.count(), 0);
}

// A matcher naming an index the context does not have is refused before the group is listed
// anywhere: later changes of its valid indices reach only the groups that exist.
TEST(Group, AMatcherWithAnIndexOutOfRangeLeavesNoGroupBehind) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    // One index is valid and one is not. The valid one matters, since a group registered under
    // kHealth before the check would be reached by the changes below.
    EXPECT_THROW((void)ctx.GetGroup(Matcher::AllOf({kHealth, kTotal + 5})), EcsError);
    Group& health = ctx.GetGroup(Matcher::AllOf({kHealth}));
    EXPECT_EQ(health.count(), 1);
    // Remove, add and replace all touch kHealth, so each would run into a group left behind under
    // that index. The entity leaves and joins once, and the count ends at 1 again.
    e->RemoveComponent(kHealth);
    e->AddHealth(2);
    e->ReplaceHealth(3);
    EXPECT_EQ(health.count(), 1);
    EXPECT_THROW((void)ctx.GetGroup(Matcher::AllOf({kHealth, kTotal + 5})), EcsError)
        << "refused again, not found half made";
}

TEST(Group, EqualMatchersGiveTheSameGroupAndNewGroupsHoldExistingEntities) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    Group& a = ctx.GetGroup(Matcher::AllOf({kHealth, kPosition}));
    // Neither order nor repetition counts: {Health, Position} and {Position, Health, Position}
    // name the same set, so both calls must return the same object.
    Group& b = ctx.GetGroup(Matcher::AllOf({kPosition, kHealth, kPosition}));
    EXPECT_EQ(&a, &b);
    // The same indices under another kind of condition are another matcher, hence another group.
    EXPECT_NE(&a, &ctx.GetGroup(Matcher::AnyOf({kHealth, kPosition})));
    // This group is first asked for after Health was added, and no later change happens, so the 1
    // comes from filling the new group with entities that already match.
    EXPECT_EQ(ctx.GetGroup(Matcher::AllOf({kHealth})).count(), 1);
}

TEST(Group, MembersAreListedInJoinOrder) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    std::vector<TestEntity*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(ctx.Create());
    }
    // Health is given in an order that differs from creation, so a list sorted by creation would
    // fail. No member leaves, so nothing is moved to fill a gap and the list stays in pure join
    // order.
    for (int i : {3, 0, 4, 1, 2}) {
        made[i]->AddHealth(i);
    }
    std::vector<Entity*> buffer;
    group.GetEntities(buffer);
    EXPECT_EQ(buffer, (std::vector<Entity*>{made[3], made[0], made[4], made[1], made[2]}));
}

TEST(Group, GetSingleEntity) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    // No member gives null, one member gives that entity, and two are an error, since no single
    // answer exists.
    EXPECT_EQ(group.GetSingleEntity(), nullptr);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    EXPECT_EQ(group.GetSingleEntity(), e);
    ctx.Create()->AddHealth(2);
    try {
        (void)group.GetSingleEntity();
        // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
        FAIL();
    } catch (const EcsError& error) {
        // The message has to name the matcher by component name, the context and the number of
        // members, so a reader can tell which group was asked.
        EXPECT_NE(error.message().find("AllOf(Health) of context Test: it holds 2 entities"),
                  std::string::npos)
            << error.message();
    }
}

TEST(Group, SnapshotIsCachedUntilMembershipChanges) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    auto s1 = group.GetEntities();
    e->ReplaceHealth(2);  // a replace keeps the membership
    auto s2 = group.GetEntities();
    // Equal data pointers mean that both calls handed out the same array and not two equal copies.
    EXPECT_EQ(s1.data(), s2.data());
    ctx.Create()->AddHealth(3);
    auto s3 = group.GetEntities();
    // The first snapshot still has its one entity after a second one joined: a change of
    // membership leads to a new array and leaves those already handed out alone.
    EXPECT_EQ(s1.size(), 1u);
    EXPECT_EQ(s3.size(), 2u);
}

TEST(Matcher, DescribesItselfWithComponentNames) {
    static const std::string_view names[] = {"Position", "Health", "Name", "Marked"};
    // Health is given before Position but is written after it below, so the text follows the
    // component indices and not the order of the call.
    Matcher m = Matcher::AllOf({kHealth, kPosition}).NoneOf({kMarked});
    m.SetComponentNames(names);
    EXPECT_EQ(m.ToString(), "AllOf(Position, Health).NoneOf(Marked)");
}

namespace {
// Writes down every notice a group gives.
struct NoticeLog final : IGroupObserver {
    // The casts in these methods take each component for a Health and read it, so this log fits
    // only a group whose matcher names kHealth alone. Values become text at once, because a
    // removed instance goes to its pool and may carry another value later.
    std::vector<std::string> notices;
    void OnEntityAdded(Group&, Entity*, int, IComponent* c) override {
        notices.push_back("added " + std::to_string(static_cast<Health*>(c)->value));
    }
    void OnEntityRemoved(Group&, Entity*, int, IComponent* c) override {
        notices.push_back("removed " + std::to_string(static_cast<Health*>(c)->value));
    }
    void OnEntityUpdated(Group&, Entity*, int, IComponent* previous, IComponent* current) override {
        notices.push_back("updated " + std::to_string(static_cast<Health*>(previous)->value) +
                          "->" + std::to_string(static_cast<Health*>(current)->value));
    }
};
}  // namespace

TEST(Group, AReplaceOnAMemberIsHeardAsRemovedThenAddedThenUpdated) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    NoticeLog log;
    // Registered before the entity exists, so that the very first add is already heard.
    group.AddObserver(&log);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    // The removed notice carries the old value 1 and the added notice the new value 2, though the
    // entity never stops being a member; updated then gives both.
    e->ReplaceHealth(2);
    ctx.Create()->AddPosition(0, 0);  // not a member: nothing
    e->RemoveComponent(kHealth);
    EXPECT_EQ(log.notices, (std::vector<std::string>{"added 1", "removed 1", "added 2",
                                                     "updated 1->2", "removed 2"}));
    // The log is declared after the context and is destroyed before it, so the group must not keep
    // its address.
    group.RemoveObserver(&log);
}

// Destroying removes no component from a group of "none of" alone, yet the entity must leave it,
// and so must the recycled entity object until a change of its own brings it back.
TEST(Group, ADestroyedEntityLeavesEveryGroupItIsIn) {
    struct Case {
        const char* what;
        Matcher matcher;
        // The state of the flag when the entity is destroyed. If it is on, destroying strips the
        // very component that "none of" excludes, and that removal must not leave the entity in
        // the group.
        bool markedAtDestroy;
    };
    const Case cases[] = {
        {"none of alone, destroyed without components", Matcher().NoneOf({kMarked}), false},
        {"none of alone, destroyed holding what it excludes", Matcher().NoneOf({kMarked}), true},
        {"all of with none of", Matcher::AllOf({kHealth}).NoneOf({kMarked}), false},
        {"any of", Matcher::AnyOf({kHealth, kMarked}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestContext ctx;
        Group& group = ctx.GetGroup(c.matcher);
        TestEntity* e = ctx.Create();
        e->AddHealth(1);
        // A group looks at an entity only when an index its matcher names changes. For "none of"
        // alone that is just kMarked, so the flag goes on first and then to the wanted state;
        // Health by itself would never bring the entity in.
        e->SetMarked(true);
        e->SetMarked(c.markedAtDestroy);
        e->Destroy();
        EXPECT_FALSE(group.ContainsEntity(e));
        EXPECT_EQ(group.count(), 0);
        TestEntity* recycled = ctx.Create();
        // The checks below mean something only if this is the same object, hence ASSERT and not
        // EXPECT.
        ASSERT_EQ(recycled, e) << "the context reuses the destroyed entity";
        // Without any component the entity would meet "none of" alone, but merely being created is
        // not a change that lets it join.
        EXPECT_FALSE(group.ContainsEntity(recycled));
        recycled->AddHealth(2);
        // The entity ends up with Health and without the flag, which meets the matcher in all four
        // cases. Turning the flag on and off is the change that groups naming kMarked need.
        recycled->SetMarked(true);
        recycled->SetMarked(false);
        EXPECT_TRUE(group.ContainsEntity(recycled));
    }
}

namespace {

// On each notice of its group, turns the flag of the entity it is told of on or off.
struct ChangingObserver final : IGroupObserver {
    // The value to set. It has to differ from the entity's present state, since setting the same
    // value again changes nothing and would not be refused.
    bool turnOn = true;
    void OnEntityAdded(Group&, Entity* entity, int, IComponent*) override {
        static_cast<TestEntity*>(entity)->SetMarked(turnOn);
    }
    void OnEntityRemoved(Group&, Entity*, int, IComponent*) override {}
    void OnEntityUpdated(Group&, Entity*, int, IComponent*, IComponent*) override {}
};

}  // namespace

// An observer may not change entities while it is told of a change, even a component that only
// collectors watch; the change it tried is not made, and later changes are heard as usual.
TEST(Group, AnObserverChangingAnEntityWhileToldIsAnError) {
    for (const bool turnOn : {true, false}) {
        TestContext ctx;
        Group& health = ctx.GetGroup(Matcher::AllOf({kHealth}));
        Group& marked = ctx.GetGroup(Matcher::AllOf({kMarked}));
        TestEntity* e = ctx.Create();
        // Starts opposite to what the observer will set, so that its attempt is a real change both
        // ways.
        e->SetMarked(!turnOn);
        Collector onMarked(marked, GroupEvent::AddedOrRemoved);
        // Compared after the refusal: a difference would mean that the refused change took an
        // instance from the pool or put one into it.
        const size_t pooled = ctx.GetComponentPool(kMarked).size();
        ChangingObserver observer;
        observer.turnOn = turnOn;
        health.AddObserver(&observer);
        try {
            // The observer does not catch the error, so it travels out of the notice and through
            // AddHealth to this test.
            e->AddHealth(1);
            ADD_FAILURE() << "no error";
        } catch (const EcsError& error) {
            EXPECT_NE(std::string(error.what()).find("while a group event is being delivered"),
                      std::string::npos)
                << error.what();
        }
        const char* what = turnOn ? "turning on" : "turning off";
        // Membership is brought up to date before anyone is told, so the Health change stands even
        // though telling it ended in an error.
        EXPECT_TRUE(health.ContainsEntity(e)) << what << ": the change being told was made";
        EXPECT_EQ(onMarked.count(), 0) << what;
        EXPECT_EQ(e->HasComponent(kMarked), !turnOn) << what;
        EXPECT_EQ(marked.ContainsEntity(e), !turnOn) << what;
        EXPECT_EQ(ctx.GetComponentPool(kMarked).size(), pooled) << what;
        health.RemoveObserver(&observer);
        // The same change now goes through, which also shows that a notice ended by an exception
        // does not leave the context thinking it is still delivering.
        e->SetMarked(turnOn);
        EXPECT_EQ(marked.ContainsEntity(e), turnOn) << what;
        EXPECT_EQ(onMarked.count(), 1) << what << ": once nothing is being delivered";
    }
}

// Groups and collectors keep room for every entity the context makes, whenever they were made
// and whether or not a collector listened while the context grew.
TEST(Group, GroupsAndCollectorsFollowEntitiesMadeAcrossManyBlocksOfSlots) {
    TestContext ctx;
    Group& early = ctx.GetGroup(Matcher::AllOf({kHealth}));
    Collector onEarly(early, GroupEvent::AddedOrRemoved);
    Collector resting(early, GroupEvent::Added);
    // Inactive while all 800 entities are made, and switched on again before any of them gets a
    // component.
    resting.Deactivate();
    std::vector<TestEntity*> made;
    for (int i = 0; i < 300; ++i) {
        made.push_back(ctx.Create());
    }
    // Made when 300 entities exist and 500 are still to come, so it needs room for both the old
    // and the new ones.
    Group& late = ctx.GetGroup(Matcher::AllOf({kHealth, kMarked}));
    Collector onLate(late, GroupEvent::Added);
    ctx.PrewarmEntities(400);
    for (int i = 0; i < 500; ++i) {
        made.push_back(ctx.Create());
    }
    resting.Activate();
    for (TestEntity* e : made) {
        // Health alone puts the entity into the early group; the flag then completes the late one.
        // Each entity joins each group once, so every count below is 300 + 500 = 800.
        e->AddHealth(1);
        e->SetMarked(true);
    }
    EXPECT_EQ(early.count(), 800);
    EXPECT_EQ(late.count(), 800);
    EXPECT_EQ(onEarly.count(), 800);
    EXPECT_EQ(resting.count(), 800);
    EXPECT_EQ(onLate.count(), 800);
    EXPECT_TRUE(late.ContainsEntity(made.back()));
    for (TestEntity* e : made) {
        e->Destroy();
    }
    EXPECT_EQ(early.count(), 0);
    EXPECT_EQ(late.count(), 0);
}

// Replacing a component with nothing removes it, as a remove would; with nothing on an entity
// without it, nothing happens.
TEST(Group, ReplacingAComponentWithNothingRemovesIt) {
    TestContext ctx;
    Group& healthy = ctx.GetGroup(Matcher::AllOf({kHealth}));
    Collector left(healthy, GroupEvent::Removed);
    TestEntity* e = ctx.Create();
    e->AddHealth(3);
    IComponent* instance = e->GetComponent(kHealth);
    // Taken while the instance is still on the entity, so its return must make the pool larger by
    // exactly one.
    const size_t pooled = ctx.GetComponentPool(kHealth).size();
    e->ReplaceComponent(kHealth, nullptr);
    EXPECT_FALSE(e->HasComponent(kHealth));
    EXPECT_FALSE(healthy.ContainsEntity(e));
    EXPECT_EQ(left.count(), 1);
    // ASSERT, because back() on an empty pool would be undefined.
    ASSERT_EQ(ctx.GetComponentPool(kHealth).size(), pooled + 1);
    EXPECT_EQ(ctx.GetComponentPool(kHealth).back(), instance);
    // The second call finds no component; an unchanged pool size shows that nothing, not even a
    // null, was pushed.
    e->ReplaceComponent(kHealth, nullptr);
    EXPECT_FALSE(e->HasComponent(kHealth));
    EXPECT_EQ(ctx.GetComponentPool(kHealth).size(), pooled + 1);
}

namespace {

// Does one thing to the observer lists of the groups the first time it is told of anything.
struct ListChangingObserver final : IGroupObserver {
    std::function<void()> change;
    int told = 0;
    std::string error;
    void Tell() {
        // The count goes up before the change is tried, so a refused attempt is still counted as
        // one telling, and later tellings do not try again.
        if (++told == 1) {
            try {
                change();
            } catch (const EcsError& e) {
                // Caught here and kept as text, so that delivery goes on to the other observers
                // and the test can read the message afterwards.
                error = e.what();
            }
        }
    }
    void OnEntityAdded(Group&, Entity*, int, IComponent*) override { Tell(); }
    void OnEntityRemoved(Group&, Entity*, int, IComponent*) override { Tell(); }
    // Left uncounted, so a replace on a member counts as two tellings and not three.
    void OnEntityUpdated(Group&, Entity*, int, IComponent*, IComponent*) override {}
};

struct CountingObserver final : IGroupObserver {
    int told = 0;
    void OnEntityAdded(Group&, Entity*, int, IComponent*) override { ++told; }
    void OnEntityRemoved(Group&, Entity*, int, IComponent*) override { ++told; }
    void OnEntityUpdated(Group&, Entity*, int, IComponent*, IComponent*) override {}
};

}  // namespace

// The lists of who is told are being walked while an observer is told, so it may not add or
// remove observers then (of its own group or another over the same components); the lists stay
// as they were, and everyone goes on hearing later changes.
TEST(Group, AnObserverChangingWhoIsToldWhileToldIsAnError) {
    enum class Notice { Added, Removed, Replaced };
    enum class Change { AddObserverHere, AddCollectorThere, RemoveItself, DeactivateCollector };
    for (const Notice notice : {Notice::Added, Notice::Removed, Notice::Replaced}) {
        for (const Change change : {Change::AddObserverHere, Change::AddCollectorThere,
                                    Change::RemoveItself, Change::DeactivateCollector}) {
            SCOPED_TRACE(testing::Message() << "notice " << static_cast<int>(notice)
                                            << ", change " << static_cast<int>(change));
            TestContext ctx;
            Group& health = ctx.GetGroup(Matcher::AllOf({kHealth}));
            Group& both = ctx.GetGroup(Matcher::AllOf({kHealth, kPosition}));
            Collector onHealth(health, GroupEvent::AddedOrRemoved);
            CountingObserver later;
            Collector onBoth(both, GroupEvent::Added);
            // Switched off so that Activate inside the notice is a real attempt to join the list
            // of a second group that also names kHealth.
            onBoth.Deactivate();
            ListChangingObserver observer;
            observer.change = [&] {
                switch (change) {
                    case Change::AddObserverHere: health.AddObserver(&later); break;
                    case Change::AddCollectorThere: onBoth.Activate(); break;
                    case Change::RemoveItself: health.RemoveObserver(&observer); break;
                    case Change::DeactivateCollector: onHealth.Deactivate(); break;
                }
            };
            TestEntity* e = ctx.Create();
            // Removing and replacing need a Health to start from. It is added before the observer
            // is registered, so the observer's first telling is the notice under test.
            if (notice != Notice::Added) {
                e->AddHealth(1);
            }
            health.AddObserver(&observer);
            switch (notice) {
                case Notice::Added: e->AddHealth(1); break;
                case Notice::Removed: e->RemoveComponent(kHealth); break;
                case Notice::Replaced: e->ReplaceHealth(2); break;
            }
            EXPECT_NE(observer.error.find("while a group event is being delivered"),
                      std::string::npos)
                << observer.error;
            EXPECT_EQ(later.told, 0);
            EXPECT_FALSE(onBoth.isActive() && change == Change::AddCollectorThere);
            EXPECT_TRUE(onHealth.isActive());
            // Nothing is being told now: the lists are as before and may change.
            onHealth.ClearCollectedEntities();
            e->ReplaceHealth(3);
            // A replace is told as removed and added.
            const int toldFirst = notice == Notice::Replaced ? 2 : 1;
            // After a removal the replace finds no Health and simply adds, which is one telling;
            // otherwise it is two. That gives 1 + 2 = 3 for Added, 1 + 1 = 2 for Removed and 2 + 2
            // = 4 for Replaced.
            EXPECT_EQ(observer.told, toldFirst + (notice == Notice::Removed ? 1 : 2));
            EXPECT_EQ(onHealth.count(), 1);
            health.RemoveObserver(&observer);
            // The same kind of list changes that were refused inside the notice are accepted now,
            // and the new observer hears the replace as two tellings.
            health.AddObserver(&later);
            e->ReplaceHealth(4);
            EXPECT_EQ(later.told, 2);
        }
    }
}
