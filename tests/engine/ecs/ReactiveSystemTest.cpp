/*
 * Checks how a reactive system gathers changed entities and hands them to its step. A change in
 * the watched group is collected, the next run passes the entities through Filter, and the
 * accepted ones reach Execute as one list, retained by the system until the step ends. Probe
 * records both stages so that the tests can compare them. EntityLink is tested here too, as
 * another owner that retains an entity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TestContext.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/EntityLink.h"
#include "engine/ecs/ReactiveSystem.h"

using namespace EcsTest;

namespace {

// Records what reaches its filter and its step; the step can be given extra work.
class Probe final : public ReactiveSystem<TestEntity> {
public:
    explicit Probe(TestContext& ctx) : ReactiveSystem(ctx, Matcher::AllOf({kHealth})) {}

    std::vector<TestEntity*> filtered;
    std::vector<std::vector<TestEntity*>> runs;
    std::function<void(std::vector<TestEntity*>&)> step;

protected:
    bool Filter(TestEntity* e) override {
        // Recorded before the verdict, so an entity that the filter turns down still shows up.
        filtered.push_back(e);
        return e->HasComponent(kHealth);
    }
    void Execute(std::vector<TestEntity*>& entities) override {
        for (TestEntity* e : entities) {
            EXPECT_TRUE(e->IsRetainedBy(this));
        }
        // A copy is kept, so the record outlives the list, which belongs to the system.
        runs.push_back(entities);
        if (step) {
            step(entities);
        }
    }
};

// Probe's own Execute with a list is protected and hides the one without arguments, so the call
// has to go through the interface.
void Tick(IExecuteSystem& s) {
    s.Execute();
}

}  // namespace

TEST(ReactiveSystem, RunsOnceOverTheFilteredListAndOnlyWhenSomethingWasCollected) {
    TestContext ctx;
    Probe probe(ctx);
    Tick(probe);
    EXPECT_TRUE(probe.runs.empty());

    TestEntity* a = ctx.Create();
    TestEntity* b = ctx.Create();
    a->AddHealth(1);
    b->AddHealth(2);
    Tick(probe);
    ASSERT_EQ(probe.runs.size(), 1u);
    EXPECT_EQ(probe.runs[0], (std::vector<TestEntity*>{a, b}));
    EXPECT_FALSE(a->IsRetainedBy(&probe)) << "released after the step";

    Tick(probe);
    EXPECT_EQ(probe.runs.size(), 1u) << "nothing new: no second run";
}

TEST(ReactiveSystem, ADestroyedButCollectedEntityReachesTheFilterWithNoComponents) {
    TestContext ctx;
    Probe probe(ctx);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    // The collected entity is still held, so its object is not recycled before the filter has seen
    // it.
    e->Destroy();
    Tick(probe);
    ASSERT_EQ(probe.filtered.size(), 1u);
    EXPECT_EQ(probe.filtered[0], e);
    EXPECT_EQ(e->componentCount(), 0);
    EXPECT_TRUE(probe.runs.empty()) << "the filter rejected it";
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1) << "and it went back to the pool";
}

TEST(ReactiveSystem, ReleasesTheListEvenWhenTheStepThrows) {
    TestContext ctx;
    Probe probe(ctx);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    probe.step = [](auto&) { throw std::runtime_error("boom"); };
    EXPECT_THROW(Tick(probe), std::runtime_error);
    EXPECT_FALSE(e->IsRetainedBy(&probe));
    // Only the context's hold is left: the throw did not leak the system's.
    EXPECT_EQ(e->retainCount(), 1);
    probe.step = nullptr;
    Tick(probe);
    EXPECT_EQ(probe.runs.size(), 1u) << "the collector was cleared before the step";
}

TEST(ReactiveSystem, EntitiesCollectedDuringTheStepWaitForTheNextRun) {
    TestContext ctx;
    Probe probe(ctx);
    TestEntity* first = ctx.Create();
    TestEntity* late = ctx.Create();
    first->AddHealth(1);
    probe.step = [&](auto&) {
        // The condition holds only in the first run, so the second run collects nothing more. late
        // changes before first, which gives the order expected below.
        if (!late->HasComponent(kHealth)) {
            late->AddHealth(2);
            first->ReplaceHealth(3);
        }
    };
    Tick(probe);
    ASSERT_EQ(probe.runs.size(), 1u);
    Tick(probe);
    ASSERT_EQ(probe.runs.size(), 2u);
    EXPECT_EQ(probe.runs[1], (std::vector<TestEntity*>{late, first}));
}

TEST(EntityLink, RetainsWhileLinkedAndRefusesASecondLink) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    TestEntity* other = ctx.Create();
    {
        EntityLink link;
        EXPECT_FALSE(link.isLinked());
        link.Link(e);
        EXPECT_EQ(link.entity(), e);
        EXPECT_TRUE(e->IsRetainedBy(&link));
        EXPECT_THROW(link.Link(other), EcsError);
        e->Destroy();
        EXPECT_EQ(ctx.retainedEntitiesCount(), 1);
        link.Unlink();
        EXPECT_EQ(ctx.retainedEntitiesCount(), 0);
        EXPECT_THROW(link.Unlink(), EcsError);
        // Left linked on purpose, so that the end of the scope has to release other.
        link.Link(other);
    }
    EXPECT_EQ(other->retainCount(), 1) << "a link going away releases its entity";
}
