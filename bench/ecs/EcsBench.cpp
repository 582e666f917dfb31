// Costs of the entity framework on the game's own access layer. Each benchmark also reports
// heap allocations per iteration ("allocs/iter"); steady state must show 0.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

using Brindlewood::Bench::AllocationScope;
using Brindlewood::Bench::ReportAllocations;
using Brindlewood::Engine::Collector;
using Brindlewood::Engine::GroupEvent;

namespace {

// Three groups over Score and two collectors watching them, as the game's score systems have.
struct Watched {
    Contexts contexts;
    GameGroup scored{contexts.game.GetGroup(GameMatcher::Score())};
    GameGroup scoredOrBest{contexts.game.GetGroup(
        GameMatcher::AnyOf({GameMatcher::Score(), GameMatcher::HighScore()}))};
    GameGroup scoredTile{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Score(), GameMatcher::TileView()}))};
    Collector onAdded{scored.group(), GroupEvent::Added};
    Collector onRemoved{scoredOrBest.group(), GroupEvent::Removed};
};

}  // namespace

static void BM_ReplaceWatchedValue(benchmark::State& state) {
    Watched w;
    GameEntity* e = w.contexts.game.CreateEntity();
    e->AddScore(0);
    e->AddTileView(nullptr);
    int value = 0;
    for (int i = 0; i < 64; ++i) {  // warm the component pool
        e->ReplaceScore(++value);
    }
    AllocationScope allocations;
    for (auto _ : state) {
        e->ReplaceScore(++value);
        if ((value & 63) == 0) {
            state.PauseTiming();
            w.onAdded.ClearCollectedEntities();
            w.onRemoved.ClearCollectedEntities();
            state.ResumeTiming();
        }
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ReplaceWatchedValue);

static void BM_AddRemoveFlagInSeveralGroups(benchmark::State& state) {
    Watched w;
    GameGroup tapped{w.contexts.game.GetGroup(GameMatcher::TapFailed())};
    // Only there so that the flag's changes reach a second group.
    [[maybe_unused]] GameGroup tappedTiles{w.contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::TapFailed(), GameMatcher::TileView()}))};
    Collector collector{tapped.group(), GroupEvent::Added};
    GameEntity* e = w.contexts.game.CreateEntity();
    e->AddTileView(nullptr);
    e->isTapFailed(true);
    e->isTapFailed(false);
    collector.ClearCollectedEntities();
    AllocationScope allocations;
    for (auto _ : state) {
        e->isTapFailed(true);
        e->isTapFailed(false);
        collector.ClearCollectedEntities();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_AddRemoveFlagInSeveralGroups);

static void BM_CreateAddDestroyRecycled(benchmark::State& state) {
    Watched w;
    for (int i = 0; i < 4; ++i) {  // make the pools
        GameEntity* e = w.contexts.game.CreateEntity();
        e->AddGridPosition(1, 2);
        e->AddScore(3);
        e->Destroy();
    }
    w.onAdded.ClearCollectedEntities();
    w.onRemoved.ClearCollectedEntities();
    AllocationScope allocations;
    for (auto _ : state) {
        GameEntity* e = w.contexts.game.CreateEntity();
        e->AddGridPosition(1, 2);
        e->AddScore(3);
        e->Destroy();
        w.onAdded.ClearCollectedEntities();
        w.onRemoved.ClearCollectedEntities();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_CreateAddDestroyRecycled);

static void BM_IterateGroup(benchmark::State& state) {
    Contexts contexts;
    GameGroup tiles{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::GridPosition(), GameMatcher::TileFill()}))};
    for (int i = 0; i < state.range(0); ++i) {
        GameEntity* e = contexts.game.CreateEntity();
        e->AddGridPosition(i % 3, i / 3);
        e->AddTileFill(i % 6);
    }
    AllocationScope allocations;
    for (auto _ : state) {
        int sum = 0;
        for (GameEntity* e : tiles) {
            sum += e->tileFill().index;
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_IterateGroup)->Arg(9)->Arg(200);

static void BM_IterateSnapshotWhileReplacing(benchmark::State& state) {
    Contexts contexts;
    GameGroup tiles{contexts.game.GetGroup(GameMatcher::TileFill())};
    for (int i = 0; i < 9; ++i) {
        contexts.game.CreateEntity()->AddTileFill(0);
    }
    AllocationScope allocations;
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (GameEntity* e : tiles.GetEntities()) {
            e->ReplaceTileFill(step % 6);
        }
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_IterateSnapshotWhileReplacing);

namespace {

class SumSystem final : public Brindlewood::Engine::ReactiveSystem<GameEntity> {
public:
    explicit SumSystem(Contexts& c) : ReactiveSystem(c.game, GameMatcher::TapScore()) {}
    int sum = 0;

protected:
    bool Filter(GameEntity* e) override { return e->hasTapScore(); }
    void Execute(std::vector<GameEntity*>& entities) override {
        for (GameEntity* e : entities) {
            sum += e->tapScore().value;
        }
    }
};

}  // namespace

static void BM_ReactiveCollectFilterExecute(benchmark::State& state) {
    Contexts contexts;
    SumSystem system(contexts);
    std::vector<GameEntity*> tiles;
    for (int i = 0; i < 9; ++i) {
        tiles.push_back(contexts.game.CreateEntity());
    }
    Brindlewood::Engine::IExecuteSystem& run = system;
    for (GameEntity* t : tiles) {  // warm buffers and pools
        t->ReplaceTapScore(1);
    }
    run.Execute();
    AllocationScope allocations;
    for (auto _ : state) {
        tiles[0]->ReplaceTapScore(10);
        tiles[4]->ReplaceTapScore(20);
        run.Execute();
    }
    benchmark::DoNotOptimize(system.sum);
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ReactiveCollectFilterExecute);

BENCHMARK_MAIN();
