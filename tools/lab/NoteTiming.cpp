/*
 * Measures when each note is really heard by playing the same level twice, with and without
 * audible notes, and subtracting the two recordings. Notes are then taken in order of their
 * scheduled time: the start of each is located in the remaining sound, its clip is subtracted, and
 * the search goes on with the next. Each start is compared with the nearest judged target time and
 * with the music's sixteenth grid. The method relies on both runs mixing everything but the notes
 * alike.
 */
#include "tools/lab/NoteTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFormat.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon::Lab {
namespace {

using json = nlohmann::ordered_json;

constexpr double kRate = Engine::kAudioSampleRate;
constexpr int64_t kSearch = 2400;     // frames either side of the scheduled start (50 ms)
constexpr float kOnsetLevel = 1e-4f;  // where the unexplained sound begins
// 960 frames are 20 ms at 48 kHz.
constexpr int64_t kFitFrames = 960;   // frames of the clip matched against the sound

struct Clip {
    std::vector<float> samples;  // interleaved stereo
    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

struct Run {
    std::vector<float> audio;
    std::vector<json> verdicts;
    std::vector<json> notes;
    std::map<std::string, Clip> clips;
    double latency = 0.0;
    // Stays 0 when the current song or its track isn't found; the grid error is then not computed.
    double sixteenthFrames = 0.0;
    json summary;
};

Run Play(const AutoplayOptions& options) {
    Run out;
    Autoplay run(options);
    run.Run();
    out.audio = run.game().recordedAudio();
    out.verdicts = run.EventsOf("verdict");
    out.notes = run.EventsOf("note");
    out.summary = run.Summary();
    out.latency = run.game().audio().device().outputLatency();
    GameContext& game = run.game().contexts().game;
    const SongsConfig& songs = *game.songsConfig().value;
    for (const SongConfig& song : songs.songs) {
        if (song.name == game.currentSong().name && song.track != nullptr) {
            const double duration =
                static_cast<double>(song.track->sampleCount()) / song.track->sampleRate();
            // A quarter of a beat, 60 / bpm / 4: 0.125 s at 120 bpm.
            const double sixteenth = 15.0 / game.gameConfig().value->bpm;
            // The grid is stretched so that a whole number of sixteenths fills the track. At 120
            // bpm a 60.05 s track holds 480.4, cut to 480, which gives 6005 frames each instead of
            // 6000.
            out.sixteenthFrames = duration * kRate / std::floor(duration / sixteenth);
        }
        // Clips are gathered from all songs and keyed by name; a later clip of the same name
        // replaces the earlier one.
        for (const Engine::AudioClip* clip : song.notes) {
            if (clip != nullptr) {
                out.clips[clip->name()].samples = clip->StereoSamples();
            }
        }
    }
    return out;
}

void Gains(float pan, float& left, float& right) {
    // Equal-power panning: pan -1 gives angle 0 and sound on the left alone, 0 gives about 0.707
    // on both sides, 1 the right alone. The squares of the gains add up to 1.
    const double angle = (static_cast<double>(pan) + 1.0) * 3.14159265358979323846 / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// Squared misfit of the clip placed at `start` against the unexplained sound.
double Misfit(const std::vector<float>& rest, const Clip& clip, int64_t start, float left,
              float right) {
    double sum = 0.0;
    const int64_t n = std::min(kFitFrames, clip.frames());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = start + i;
        if (k < 0 || 2 * k + 1 >= static_cast<int64_t>(rest.size())) {
            // A placement that runs off the recording can't win, since the caller accepts strictly
            // smaller values.
            return std::numeric_limits<double>::infinity();
        }
        const double l = rest[2 * k] - clip.samples[2 * i] * left;
        const double r = rest[2 * k + 1] - clip.samples[2 * i + 1] * right;
        sum += l * l + r * r;
    }
    return sum;
}

}  // namespace

NoteTimingReport MeasureNoteTiming(AutoplayOptions options) {
    // The options are a copy, so these overrides don't reach the caller. Both runs share the seed
    // and the taps; silentNotes is the one setting that differs.
    options.recordAudio = true;
    options.recordEvents = true;
    options.silentNotes = false;
    Run withNotes = Play(options);
    options.silentNotes = true;
    const Run without = Play(options);

    // The notes alone; what is left unexplained shrinks as each note is found.
    const size_t size = std::min(withNotes.audio.size(), without.audio.size());
    std::vector<float> rest(size);
    for (size_t i = 0; i < size; ++i) {
        rest[i] = withNotes.audio[i] - without.audio[i];
    }
    // The music starts with a sound on its first sixteenth.
    int64_t musicStart = 0;
    while (2 * musicStart + 1 < static_cast<int64_t>(without.audio.size()) &&
           without.audio[2 * musicStart] == 0.0f && without.audio[2 * musicStart + 1] == 0.0f) {
        ++musicStart;
    }
    // Steps back to the last silent frame before the first audible one, but not below 0.
    musicStart = std::max<int64_t>(0, musicStart - 1);

    std::vector<double> judged;
    for (const json& e : withNotes.verdicts) {
        if (e.contains("target_time") && e["target_time"].is_number()) {
            judged.push_back(e["target_time"].get<double>());
        }
    }

    std::vector<json> notes;
    for (const json& e : withNotes.notes) {
        // Note events without a scheduled time are left out and are not counted as not found.
        if (e.contains("dsp_time")) {
            notes.push_back(e);
        }
    }
    // Order matters: a note's search assumes that earlier notes have already been subtracted.
    // Notes at the same time keep their event order.
    std::stable_sort(notes.begin(), notes.end(), [](const json& a, const json& b) {
        return a["dsp_time"].get<double>() < b["dsp_time"].get<double>();
    });

    NoteTimingReport report;
    report.summary = withNotes.summary;
    for (const json& note : notes) {
        const auto found = withNotes.clips.find(note["clip"].get<std::string>());
        if (found == withNotes.clips.end()) {
            ++report.notFound;
            continue;
        }
        const Clip& clip = found->second;
        float left = 0.0f;
        float right = 0.0f;
        Gains(note["pan"].get<float>(), left, right);
        const float volume = note["volume"].get<float>();
        left *= volume;
        right *= volume;
        const int64_t scheduled = std::llround(note["dsp_time"].get<double>() * kRate);
        int64_t onset = -1;
        // A note scheduled at 2.5 s is frame 120000, searched from 117600 up to 122399. The first
        // frame above the threshold wins.
        for (int64_t k = std::max<int64_t>(0, scheduled - kSearch);
             k < scheduled + kSearch && 2 * k + 1 < static_cast<int64_t>(rest.size()); ++k) {
            if (std::fabs(rest[2 * k]) + std::fabs(rest[2 * k + 1]) > kOnsetLevel) {
                onset = k;
                break;
            }
        }
        if (onset < 0) {
            ++report.notFound;
            continue;
        }
        int64_t best = onset;
        double bestMisfit = std::numeric_limits<double>::infinity();
        // A clip may begin too quietly to cross the threshold, so its true start can lie before
        // the onset. Starts from 96 frames (2 ms) earlier to 2 frames later are tried and the best
        // fit is kept.
        for (int64_t start = onset - 96; start <= onset + 2; ++start) {
            const double misfit = Misfit(rest, clip, start, left, right);
            if (misfit < bestMisfit) {
                bestMisfit = misfit;
                best = start;
            }
        }
        // Removes the whole clip, not just the matched part, or its tail would be taken for the
        // onset of the next note.
        for (int64_t i = 0; i < clip.frames() && 2 * (best + i) + 1 < static_cast<int64_t>(size);
             ++i) {
            rest[2 * (best + i)] -= clip.samples[2 * i] * left;
            rest[2 * (best + i) + 1] -= clip.samples[2 * i + 1] * right;
        }

        HeardNote heard;
        heard.clip = found->first;
        heard.heardTime = static_cast<double>(best) / kRate + withNotes.latency;
        if (withNotes.sixteenthFrames > 0.0) {
            // Both frames come from the recording, so the output latency plays no part here. With
            // 6000-frame sixteenths, a note 12048 frames after the music's start is at 2.008,
            // which is 1 ms late.
            const double position = static_cast<double>(best - musicStart) / withNotes.sixteenthFrames;
            heard.gridErrorMs =
                (position - std::round(position)) * withNotes.sixteenthFrames / kRate * 1000.0;
        }
        heard.targetTime = std::numeric_limits<double>::quiet_NaN();
        double nearest = std::numeric_limits<double>::infinity();
        for (double t : judged) {
            if (std::fabs(t - heard.heardTime) < std::fabs(nearest)) {
                nearest = t - heard.heardTime;
                heard.targetTime = t;
            }
        }
        // Beyond 50 ms the nearest target is taken as unrelated. With no judged times at all,
        // nearest is still infinite and the note lands here too.
        if (std::fabs(nearest) > 0.05) {
            heard.targetTime = std::numeric_limits<double>::quiet_NaN();
            ++report.unmatched;
        } else {
            // Positive when the note is heard after its target.
            heard.targetErrorMs = (heard.heardTime - heard.targetTime) * 1000.0;
            report.maxTargetErrorMs = std::max(report.maxTargetErrorMs, std::fabs(heard.targetErrorMs));
        }
        // Unmatched notes still count towards the grid error and are still reported.
        report.maxGridErrorMs = std::max(report.maxGridErrorMs, std::fabs(heard.gridErrorMs));
        report.notes.push_back(heard);
    }
    return report;
}

}  // namespace Brindlewood::Tessellon::Lab
