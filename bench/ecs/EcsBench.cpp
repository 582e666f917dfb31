// Costs of the entity framework on the game's own access layer. Each benchmark also reports
// heap allocations per iteration ("allocs/iter"); steady state must show 0.
//
// The *_Ours / *_Ref* pairs run the same operation at 10, 100, 1 000 and 10 000 entities on our
// framework and on the packed sparse-set store of ReferenceStorage.h (the layout of the fastest
// entity libraries), in one binary and one run, so their ratio is what to compare; "per_op" is
// the time of one operation (one entity walked, one replace, one create-add-add-destroy, one
// flag set and cleared). bench/ecs/compare.py prints the ratios from a JSON run;
// bench/ecs/compare-builds.sh runs two builds by turns on one core and prints both.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/ecs/ReferenceStorage.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

using Brindlewood::Bench::AllocationScope;
using Brindlewood::Bench::ReportAllocations;
using Brindlewood::Engine::Collector;
using Brindlewood::Engine::GroupEvent;
using Brindlewood::Tessellon::Contexts;
using Brindlewood::Tessellon::GameEntity;
using Brindlewood::Tessellon::GameGroup;
using Brindlewood::Tessellon::GameMatcher;
using Brindlewood::Tessellon::GridPositionComponent;
using Brindlewood::Tessellon::TileFillComponent;

