// tessellon-synth: writes every sound of the game as a WAV file into an assets folder.
//
//   tessellon-synth <assets dir>
//
// The game loads the files as it would load recorded sounds; replacing a file replaces the
// sound. Output is deterministic, so a rebuild writes the same bytes.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/WavFile.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace fs = std::filesystem;
using namespace Brindlewood;
using namespace Brindlewood::Synth;

namespace {

constexpr double kQuantum = 1.0 / 32768.0;  // one step of a 16-bit sample

// Writes one sound and checks what the game relies on: a one-shot sound starts on its first
// sample (scheduled sounds must be heard exactly where they are due) and ends in silence.
void Write(const fs::path& root, const std::string& relative, const Sound& sound) {
    const fs::path path = root / relative;
    fs::create_directories(path.parent_path());
    if (!sound.looping()) {
        if (std::abs(sound.At(0)) < kQuantum) {
            throw std::runtime_error(relative + ": the first sample is silent");
        }
        if (std::abs(sound.At(sound.frames() - 1)) >= kQuantum) {
            throw std::runtime_error(relative + ": does not end in silence");
        }
    }
    if (sound.Peak() >= 1.0) {
        throw std::runtime_error(relative + ": clips");
    }
    Engine::WavFile::Write(path, sound.Interleaved(), sound.stereo() ? 2 : 1, kRate,
                           Engine::WavEncoding::Pcm16);
    std::printf("%-28s %7.3f s  peak %.3f\n", relative.c_str(), Seconds(sound.frames()),
                sound.Peak());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessellon-synth <assets dir>\n");
        return 2;
    }
    const fs::path root = argv[1];
    try {
        const Sound song = RenderSong();
        const int64_t loopFrames = int64_t{kSongBars} * 4 * kRate * 60 / kSongBpm;
        if (song.frames() != loopFrames) {
            throw std::runtime_error(
                fmt::format("the song is {} frames, not {}", song.frames(), loopFrames));
        }
        Write(root, "Audio/Songs/velmora.wav", song);

        for (const char* pitch :
             {"C4", "D4", "E4", "G4", "A4", "C5", "D5", "E5", "G5", "A5", "C6"}) {
            Write(root, fmt::format("Audio/Notes/{}.wav", pitch), RenderBell(Midi(pitch)));
        }
        Write(root, "Audio/Notes/tom_low.wav", RenderLowTom());

        Write(root, "Audio/Sfx/finish_long.wav", RenderFinishLong());
        Write(root, "Audio/Sfx/fail.wav", RenderFail());
        Write(root, "Audio/Sfx/explosion.wav", RenderExplosion());
        Write(root, "Audio/Sfx/coin2.wav", RenderCoin());
        Write(root, "Audio/Sfx/scoring.wav", RenderScoring());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessellon-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
