// The lab's commands that play the game: level checks, autoplay, and its picture and sound.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavFile.h"
#include "tools/lab/Autoplay.h"
#include "tools/lab/Calibrate.h"
#include "tools/lab/LabCommands.h"
#include "tools/lab/LabOptions.h"
#include "tools/lab/LevelCheck.h"
#include "tools/lab/NoteTiming.h"

namespace Brindlewood::Tessellon::Lab {
namespace {

// Each command here turns its arguments into a settings struct, runs the game or the level check
// with it, and writes the outcome to standard output or to the file named by --out. Autoplay,
// render, audio and note-timing share this option table and ReadRun, so each first calls
// RefuseOptions for the entries it has no use for. Calibrate has a smaller table of its own but
// shares ReadDevice and the number ranges. The value a command returns is the exit status, and a
// mistake in the options leaves as a UsageError.
constexpr OptionSpec kRunOptions[] = {
    {"level", true},         {"timing-error-ms", true},
    {"miss-at", true},       {"fps", true},
    {"seed", true},          {"resources", true},
    {"save-dir", true},      {"at", true},
    {"seconds", true},       {"out", true},
    {"device-buffer", true}, {"device-latency-ms", true},
};

// What each option may be. Level numbers are the game's 32-bit ones; the frame rate stays
// where a run ends in reasonable time; taps stay within a second of their moment.
constexpr NumberRange kLevels{1, 2147483647, true};
constexpr NumberRange kTimingErrorsMs{-1000, 1000};
// Starts at 1 because ReadRun uses 0 for a run without --miss-at.
constexpr NumberRange kMissAt{1, 1000000, true};
constexpr NumberRange kFrameRates{10, 1000, true};
// The top is 2^32 - 1, which a double holds exactly, so a whole seed loses no digits before its
// cast to uint64_t.
constexpr NumberRange kSeeds{0, 4294967295.0, true};
constexpr NumberRange kRunSeconds{0, kLongestRunSeconds, false, false};
// At 48000 frames a second, 16384 frames is about 341 ms of sound mixed ahead.
constexpr NumberRange kDeviceBuffers{16, 16384, true};
constexpr NumberRange kDeviceLatenciesMs{0, 1000};
constexpr NumberRange kTapOffsetsMs{-200, 200};  // well inside the clicks' half count

// The simulated sound card: --device-buffer N frames, --device-latency-ms L on top.
void ReadDevice(const LabOptions& options, int& deviceBuffer, double& deviceLatencyMs) {
    // Both outputs keep the caller's values when their option is absent, so the defaults are those
    // of the settings struct passed in.
    if (options.Has("device-buffer")) {
        deviceBuffer = static_cast<int>(options.Number("device-buffer", kDeviceBuffers));
    }
    if (const std::optional<double> latency =
            options.OptionalNumber("device-latency-ms", kDeviceLatenciesMs)) {
        // A latency without a simulated card is refused, not dropped, so nobody takes the run for
        // a delayed one.
        if (!options.Has("device-buffer")) {
            throw UsageError("--device-latency-ms needs --device-buffer");
        }
        deviceLatencyMs = *latency;
    }
}

// The run every playing command shares; `extra` names the options only that command takes.
AutoplayOptions ReadRun(const LabOptions& options) {
    AutoplayOptions run;
    if (!options.Has("level")) {
        throw UsageError("--level is required");
    }
    // The range ends at the largest 32-bit int, so this cast cannot overflow.
    run.level = static_cast<int>(options.Number("level", kLevels));
    run.timingErrorMs = options.OptionalNumber("timing-error-ms", kTimingErrorsMs).value_or(0.0);
    run.missAt = static_cast<int>(options.OptionalNumber("miss-at", kMissAt).value_or(0));
    run.fps = static_cast<int>(options.OptionalNumber("fps", kFrameRates).value_or(60));
    // The seed is fixed at 1 when none is given, so repeated runs start from the same seed and can
    // be compared.
    run.seed = static_cast<uint64_t>(options.OptionalNumber("seed", kSeeds).value_or(1));
    run.resources = options.Optional("resources").value_or("");
    run.saveDir = options.Optional("save-dir").value_or("");
    ReadDevice(options, run.deviceBuffer, run.deviceLatencyMs);
    return run;
}

// The shared table lets these options through parsing, so without this check they would be ignored
// in silence. The first listed name that is present ends the command: autoplay with --out stops
// with "--out does not apply to this command".
void RefuseOptions(const LabOptions& options, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (options.Has(name)) {
            throw UsageError("--" + std::string(name) + " does not apply to this command");
        }
    }
}

}  // namespace

int CheckLevelsCommand(std::span<const std::string> args) {
    constexpr OptionSpec specs[] = {{"resources", true}};
    const LabOptions options(args, specs);
    const std::filesystem::path root =
        options.Optional("resources").value_or(TESSELLON_LAB_DEFAULT_ASSETS_DIR);
    return CheckLevels(root, std::cout);
}