namespace {

// Three groups over Score and two collectors watching them, as the game's score systems have.
struct Watched {
    // Has to stay the first member: the groups below are fetched from it and the collectors from
    // the groups, in declaration order. Destruction runs the other way, so the collectors go
    // before what they watch.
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

// Times one replace on a single entity that is in all three groups, since it has both a score and
// a tile view.
static void BM_ReplaceWatchedValue(benchmark::State& state) {
    Watched w;
    GameEntity* e = w.contexts.game.CreateEntity();
    e->AddScore(0);
    // The view pointer is null because only the presence of the component matters to the matcher.
    e->AddTileView(nullptr);
    int value = 0;
    for (int i = 0; i < 64; ++i) {  // warm the component pool
        e->ReplaceScore(++value);
    }
    // Opened after the warm-up so that setup allocations stay out of the count. The same order is
    // kept wherever a scope is used in these benchmarks.
    AllocationScope allocations;
    for (auto _ : state) {
        e->ReplaceScore(++value);
        // Empties the collectors once every 64 replaces with the clock stopped. The warm-up leaves
        // value at 64, so the first clearing comes at 128. The allocation scope is not paused, so
        // allocations made by the clearing would still be counted.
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

// Times setting and clearing one flag. The entity has a tile view, so each change moves it into or
// out of both groups.
static void BM_AddRemoveFlagInSeveralGroups(benchmark::State& state) {
    Watched w;
    GameGroup tapped{w.contexts.game.GetGroup(GameMatcher::TapFailed())};
    // Only there so that the flag's changes reach a second group.
    [[maybe_unused]] GameGroup tappedTiles{w.contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::TapFailed(), GameMatcher::TileView()}))};
    Collector collector{tapped.group(), GroupEvent::Added};
    GameEntity* e = w.contexts.game.CreateEntity();
    e->AddTileView(nullptr);
    // One untimed round trip, so that what the first use of the flag sets up is not charged to the
    // loop.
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

// Keeps at most one entity alive at a time, unlike BM_CreateDestroy_Ours, which makes a whole
// batch before destroying any. The entity has no tile view, so it passes through the two groups
// that need only a score and never enters scoredTile.
static void BM_CreateAddDestroyRecycled(benchmark::State& state) {
    Watched w;
    for (int i = 0; i < 4; ++i) {  // make the pools
        GameEntity* e = w.contexts.game.CreateEntity();
        e->AddGridPosition(1, 2);
        e->AddScore(3);
        e->Destroy();
    }
    // The warm-up rounds do not clear the collectors in between, so they are emptied once here,
    // before counting starts.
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

// Walks the group itself and reads one component through each entity. The group is fetched first
// and gains its members as the components are added.
static void BM_IterateGroup(benchmark::State& state) {
    Contexts contexts;
    GameGroup tiles{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::GridPosition(), GameMatcher::TileFill()}))};
    for (int i = 0; i < state.range(0); ++i) {
        GameEntity* e = contexts.game.CreateEntity();
        // Lays the entities out three to a row: number 7 gets position (1, 2) and fill 1.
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
        // The body replaces the very component the group matches on, so the loop runs over the
        // list from GetEntities and not over the group directly, as BM_IterateGroup does.
        for (GameEntity* e : tiles.GetEntities()) {
            // Successive passes write different values, 1 to 5 and then 0 again, so a replace
            // never repeats the value already stored.
            e->ReplaceTileFill(step % 6);
        }
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_IterateSnapshotWhileReplacing);

namespace {

// A minimal reactive system: the base class is given the context and the matcher, and this class
// only says which collected entities count and what to do with them.
class SumSystem final : public Brindlewood::Engine::ReactiveSystem<GameEntity> {
public:
    explicit SumSystem(Contexts& c) : ReactiveSystem(c.game, GameMatcher::TapScore()) {}
    // Running total over all executions, read after the loop so that the work has a visible
    // result.
    int sum = 0;

protected:
    // Execute reads the score without checking for it, so an entity that has lost its score since
    // it was collected must be dropped here.
    bool Filter(GameEntity* e) override { return e->hasTapScore(); }
    void Execute(std::vector<GameEntity*>& entities) override {
        for (GameEntity* e : entities) {
            sum += e->tapScore().value;
        }
    }
};

}  // namespace

// Measures a full reactive round in which only two of nine tiles change.
static void BM_ReactiveCollectFilterExecute(benchmark::State& state) {
    Contexts contexts;
    SumSystem system(contexts);
    std::vector<GameEntity*> tiles;
    for (int i = 0; i < 9; ++i) {
        tiles.push_back(contexts.game.CreateEntity());
    }
    // The call goes through the interface because SumSystem's own protected Execute, which takes a
    // vector, hides the one without arguments.
    Brindlewood::Engine::IExecuteSystem& run = system;
    for (GameEntity* t : tiles) {  // warm buffers and pools
        t->ReplaceTapScore(1);
    }
    run.Execute();
    AllocationScope allocations;
    for (auto _ : state) {
        // Only tiles 0 and 4 are touched, so one round adds 10 + 20 = 30 to the sum, whatever the
        // other seven hold.
        tiles[0]->ReplaceTapScore(10);
        tiles[4]->ReplaceTapScore(20);
        run.Execute();
    }
    benchmark::DoNotOptimize(system.sum);
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ReactiveCollectFilterExecute);

// ---- Side by side with the reference store, at several entity counts ----

namespace {

namespace Ref = Brindlewood::Bench::Reference;

// Plain data for the reference store. The field names x and index match those of the game's
// components, so both sides can compute the same sum.
struct RefPosition {
    int32_t x = 0;
    int32_t y = 0;
};
struct RefFill {
    int32_t index = 0;
};
struct RefScore {
    int32_t value = 0;
};
// Always stored as null here; like the tile view on our side, it only serves to put an entity in a
// group.
struct RefView {
    void* value = nullptr;
};
// Empty on purpose: having the component is the flag, and there is no value to read.
struct RefFlag {};

// The entity counts every side-by-side benchmark runs at: 10, 100, 1 000 and 10 000.
#define SIDE_BY_SIDE(benchmarkFunction) \
    BENCHMARK(benchmarkFunction)->RangeMultiplier(10)->Range(10, 10000)

// The rate flag multiplies the value by the iterations and divides by the time; the invert flag
// turns that into seconds per operation. With 1000 operations in an iteration of 2 microseconds,
// it reports 2 nanoseconds.
void ReportPerOp(benchmark::State& state, int64_t opsPerIteration) {
    state.counters["per_op"] = benchmark::Counter(
        static_cast<double>(opsPerIteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

namespace {

// n entities with a grid position and a fill, and the group over both.
struct Tiles {
    // The member initialisers run before this body, so the group already exists and takes in each
    // entity as its second component is added.
    explicit Tiles(int n) {
        for (int i = 0; i < n; ++i) {
            GameEntity* e = contexts.game.CreateEntity();
            e->AddGridPosition(i % 3, i / 3);
            e->AddTileFill(i % 6);
        }
    }
    // Must be declared before the group, whose initialiser reads it.
    Contexts contexts;
    GameGroup tiles{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::GridPosition(), GameMatcher::TileFill()}))};
};

// Walking every entity that holds two components, reading both; `sum` walks the group once.
template <class Sum>
void Walk2(benchmark::State& state, Sum sum) {
    // Shared frame for the two walks on our framework. Filling the group happens outside both the
    // timing and the allocation count, and the returned sum is kept alive so that the walk cannot
    // be optimised away.
    const int n = static_cast<int>(state.range(0));
    Tiles w(n);
    AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sum(w.tiles));
    }
    ReportAllocations(state, allocations);
    ReportPerOp(state, n);
}

}  // namespace

