#include <gtest/gtest.h>

#include "TestContext.h"
#include "engine/ecs/Collector.h"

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
