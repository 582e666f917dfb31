#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TestContext.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"

using namespace EcsTest;

namespace {

std::vector<Entity*> Collected(const Collector& c) {
    auto span = c.collectedEntities();
    return {span.begin(), span.end()};
}

}  // namespace

// What a collector on one component collects, for each kind of change. A replace is reported as
// removed-then-added, so both collectors see it.
TEST(Collector, CollectsAdditionsRemovalsAndReplacesAsTheGroupReportsThem) {
    struct Case {
        const char* change;
        std::function<void(TestEntity*)> prepare;
        std::function<void(TestEntity*)> act;
        bool onAdded;
        bool onRemoved;
    };
    const Case cases[] = {
        {"joins", [](TestEntity*) {}, [](TestEntity* e) { e->AddHealth(1); }, true, false},
        {"replaced", [](TestEntity* e) { e->AddHealth(1); },
         [](TestEntity* e) { e->ReplaceHealth(1); }, true, true},
        {"leaves", [](TestEntity* e) { e->AddHealth(1); },
         [](TestEntity* e) { e->RemoveComponent(kHealth); }, false, true},
        {"destroyed", [](TestEntity* e) { e->AddHealth(1); }, [](TestEntity* e) { e->Destroy(); },
         false, true},
        {"other component changes", [](TestEntity* e) { e->AddHealth(1); },
         [](TestEntity* e) { e->AddPosition(1, 1); }, false, false},
    };
    for (const auto& c : cases) {
        TestContext ctx;
        Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
        TestEntity* e = ctx.Create();
        c.prepare(e);
        Collector added(group, GroupEvent::Added);
        Collector removed(group, GroupEvent::Removed);
        c.act(e);
        EXPECT_EQ(added.count(), c.onAdded ? 1 : 0) << c.change;
        EXPECT_EQ(removed.count(), c.onRemoved ? 1 : 0) << c.change;
    }
}

TEST(Collector, HoldsEachEntityOnceRetainedInFirstCollectedOrderUntilCleared) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    Collector collector(group, GroupEvent::Added);
    TestEntity* a = ctx.Create();
    TestEntity* b = ctx.Create();
    b->AddHealth(1);
    a->AddHealth(1);
    b->ReplaceHealth(2);
    b->ReplaceHealth(3);
    EXPECT_EQ(Collected(collector), (std::vector<Entity*>{b, a}));
    EXPECT_TRUE(a->IsRetainedBy(&collector));

    a->Destroy();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1) << "a stays valid while collected";
    collector.ClearCollectedEntities();
    EXPECT_EQ(collector.count(), 0);
    EXPECT_EQ(ctx.retainedEntitiesCount(), 0);
    EXPECT_FALSE(b->IsRetainedBy(&collector));
}

TEST(Collector, AnyOfTriggerCollectsWhenEitherComponentArrives) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AnyOf({kHealth, kMarked}));
    Collector collector(group, GroupEvent::Added);
    TestEntity* e = ctx.Create();
    e->SetMarked(true);
    EXPECT_EQ(collector.count(), 1);
    collector.ClearCollectedEntities();
    e->AddHealth(1);  // already a member: joining nothing, adding nothing
    EXPECT_EQ(collector.count(), 0);
    e->ReplaceHealth(2);
    EXPECT_EQ(collector.count(), 1);
}

TEST(Collector, DeactivatedCollectorsCollectNothing) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    Collector collector(group, GroupEvent::Added);
    collector.Deactivate();
    ctx.Create()->AddHealth(1);
    EXPECT_EQ(collector.count(), 0);
    collector.Activate();
    ctx.Create()->AddHealth(1);
    EXPECT_EQ(collector.count(), 1);
}