// The group's walk, which reads its walk list: both components are plain, so a row per member
// holds copies of the two.
static void BM_Walk2_Ours(benchmark::State& state) {
    // The type order in Each must match the callback's parameters. Each of the four Walk2 variants
    // adds x and the fill index, so only the way of walking differs: 10 entities give 9 + 21 = 30.
    Walk2(state, [](const GameGroup& tiles) {
        int sum = 0;
        tiles.Each<GridPositionComponent, TileFillComponent>(
            [&](const GridPositionComponent& p, const TileFillComponent& f) {
                sum += p.x + f.index;
            });
        return sum;
    });
}
SIDE_BY_SIDE(BM_Walk2_Ours);

// The same through the members' entity objects and their readers, as a system that holds
// `GameEntity*` walks.
static void BM_Walk2ByEntity(benchmark::State& state) {
    Walk2(state, [](const GameGroup& tiles) {
        int sum = 0;
        for (GameEntity* e : tiles) {
            sum += e->gridPosition().x + e->tileFill().index;
        }
        return sum;
    });
}
SIDE_BY_SIDE(BM_Walk2ByEntity);

// The reference side without a group: the two stores are matched up during the walk itself. The
// data is the same as in Tiles. The reference benchmarks report no allocations, only the time per
// operation.
static void BM_Walk2_RefView(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ref::World<RefPosition, RefFill> world;
    auto& registry = world.registry;
    auto& positions = world.a;
    auto& fills = world.b;
    for (int i = 0; i < n; ++i) {
        Ref::Id e = registry.Create();
        positions.Emplace(registry, e, {i % 3, i / 3});
        fills.Emplace(registry, e, {i % 6});
    }
    for (auto _ : state) {
        int sum = 0;
        Ref::View(positions, fills,
                  [&](const RefPosition& p, const RefFill& f) { sum += p.x + f.index; });
        benchmark::DoNotOptimize(sum);
    }
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_Walk2_RefView);

static void BM_Walk2_RefOwningGroup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ref::World<RefPosition, RefFill> world;
    auto& registry = world.registry;
    auto& positions = world.a;
    auto& fills = world.b;
    // Created over the still empty stores, so it is in place before the first component arrives.
    // This makes it the counterpart to our group, while the view above needs no such setup.
    Ref::OwningGroup<RefPosition, RefFill> group(positions, fills);
    for (int i = 0; i < n; ++i) {
        Ref::Id e = registry.Create();
        positions.Emplace(registry, e, {i % 3, i / 3});
        fills.Emplace(registry, e, {i % 6});
    }
    for (auto _ : state) {
        int sum = 0;
        group.Each([&](const RefPosition& p, const RefFill& f) { sum += p.x + f.index; });
        benchmark::DoNotOptimize(sum);
    }
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_Walk2_RefOwningGroup);

