// render-audio: what the mixer makes of clips started at chosen clock times, as a WAV file.
// Each scheduled clip gets a voice of its own at full volume, centred; nothing else sounds
// unless --music starts the song, looping, at clock time 0.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"
#include "tools/lab/LabCommands.h"
#include "tools/lab/LabOptions.h"

namespace Brindlewood::Tessellon::Lab {

namespace {

using Engine::AudioBus;

// Renders a list of timed clips to a WAV file in one pass and prints the peak level. The options
// and the whole schedule are checked first, before the resources are opened or the audio engine is
// built. Then each entry becomes one voice on the bus of the folder its clip was found in. Voices
// must be scheduled before Render is called, because that single call produces the full length of
// the file.
constexpr const char* kSongName = "velmora";
constexpr NumberRange kRenderSeconds{0, kLongestRunSeconds, false, false};
// Clips start within the render (or at its very end, where they are silent).
constexpr NumberRange kStartTimes{0, kLongestRunSeconds};
// Up to the mixer's Nyquist frequency.
constexpr NumberRange kCutoffs{0, 24000, false, false};

// One checked entry of --schedule: a clip name and its start in clock seconds.
struct Scheduled {
    std::string name;
    double time;
};

// Where clips live, by asset name, and the bus each folder plays on.
struct ClipFolder {
    // Relative to the resources root and without a slash at the end, which FindClip adds.
    const char* folder;
    AudioBus bus;
};
// The order decides between equal names: FindClip takes the first match, so a name in both Songs
// and Notes plays the song, on the Music bus.
constexpr ClipFolder kFolders[] = {
    {"Audio/Songs", AudioBus::Music},
    {"Audio/Notes", AudioBus::Notes},
    {"Audio/Sfx", AudioBus::Effects},
};

// The name becomes part of a path in FindClip, so slashes and dots are refused: "../C5" fails at
// its first dot. '#' is allowed, so "C#5" passes.
bool IsClipName(const std::string& name) {
    // An entry such as "@1.0" has an empty name, which the loop below would accept for want of a
    // character to reject.
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '#';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// "C5@1.0,coin2@2.5" → (C5, 1.0), (coin2, 2.5).
std::vector<Scheduled> ParseSchedule(const std::string& text) {
    std::vector<Scheduled> entries;
    size_t start = 0;
    while (start <= text.size()) {
        // With no comma left, find returns npos; the min turns it into the text's end. Otherwise
        // comma + 1 would wrap to 0 and parsing would start over without end.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = text.substr(start, comma - start);
        const size_t at = entry.find('@');
        if (at == std::string::npos) {
            throw UsageError(
                fmt::format("--schedule: \"{}\" is not NAME@SECONDS", LabOptions::Shown(entry)));
        }
        Scheduled s{entry.substr(0, at), 0.0};
        if (!IsClipName(s.name)) {
            throw UsageError(
                fmt::format("--schedule: \"{}\" is not a clip name", LabOptions::Shown(s.name)));
        }
        // The clip's name goes into the label, so that an error can say which entry has the bad
        // time.
        s.time = LabOptions::ParseNumber(fmt::format("--schedule {}", s.name), entry.substr(at + 1),
                                         kStartTimes);
        entries.push_back(std::move(s));
        start = comma + 1;
    }
    return entries;
}

// The clip is not owned here: the pointer is the address of what LoadClip returns by reference.
struct FoundClip {
    Engine::AudioClip* clip;
    AudioBus bus;
};

FoundClip FindClip(Engine::AudioEngine& audio, const Engine::Resources& resources,
                   const std::string& name) {
    for (const ClipFolder& f : kFolders) {
        const std::string path = fmt::format("{}/{}.wav", f.folder, name);
        // Existence is tested before loading, so a clip absent from one folder just moves the
        // search to the next.
        if (resources.Exists(path)) {
            return {&audio.LoadClip(resources, path), f.bus};
        }
    }
    throw std::runtime_error(
        fmt::format("no clip named \"{}\" in Audio/Songs, Audio/Notes or Audio/Sfx under {}", name,
                    resources.root().string()));
}

}  // namespace

int RenderAudioCommand(std::span<const std::string> args) {
    static constexpr OptionSpec kSpecs[] = {
        {"seconds", true}, {"schedule", true}, {"out", true},       {"music", false},
        {"cutoff", true},  {"bits", true},     {"resources", true},
    };
    const LabOptions options(args, kSpecs);
    const double seconds = options.Number("seconds", kRenderSeconds);
    const std::filesystem::path out = options.Value("out");
    const std::vector<Scheduled> schedule = options.Has("schedule")
                                                ? ParseSchedule(options.Value("schedule"))
                                                : std::vector<Scheduled>{};
    const std::optional<double> cutoff = options.OptionalNumber("cutoff", kCutoffs);
    Engine::WavEncoding encoding = Engine::WavEncoding::Pcm16;
    if (const auto bits = options.Optional("bits")) {
        // Compared as text, so "16.0" is refused although it equals 16.
        if (*bits == "32") {
            encoding = Engine::WavEncoding::Float32;
        } else if (*bits != "16") {
            throw UsageError(
                fmt::format("--bits: \"{}\" is neither 16 nor 32", LabOptions::Shown(*bits)));
        }
    }
    // Each entry counts, even when clips never overlap or the same clip is named twice, because no
    // voice is reused.
    const int voiceCount = static_cast<int>(schedule.size()) + (options.Has("music") ? 1 : 0);
    if (voiceCount > Engine::AudioMixer::kMaxVoices) {
        throw UsageError(
            fmt::format("at most {} clips can sound at once", Engine::AudioMixer::kMaxVoices));
    }

    const Engine::Resources resources(
        options.Optional("resources").value_or(TESSELLON_LAB_DEFAULT_ASSETS_DIR));
    Engine::AudioEngine audio(Engine::AudioDeviceKind::Offline);
    if (cutoff) {
        audio.SetFloat("Cutoff", static_cast<float>(*cutoff));
    }
    std::vector<Engine::AudioVoice> voices;
    // Room for all voices up front means the vector never reallocates, so no voice is moved after
    // it has been scheduled.
    voices.reserve(static_cast<size_t>(voiceCount));
    if (options.Has("music")) {
        Engine::AudioVoice& music = voices.emplace_back(audio.CreateVoice(AudioBus::Music));
        music.SetClip(&audio.LoadClip(resources, fmt::format("Audio/Songs/{}.wav", kSongName)));
        music.SetLoop(true);
        music.PlayScheduled(0.0);
    }
    for (const Scheduled& s : schedule) {
        const FoundClip found = FindClip(audio, resources, s.name);
        Engine::AudioVoice& voice = voices.emplace_back(audio.CreateVoice(found.bus));
        voice.SetClip(found.clip);
        voice.PlayScheduled(s.time);
    }

    const int64_t frames = Engine::AudioFrameAt(seconds);
    const std::vector<float> samples = audio.offline()->Render(frames);
    Engine::WavFile::Write(out, samples, Engine::kAudioChannels, Engine::kAudioSampleRate,
                           encoding);
    // Taken from the float samples, not from the written file, so the printed peak is the same for
    // 16 and 32 bits.
    float peak = 0.0f;
    for (float v : samples) {
        peak = std::max(peak, std::abs(v));
    }
    // The 48000 in the text and in the division repeats kAudioSampleRate and has to change with
    // it.
    std::printf("%s: %lld frames (%.3f s), 48000 Hz stereo %s, peak %.4f\n", out.string().c_str(),
                static_cast<long long>(frames), static_cast<double>(frames) / 48000.0,
                encoding == Engine::WavEncoding::Pcm16 ? "16-bit" : "32-bit float",
                static_cast<double>(peak));
    return 0;
}

}  // namespace Brindlewood::Tessellon::Lab