// A collector's hold is one of the entity's retains: counted, answered for by owner, and let go
// only by clearing the collector; the entity is recycled when the last collector lets go.
TEST(Collector, HoldsCountAsRetainsAndOnlyClearingLetsGo) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    Collector first(group, GroupEvent::Added);
    Collector second(group, GroupEvent::AddedOrRemoved);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    EXPECT_EQ(e->retainCount(), 3) << "the context and two collectors";
    EXPECT_TRUE(e->IsRetainedBy(&first));
    EXPECT_TRUE(e->IsRetainedBy(&second));
    EXPECT_THROW(e->Retain(&first), EcsError) << "the collector already holds it";
    try {
        e->Release(&first);
        FAIL();
    } catch (const EcsError& error) {
        EXPECT_EQ(error.message(),
                  "Cannot release Entity_0(Health) of context Test: it is held by this "
                  "collector, which lets go of it when cleared.");
    }
    EXPECT_EQ(first.count(), 1) << "a refused release changes nothing";

    int owner = 0;
    e->Retain(&owner);
    e->Destroy();
    EXPECT_EQ(e->retainCount(), 3) << "the owner and both collectors, the context let go";
    first.ClearCollectedEntities();
    EXPECT_FALSE(e->IsRetainedBy(&first));
    e->Release(&owner);
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1) << "the second collector still holds it";
    EXPECT_EQ(ctx.reusableEntitiesCount(), 0);
    second.ClearCollectedEntities();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 0);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
    EXPECT_EQ(ctx.Create(), e);
    EXPECT_EQ(e->retainCount(), 1);
    EXPECT_FALSE(e->IsRetainedBy(&second));
}

TEST(Collector, GroupsOfTwoContextsAreRefused) {
    TestContext one;
    TestContext other;
    Group* groups[] = {&one.GetGroup(Matcher::AllOf({kHealth})),
                       &other.GetGroup(Matcher::AllOf({kHealth}))};
    GroupEvent events[] = {GroupEvent::Added, GroupEvent::Added};
    EXPECT_THROW(Collector(groups, events), EcsError);
    one.Create()->AddHealth(1);  // no collector was left behind on either group
    other.Create()->AddHealth(1);
}

// Emptied again and again, a collector collects the same entities afresh each time; one that
// goes away lets go of what it held, so an entity destroyed meanwhile is recycled.
TEST(Collector, CollectsAfreshAfterEachClearAndLetsGoWhenItGoesAway) {
    TestContext ctx;
    Group& group = ctx.GetGroup(Matcher::AllOf({kHealth}));
    TestEntity* e = ctx.Create();
    e->AddHealth(0);
    auto collector = std::make_unique<Collector>(group, GroupEvent::Added);
    for (int i = 1; i <= 3; ++i) {
        e->ReplaceHealth(i);
        e->ReplaceHealth(i);
        EXPECT_EQ(Collected(*collector), (std::vector<Entity*>{e})) << "pass " << i;
        collector->ClearCollectedEntities();
        EXPECT_FALSE(e->IsRetainedBy(collector.get()));
        EXPECT_EQ(e->retainCount(), 1);
    }
    e->ReplaceHealth(9);
    e->Destroy();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1);
    collector.reset();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 0);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
}

namespace {

// Hears a group and records, at each notice, how many members two other groups hold.
struct MembershipProbe final : IGroupObserver {
    Group* first = nullptr;
    Group* second = nullptr;
    std::vector<std::pair<int, int>> seen;
    void Record() { seen.emplace_back(first->count(), second->count()); }
    void OnEntityAdded(Group&, Entity*, int, IComponent*) override { Record(); }
    void OnEntityRemoved(Group&, Entity*, int, IComponent*) override { Record(); }
    void OnEntityUpdated(Group&, Entity*, int, IComponent*, IComponent*) override {}
};

// Every other group over Health that a context can have, more than a change reaches at once.
std::vector<Matcher> MoreGroupsOverHealth() {
    return {Matcher::AllOf({kHealth, kPosition}),         Matcher::AllOf({kHealth, kName}),
            Matcher::AllOf({kHealth, kMarked}),           Matcher::AllOf({kHealth, kPosition, kName}),
            Matcher::AnyOf({kHealth, kName}),             Matcher::AnyOf({kHealth, kMarked}),
            Matcher::AllOf({kHealth}).NoneOf({kPosition}), Matcher::AllOf({kHealth}).NoneOf({kName}),
            Matcher::AnyOf({kHealth, kName}).NoneOf({kMarked})};
}

}  // namespace

