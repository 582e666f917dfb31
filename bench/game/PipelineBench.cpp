// The whole game pipeline (execute, then cleanup) per frame while the densest level plays,
// from the frame after its load (the count-in and the first busy second included), with the
// heap allocations of every frame: "frames_allocating" counts the frames that allocated at all,
// "allocs_first_second" what the first 60 measured frames allocated.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "game/entities/Contexts.h"
#include "tools/lab/Autoplay.h"

namespace {

using namespace Brindlewood;
using Tessellon::Lab::Autoplay;
using Tessellon::Lab::AutoplayOptions;

void BM_PipelineFrameDensestLevel(benchmark::State& state) {
    AutoplayOptions options;
    options.level = 13;  // the last manifest entry: the finale
    options.recordEvents = false;
    Autoplay run(options);
    // Up to the frame in which the level loads.
    run.RunUntil([&] {
        auto& game = run.game().contexts().game;
        return game.hasCurrentLevel() && game.currentLevelEntity()->hasLevel();
    });

    std::chrono::steady_clock::time_point begin;
    uint64_t allocationsAtStart = 0;
    double seconds = 0.0;
    uint64_t allocations = 0;
    run.game().SetStepProbe(
        [&] {
            allocationsAtStart = Bench::AllocationCount();
            begin = std::chrono::steady_clock::now();
        },
        [&] {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            allocations = Bench::AllocationCount() - allocationsAtStart;
        });

    std::vector<double> frameSeconds;
    frameSeconds.reserve(1000);
    uint64_t framesWithAllocations = 0;
    uint64_t totalAllocations = 0;
    uint64_t firstSecondAllocations = 0;
    for (auto _ : state) {
        if (!run.Step()) {
            state.SkipWithError("the level ended before the benchmark did");
            break;
        }
        state.SetIterationTime(seconds);
        frameSeconds.push_back(seconds);
        framesWithAllocations += allocations > 0 ? 1 : 0;
        totalAllocations += allocations;
        if (frameSeconds.size() <= 60) {
            firstSecondAllocations += allocations;
        }
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(totalAllocations),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations);
    state.counters["allocs_first_second"] = static_cast<double>(firstSecondAllocations);
    std::sort(frameSeconds.begin(), frameSeconds.end());
    if (!frameSeconds.empty()) {
        state.counters["median_us"] = frameSeconds[frameSeconds.size() / 2] * 1e6;
        state.counters["p99_us"] = frameSeconds[frameSeconds.size() * 99 / 100] * 1e6;
    }
}
// The finale's count-in and the first eight seconds of its play.
BENCHMARK(BM_PipelineFrameDensestLevel)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