// What a walk over instances that stay where they are can do (ours walks components that are
// not plain that way): the owning group's order, but each member a packed pair of pointers to
// its two instances, made one after the other as the game makes them. Nothing is checked on the
// way. The owning group's lead over this is what packing the values themselves in group order
// buys, which our walks of plain components do with copies.
static void BM_Walk2_RefStableInstances(benchmark::State& state) {
    struct Row {
        const GridPositionComponent* position;
        const TileFillComponent* fill;
    };
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<GridPositionComponent>> positions;
    std::vector<std::unique_ptr<TileFillComponent>> fills;
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        positions.push_back(std::make_unique<GridPositionComponent>());
        positions.back()->x = i % 3;
        positions.back()->y = i / 3;
        fills.push_back(std::make_unique<TileFillComponent>());
        fills.back()->index = i % 6;
        rows.push_back({positions.back().get(), fills.back().get()});
    }
    for (auto _ : state) {
        int sum = 0;
        for (const Row& row : rows) {
            sum += row.position->x + row.fill->index;
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_Walk2_RefStableInstances);

// Replacing a value on every entity while two collectors and three groups watch it; the
// collectors are emptied once per pass, as a reactive system does.
static void BM_ReplaceWatched_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Watched w;
    std::vector<GameEntity*> entities;
    for (int i = 0; i < n; ++i) {
        GameEntity* e = w.contexts.game.CreateEntity();
        e->AddScore(0);
        e->AddTileView(nullptr);
        entities.push_back(e);
    }
    // The warm-up gives each entity its own value, 1 to 10 for ten entities. The first timed pass
    // then writes 11 to all of them, so each replace brings a new value.
    int value = 0;
    for (GameEntity* e : entities) {  // warm the component pool
        e->ReplaceScore(++value);
    }
    // Adding and warming have already reached the collectors; emptying them here lets the first
    // timed pass start like the later ones.
    w.onAdded.ClearCollectedEntities();
    w.onRemoved.ClearCollectedEntities();
    AllocationScope allocations;
    for (auto _ : state) {
        ++value;
        for (GameEntity* e : entities) {
            e->ReplaceScore(value);
        }
        // Clearing is inside the timing here, unlike in BM_ReplaceWatchedValue, so its cost is
        // spread over the n replaces. The reference side clears its observers at the same point.
        w.onAdded.ClearCollectedEntities();
        w.onRemoved.ClearCollectedEntities();
    }
    ReportAllocations(state, allocations);
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_ReplaceWatched_Ours);

static void BM_ReplaceWatched_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ref::World<RefScore, RefView> world;
    auto& registry = world.registry;
    auto& scores = world.a;
    auto& views = world.b;
    // Groups hear construct and destroy only; a replace changes no membership.
    Ref::Group<RefScore, RefView> scoredViews(scores, views);
    // Two observers on the same update signal stand against our two collectors, so each replace
    // has two listeners on both sides. Attaching them before the entities exist is harmless to the
    // count of updates, as emplacing a component is not a replace.
    Ref::Observer onAdded;
    Ref::Observer onRemoved;
    onAdded.OnUpdateOf(scores);
    onRemoved.OnUpdateOf(scores);
    std::vector<Ref::Id> entities;
    for (int i = 0; i < n; ++i) {
        Ref::Id e = registry.Create();
        scores.Emplace(registry, e, {0});
        views.Emplace(registry, e, {nullptr});
        entities.push_back(e);
    }
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (Ref::Id e : entities) {
            scores.Replace(registry, e, {value});
        }
        onAdded.Clear();
        onRemoved.Clear();
    }
    // Uses the group after the loop, so that it counts as needed although the loop never reads it.
    benchmark::DoNotOptimize(scoredViews.size());
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_ReplaceWatched_Ref);

// Making n entities with two components and destroying them again, inside a group over both.
static void BM_CreateDestroy_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Contexts contexts;
    GameGroup tiles{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::GridPosition(), GameMatcher::TileFill()}))};
    std::vector<GameEntity*> made;
    // Room for a full batch is reserved up front, and clear() keeps the capacity, so this list
    // never allocates inside a timed pass.
    made.reserve(static_cast<size_t>(n));
    // Makes all n entities before destroying the first, so n are alive at the peak. The untimed
    // pass below reaches that same peak and thereby sizes the pools for all later ones.
    auto pass = [&] {
        for (int i = 0; i < n; ++i) {
            GameEntity* e = contexts.game.CreateEntity();
            e->AddGridPosition(i % 3, i / 3);
            e->AddTileFill(i % 6);
            made.push_back(e);
        }
        for (GameEntity* e : made) {
            e->Destroy();
        }
        made.clear();
    };
    pass();  // make the entity objects and the pools
    AllocationScope allocations;
    for (auto _ : state) {
        pass();
    }
    benchmark::DoNotOptimize(tiles.count());
    ReportAllocations(state, allocations);
    // One operation is the whole life of an entity, so the divisor is n although the pass runs two
    // loops.
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_CreateDestroy_Ours);

