// WAV files as anyone may drop them among the sounds: the decoder either reads them or refuses
// them with its own error naming the file. What it reads agrees with the header check and holds
// only finite samples no louder than 12 dB above full scale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioError.h"
#include "engine/audio/WavFile.h"

using namespace Brindlewood::Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    WavInfo info;
    try {
        info = WavFile::ReadInfo(bytes, "fuzz.wav");
    } catch (const AudioClipError&) {
        return 0;
    }
    const WavData wav = WavFile::Decode(bytes, "fuzz.wav");
    if (wav.channels != info.channels || wav.sampleRate != info.sampleRate ||
        wav.frameCount() != info.frames || info.frames <= 0) {
        std::abort();
    }
    for (float sample : wav.samples) {
        if (!std::isfinite(sample) || std::abs(sample) > 4.0f) {
            std::abort();
        }
    }
    return 0;
}
