// What the mixer costs the audio thread: one 512-frame buffer (10.7 ms of sound) with 32
// voices sounding, panned across the field, and the music filter gliding; the clips held as
// stereo float or, as the game's sound files load, as 16-bit mono. Reports heap
// allocations per buffer ("allocs/iter"), which must be 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

using namespace Brindlewood::Engine;
using Brindlewood::Bench::AllocationScope;

namespace {

AudioClip Tone(double hz, int64_t frames, bool int16Mono) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    std::vector<int16_t> narrow(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) {
        float v = 0.2f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / 48000.0));
        samples[static_cast<size_t>(2 * i)] = v;
        samples[static_cast<size_t>(2 * i + 1)] = -v;
        narrow[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    if (int16Mono) {
        return AudioClip("tone", std::move(narrow), 1, 48000);
    }
    return AudioClip("tone", samples, 2, 48000);
}

void BM_MixBuffer(benchmark::State& state) {
    const int voiceCount = static_cast<int>(state.range(0));
    const int frames = 512;
    AudioMixer mixer;
    std::vector<AudioClip> clips;
    clips.reserve(8);
    for (int i = 0; i < 8; ++i) {
        clips.push_back(Tone(110.0 * (i + 1), 48000 + 777 * i, state.range(1) != 0));
    }
    std::vector<AudioVoice> voices;
    for (int i = 0; i < voiceCount; ++i) {
        AudioBus bus = i == 0 ? AudioBus::Music : (i % 2 ? AudioBus::Notes : AudioBus::Effects);
        voices.push_back(mixer.CreateVoice(bus));
        voices.back().SetClip(&clips[static_cast<size_t>(i % 8)]);
        voices.back().SetPan(-1.0f + 2.0f * static_cast<float>(i) / std::max(1, voiceCount - 1));
        voices.back().SetVolume(0.5f);
        voices.back().SetLoop(true);
        voices.back().Play();
    }
    std::vector<float> out(frames * 2);
    mixer.Mix(out.data(), frames);  // every voice sounding from here on
    int64_t buffers = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The cutoff moves all the time, as the temperature fade drives it.
        mixer.SetFloat("Cutoff", (buffers & 64) ? 800.0f : 6000.0f);
        AllocationScope scope;
        mixer.Mix(out.data(), frames);
        allocations += scope.count();
        benchmark::DoNotOptimize(out.data());
        ++buffers;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Share of the buffer's own duration spent mixing it: seconds per buffer / (frames / 48000).
    state.counters["realtime%"] = benchmark::Counter(
        static_cast<double>(frames) / 48000.0 / 100.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_MixBuffer)
    ->ArgNames({"voices", "int16_mono"})
    ->ArgsProduct({{0, 8, 32, 64}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