int AutoplayCommand(std::span<const std::string> args) {
    const LabOptions options(args, kRunOptions);
    RefuseOptions(options, {"at", "seconds", "out"});
    Autoplay run(ReadRun(options));
    // How many events have been written so far. With 3 printed and 5 in the list, the next flush
    // writes those at index 3 and 4. An index stays valid however the list grows during Step.
    size_t printed = 0;
    // Each frame's lines go out when the frame is done, so whoever reads them (a pipe, a
    // script following the run) has them as they happen, not a buffer's worth later.
    auto flush = [&] {
        // A frame without events costs no write and no flush.
        if (printed == run.events().size()) {
            return;
        }
        for (; printed < run.events().size(); ++printed) {
            std::cout << run.events()[printed].dump() << "\n";
        }
        std::cout.flush();
    };
    while (run.Step()) {
        flush();
    }
    // The Step that returns false skips the flush in the loop, so anything it added goes out here,
    // ahead of the summary.
    flush();
    std::cout << run.Summary().dump() << std::endl;
    return 0;
}

int RenderCommand(std::span<const std::string> args) {
    const LabOptions options(args, kRunOptions);
    RefuseOptions(options, {"seconds"});
    const double at = options.Number("at", kRunSeconds);
    AutoplayOptions settings = ReadRun(options);
    Autoplay run(settings);
    run.RunTo(at);
    run.game().SavePng(options.Value("out"));
    return 0;
}

int AudioCommand(std::span<const std::string> args) {
    const LabOptions options(args, kRunOptions);
    RefuseOptions(options, {"at"});
    const double seconds = options.Number("seconds", kRunSeconds);
    AutoplayOptions settings = ReadRun(options);
    // Has to be set before the Autoplay is built from these settings; recordedAudio() is read from
    // that run.
    settings.recordAudio = true;
    Autoplay run(settings);
    run.RunTo(seconds);
    // A sound card mixes ahead of what it has played; the file holds what was played.
    const std::vector<float>& recorded = run.game().recordedAudio();
    // Samples are interleaved stereo, two floats per frame: 1.5 s is 72000 frames, so 144000
    // floats are kept. The min matters when the recording is shorter, since first() must not be
    // asked for more than the span holds.
    const std::span<const float> played = std::span<const float>(recorded).first(
        std::min(recorded.size(), 2 * static_cast<size_t>(Engine::AudioFrameAt(seconds))));
    Engine::WavFile::Write(options.Value("out"), played, 2, Engine::kAudioSampleRate,
                           Engine::WavEncoding::Pcm16);
    return 0;
}

int CalibrateCommand(std::span<const std::string> args) {
    constexpr OptionSpec specs[] = {
        {"tap-offset-ms", true}, {"fps", true},           {"seed", true},
        {"resources", true},     {"save-dir", true},      {"device-buffer", true},
        {"device-latency-ms", true},
    };
    const LabOptions options(args, specs);
    CalibrateOptions run;
    run.tapOffsetMs = options.Number("tap-offset-ms", kTapOffsetsMs);
    run.fps = static_cast<int>(options.OptionalNumber("fps", kFrameRates).value_or(60));
    run.seed = static_cast<uint64_t>(options.OptionalNumber("seed", kSeeds).value_or(1));
    run.resources = options.Optional("resources").value_or("");
    run.saveDir = options.Optional("save-dir").value_or("");
    ReadDevice(options, run.deviceBuffer, run.deviceLatencyMs);
    const CalibrateResult result = Calibrate(run);
    // These lines come out together once Calibrate has returned, unlike autoplay's, which follow
    // the run frame by frame.
    for (const auto& event : result.events) {
        std::cout << event.dump() << "\n";
    }
    std::cout.flush();
    // The status is 0 only when the result carries a saved offset, so a script can tell a failed
    // calibration without reading the events.
    return result.savedOffsetMs ? 0 : 1;
}

int NoteTimingCommand(std::span<const std::string> args) {
    const LabOptions options(args, kRunOptions);
    RefuseOptions(options, {"at", "seconds", "out"});
    const NoteTimingReport report = MeasureNoteTiming(ReadRun(options));
    for (const HeardNote& note : report.notes) {
        // Both target fields start as null, so each line has the same keys in the same order
        // whether or not a target was found.
        nlohmann::ordered_json line{
            {"event", "note_heard"},        {"clip", note.clip},
            {"heard_time", note.heardTime}, {"target_time", nullptr},
            {"target_error_ms", nullptr},   {"grid_error_ms", note.gridErrorMs}};
        // NaN is unequal even to itself, hence isnan. Without a target, targetErrorMs may still
        // hold its default 0.0, which would read as a perfect hit if printed.
        if (!std::isnan(note.targetTime)) {
            line["target_time"] = note.targetTime;
            line["target_error_ms"] = note.targetErrorMs;
        }
        std::cout << line.dump() << "\n";
    }
    // The report is const, so operator[] cannot add a missing key: the run's summary must already
    // hold "finished".
    std::cout << nlohmann::ordered_json{{"event", "summary"},
                                        {"notes", report.notes.size()},
                                        {"not_found", report.notFound},
                                        {"unmatched", report.unmatched},
                                        {"max_target_error_ms", report.maxTargetErrorMs},
                                        {"max_grid_error_ms", report.maxGridErrorMs},
                                        {"finished", report.summary["finished"]}}
                     .dump()
              << std::endl;
    // Notes not found and large errors do not change the status; a caller has to read them from
    // the summary line.
    return 0;
}

}  // namespace Brindlewood::Tessellon::Lab