// Collectors over several groups of one component hold the same entities in the same order
// whether or not another kind of observer listens too, and however many other groups there are
// over the component; that observer hears only once every group is up to date.
TEST(Collector, WhatIsCollectedDoesNotDependOnWhoElseListens) {
    enum class Others { None, Probe, ManyGroups };
    for (const Others others : {Others::None, Others::Probe, Others::ManyGroups}) {
        const bool withProbe = others == Others::Probe;
        TestContext ctx;
        Group& health = ctx.GetGroup(Matcher::AllOf({kHealth}));
        Group& either = ctx.GetGroup(Matcher::AnyOf({kHealth, kPosition}));
        std::vector<Group*> more;
        if (others == Others::ManyGroups) {
            for (const Matcher& m : MoreGroupsOverHealth()) {
                more.push_back(&ctx.GetGroup(m));
            }
        }
        // Made after the others, so that it is not among the first groups of Health.
        Group& unmarked = ctx.GetGroup(Matcher::AllOf({kHealth}).NoneOf({kMarked}));
        std::vector<std::unique_ptr<Collector>> onMore;
        for (Group* g : more) {
            onMore.push_back(std::make_unique<Collector>(*g, GroupEvent::AddedOrRemoved));
        }
        Group* groups[] = {&health, &either, &unmarked};
        const GroupEvent events[] = {GroupEvent::Added, GroupEvent::Removed,
                                     GroupEvent::AddedOrRemoved};
        Collector all(groups, events);
        Collector leaving(unmarked, GroupEvent::Removed);
        MembershipProbe probe;
        probe.first = &health;
        probe.second = &unmarked;
        if (withProbe) {
            either.AddObserver(&probe);
        }
        TestEntity* a = ctx.Create();
        TestEntity* b = ctx.Create();
        TestEntity* c = ctx.Create();
        // The other groups' collectors should hold each entity that joined or left, in the
        // order it first did.
        std::vector<std::vector<Entity*>> expected(more.size());
        auto change = [&](TestEntity* e, auto&& act) {
            std::vector<bool> was;
            for (Group* g : more) {
                was.push_back(g->matcher().Matches(*e));
            }
            act(e);
            for (size_t i = 0; i < more.size(); ++i) {
                auto& list = expected[i];
                if (more[i]->matcher().Matches(*e) != was[i] &&
                    std::find(list.begin(), list.end(), e) == list.end()) {
                    list.push_back(e);
                }
            }
        };
        change(b, [](TestEntity* e) { e->AddPosition(0, 0); });
        change(c, [](TestEntity* e) { e->AddHealth(1); });
        change(a, [](TestEntity* e) { e->AddHealth(2); });
        change(c, [](TestEntity* e) { e->SetMarked(true); });
        change(b, [](TestEntity* e) { e->RemoveComponent(kPosition); });
        change(a, [](TestEntity* e) { e->RemoveComponent(kHealth); });
        const char* with = withProbe                      ? "with another observer"
                           : others == Others::ManyGroups ? "with many groups"
                                                          : "collectors only";
        EXPECT_EQ(Collected(all), (std::vector<Entity*>{c, a, b})) << with;
        EXPECT_EQ(Collected(leaving), (std::vector<Entity*>{c, a})) << with;
        for (size_t i = 0; i < more.size(); ++i) {
            for (Entity* e : {a, b, c}) {
                EXPECT_EQ(more[i]->ContainsEntity(e), more[i]->matcher().Matches(*e))
                    << more[i]->ToString();
            }
            EXPECT_EQ(Collected(*onMore[i]), expected[i]) << more[i]->ToString();
        }
        if (withProbe) {
            // Members of health and unmarked as the probe on `either` hears each change; the
            // last shows unmarked, a group after `either`, already without a.
            EXPECT_EQ(probe.seen,
                      (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {2, 1}, {1, 0}}))
                << "b joins, c joins, a joins, b leaves, a leaves";
        }
    }
}