// Same batch shape as on our side, with ids in place of entity pointers: everything is made, then
// everything destroyed, with one untimed pass first.
static void BM_CreateDestroy_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ref::World<RefPosition, RefFill> world;
    auto& registry = world.registry;
    auto& positions = world.a;
    auto& fills = world.b;
    Ref::Group<RefPosition, RefFill> tiles(positions, fills);
    std::vector<Ref::Id> made;
    made.reserve(static_cast<size_t>(n));
    auto pass = [&] {
        for (int i = 0; i < n; ++i) {
            Ref::Id e = registry.Create();
            positions.Emplace(registry, e, {i % 3, i / 3});
            fills.Emplace(registry, e, {i % 6});
            made.push_back(e);
        }
        for (Ref::Id e : made) {
            registry.Destroy(e);
        }
        made.clear();
    };
    pass();
    for (auto _ : state) {
        pass();
    }
    benchmark::DoNotOptimize(tiles.size());
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_CreateDestroy_Ref);

// Setting a flag on every entity and clearing it again, with two groups and a collector on it.
static void BM_FlagAddRemove_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Contexts contexts;
    GameGroup failed{contexts.game.GetGroup(GameMatcher::TapFailed())};
    GameGroup failedTiles{contexts.game.GetGroup(
        GameMatcher::AllOf({GameMatcher::TapFailed(), GameMatcher::TileView()}))};
    Collector collector{failed.group(), GroupEvent::Added};
    std::vector<GameEntity*> tiles;
    for (int i = 0; i < n; ++i) {
        GameEntity* e = contexts.game.CreateEntity();
        // The view is added once and stays, so from then on the flag alone decides whether an
        // entity is in the second group.
        e->AddTileView(nullptr);
        tiles.push_back(e);
    }
    // Sets the flag on all entities before clearing it on any, so both groups grow to n members
    // and shrink back to none in every pass. The collector is emptied last, within the timing.
    auto pass = [&] {
        for (GameEntity* e : tiles) {
            e->isTapFailed(true);
        }
        for (GameEntity* e : tiles) {
            e->isTapFailed(false);
        }
        collector.ClearCollectedEntities();
    };
    pass();
    AllocationScope allocations;
    for (auto _ : state) {
        pass();
    }
    benchmark::DoNotOptimize(failedTiles.count());
    ReportAllocations(state, allocations);
    // Setting and clearing count together as one operation, so per_op covers two flag changes.
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_FlagAddRemove_Ours);

static void BM_FlagAddRemove_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Ref::World<RefFlag, RefView> world;
    auto& registry = world.registry;
    auto& flags = world.a;
    auto& views = world.b;
    Ref::Group<RefFlag, RefView> flaggedViews(flags, views);
    Ref::Observer collector;
    // Setting a flag emplaces a component, so the observer listens for construction here and not
    // for updates, as in BM_ReplaceWatched_Ref.
    collector.OnConstructOf(flags);
    // Also ties the observer to the flag's removal, which every pass performs on all entities
    // before the observer is cleared.
    collector.ForgetOnDestroyOf(flags);
    std::vector<Ref::Id> tiles;
    for (int i = 0; i < n; ++i) {
        Ref::Id e = registry.Create();
        views.Emplace(registry, e, {nullptr});
        tiles.push_back(e);
    }
    auto pass = [&] {
        for (Ref::Id e : tiles) {
            flags.Emplace(registry, e);
        }
        for (Ref::Id e : tiles) {
            flags.Remove(registry, e);
        }
        collector.Clear();
    };
    // As on our side, the first pass is run untimed, so both loops start with stores that have
    // already held n flags.
    pass();
    for (auto _ : state) {
        pass();
    }
    benchmark::DoNotOptimize(flaggedViews.size());
    ReportPerOp(state, n);
}
SIDE_BY_SIDE(BM_FlagAddRemove_Ref);

BENCHMARK_MAIN();
