/*
 * Mixes voices into three buses, filters the music and sums the result into one clamped stereo
 * buffer, with the main thread steering the audio thread without locks. A change goes into a
 * voice's settings and is published as a request; Mix polls the requests once per buffer, applies
 * them to the render state and then renders in chunks of at most 256 frames. The ended generation,
 * clip position and mixed-frame count travel back through atomics. A generation number, advanced
 * by starts and stops, tells a new command from a gain change and a finished sound from a newer
 * one.
 */
#include "engine/audio/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Brindlewood::Engine {

// Rounds to the nearest frame: 0.5 s gives 24000 at 48000 frames per second. Zero, negative and
// NaN times give frame 0.
int64_t AudioFrameAt(double seconds) {
    if (!(seconds > 0.0)) {  // also NaN
        return 0;
    }
    return static_cast<int64_t>(std::llround(seconds * kAudioSampleRate));
}

namespace detail {

namespace {

constexpr int kFadeOutFrames = 96;  // 2 ms: long enough not to click, short enough to be unheard

// Maps pan −1..+1 onto an angle of 0..π/2. At volume 1, pan −1 gives (1, 0), pan 0 gives about
// (0.707, 0.707) and pan +1 gives (0, 1). The cosine of π/2 comes out as a tiny non-zero number,
// so values below 1e-7 become exact zeros and the far side is truly silent.
void Gains(float volume, float pan, float& left, float& right) {
    // Equal power: left² + right² = volume², −3 dB each at the centre.
    double angle = (static_cast<double>(pan) + 1.0) * std::numbers::pi / 4.0;
    double l = std::cos(angle);
    double r = std::sin(angle);
    left = static_cast<float>(std::abs(l) < 1e-7 ? 0.0 : l) * volume;
    right = static_cast<float>(std::abs(r) < 1e-7 ? 0.0 : r) * volume;
}

// out += src × (left, right) over `frames` stereo frames. The two never overlap, and four
// frames per step let the compiler use whole vector registers.
void AddScaled(float* __restrict out, const float* __restrict src, int frames, float left,
               float right) {
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        float* o = out + 2 * i;
        const float* s = src + 2 * i;
        o[0] += s[0] * left;
        o[1] += s[1] * right;
        o[2] += s[2] * left;
        o[3] += s[3] * right;
        o[4] += s[4] * left;
        o[5] += s[5] * right;
        o[6] += s[6] * left;
        o[7] += s[7] * right;
    }
    // Takes the one to three frames left when the count is no multiple of four, as after a
    // scheduled start inside a chunk.
    for (; i < frames; ++i) {
        out[2 * i] += src[2 * i] * left;
        out[2 * i + 1] += src[2 * i + 1] * right;
    }
}

// dst = clamp(music × m + notes × n + effects × e) over `count` samples.
void SumBuses(float* __restrict dst, const float* __restrict music, const float* __restrict notes,
              const float* __restrict effects, int count, float m, float n, float e) {
    // The count is in samples, not frames, so the caller passes twice its frame number; the gains
    // apply to both channels alike.
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        for (int j = 0; j < 4; ++j) {
            dst[k + j] =
                std::clamp(music[k + j] * m + notes[k + j] * n + effects[k + j] * e, -1.0f, 1.0f);
        }
    }
    for (; k < count; ++k) {
        dst[k] = std::clamp(music[k] * m + notes[k] * n + effects[k] * e, -1.0f, 1.0f);
    }
}

// Adds `count` frames (at most a chunk) of the playback into `dst`, looping or ending as its
// clip does; `widened` holds a chunk of the clip's frames as stereo float when the clip is
// stored otherwise. `fade`, when not null, counts down a linear fade to silence. Returns true
// when the sound ended.
bool Read(Playback& p, float* dst, int count, int* fade, float* widened) {
    // The gains reach their targets over exactly this call, so count must be at least 1. Render
    // ensures that, because it calls only when the start lies before the chunk's end.
    const float stepLeft = (p.targetLeft - p.gainLeft) / static_cast<float>(count);
    const float stepRight = (p.targetRight - p.gainRight) / static_cast<float>(count);
    // A fade forces the per-frame path even when the gains are steady, since its factor changes
    // with each frame.
    const bool ramp = stepLeft != 0.0f || stepRight != 0.0f || fade != nullptr;
    int written = 0;
    while (written < count) {
        const int64_t available = p.frames - p.position;
        // Stops at the clip's end or the end of the request, whichever is nearer. A loop then goes
        // round again from position 0 within the same call, which is what makes it gapless.
        const int n = static_cast<int>(std::min<int64_t>(available, count - written));
        const float* src = p.clip->StereoFrames(p.position, n, widened);
        float* out = dst + 2 * written;
        if (!ramp) {
            AddScaled(out, src, n, p.gainLeft, p.gainRight);
        } else {
            float gl = p.gainLeft;
            float gr = p.gainRight;
            for (int i = 0; i < n; ++i) {
                gl += stepLeft;
                gr += stepRight;
                float f = 1.0f;
                if (fade) {
                    // Runs from 96/96 down to 1/96 and stays at 0 afterwards. In a 256-frame chunk
                    // the remaining 160 frames therefore add silence; in a 64-frame chunk the
                    // counter stops at 32 and the next chunk carries on from there.
                    f = static_cast<float>(*fade) / kFadeOutFrames;
                    if (*fade > 0) {
                        --*fade;
                    }
                }
                out[2 * i] += src[2 * i] * gl * f;
                out[2 * i + 1] += src[2 * i + 1] * gr * f;
            }
            p.gainLeft = gl;
            p.gainRight = gr;
        }
        p.position += n;
        written += n;
        if (p.position >= p.frames) {
            // A fading sound can also end here, when its clip runs out before the fade does.
            if (!p.loop) {
                return true;
            }
            p.position = 0;
        }
        if (fade && *fade == 0) {
            return true;
        }
    }
    // Adding steps accumulates rounding errors. Setting the exact targets makes the next call's
    // steps zero, so it can take the fast path again.
    if (ramp) {
        p.gainLeft = p.targetLeft;
        p.gainRight = p.targetRight;
    }
    return false;
}

}  // namespace

MixerCore::MixerCore() : _filter(static_cast<float>(kAudioSampleRate)) {
    for (auto& v : busVolume) {
        v.store(1.0f, std::memory_order_relaxed);
    }
    _busGain.fill(1.0f);
}

// Takes the lowest free slot and resets its settings but keeps the generation. PublishStop then
// advances it, say from 7 to 8, so the audio thread sees a new command. Restarting at 0 could
// match a generation it already holds and be taken for a gain change.
int MixerCore::AcquireVoice(AudioBus bus) {
    for (int i = 0; i < kMaxVoices; ++i) {
        VoiceSettings& s = _settings[static_cast<size_t>(i)];
        if (!s.inUse) {
            uint32_t generation = s.generation;
            s = VoiceSettings{};
            s.inUse = true;
            s.bus = bus;
            s.generation = generation;
            PublishStop(i);
            return i;
        }
    }
    return -1;
}

// The core holds clips by raw pointer, and the audio thread goes on reading a stopped one until it
// has picked up the request and finished the fade.
void MixerCore::ReleaseVoice(int voice) {
    PublishStop(voice);
    settings(voice).inUse = false;
}

int MixerCore::voicesInUse() const {
    return static_cast<int>(std::count_if(_settings.begin(), _settings.end(),
                                          [](const VoiceSettings& s) { return s.inUse; }));
}

// Writes the voice's whole state under the sequence lock. The start frame is stored for transport
// commands only: a volume change right after PlayScheduled may overwrite a request not yet picked
// up, and must leave its start time intact.
void MixerCore::Publish(int voice, bool transport, int64_t startFrame) {
    VoiceSettings& s = settings(voice);
    VoiceRequest& r = _requests[static_cast<size_t>(voice)];
    if (transport) {
        ++s.generation;
    }
    float left = 0.0f;
    float right = 0.0f;
    Gains(s.volume, s.pan, left, right);
    // An odd sequence marks a write in progress: 4 becomes 5, the fields are stored, then it
    // becomes 6. The release fence keeps the field stores from being seen without the odd number,
    // and the final release store makes them visible with the even one.
    uint32_t sequence = r.sequence.load(std::memory_order_relaxed);
    r.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    r.generation.store(s.generation, std::memory_order_relaxed);
    r.play.store(s.playing, std::memory_order_relaxed);
    if (transport) {
        r.startFrame.store(startFrame, std::memory_order_relaxed);
    }
    r.clip.store(s.clip, std::memory_order_relaxed);
    r.gainLeft.store(left, std::memory_order_relaxed);
    r.gainRight.store(right, std::memory_order_relaxed);
    r.loop.store(s.loop, std::memory_order_relaxed);
    r.bus.store(static_cast<uint8_t>(s.bus), std::memory_order_relaxed);
    r.sequence.store(sequence + 2, std::memory_order_release);
}

void MixerCore::PublishStart(int voice, int64_t startFrame) {
    VoiceSettings& s = settings(voice);
    // Without a clip the start is published as a stop, which still cuts off whatever the voice was
    // playing.
    s.playing = s.clip != nullptr;
    if (s.playing) {
        ReadAheadFrom(s, 0);  // before the audio thread's first read of the clip
    }
    Publish(voice, true, startFrame);
}

void MixerCore::PublishStop(int voice) {
    settings(voice).playing = false;
    Publish(voice, true, -1);
}

// Leaves the generation alone, so Apply updates gains, loop and bus without restarting the sound.
void MixerCore::PublishGains(int voice) {
    Publish(voice, false, -1);
}

std::array<FrameSpan, 2> ReadAheadSpans(int64_t position, int64_t frames, bool loop,
                                        int64_t ahead) {
    std::array<FrameSpan, 2> spans{};
    if (frames <= 0 || ahead <= 0) {
        return spans;
    }
    position = std::clamp<int64_t>(position, 0, frames - 1);
    spans[0] = {position, std::min(ahead, frames - position)};
    // With 100 frames, position 90 and 30 ahead, the spans are {90, 10} and {0, 20}. Capping the
    // second at the position keeps it from overlapping the first when the clip is shorter than the
    // stretch.
    if (loop && spans[0].count < ahead) {
        spans[1] = {0, std::min(ahead - spans[0].count, position)};
    }
    return spans;
}

// The clip must not be null; both callers check that first.
void MixerCore::ReadAheadFrom(VoiceSettings& s, int64_t position) {
    constexpr int64_t kAhead = 2 * kAudioSampleRate;  // read this far ahead of the voice
    s.readAheadAt = position;
    if (!s.clip->isMapped()) {
        return;
    }
    for (const FrameSpan& span : ReadAheadSpans(position, s.clip->sampleCount(), s.loop, kAhead)) {
        s.clip->Prefetch(span.first, span.count);
    }
}

void MixerCore::ReadAhead() {
    constexpr int64_t kRenew = kAudioSampleRate;  // once the voice has played this much
    for (int i = 0; i < kMaxVoices; ++i) {
        VoiceSettings& s = _settings[static_cast<size_t>(i)];
        if (!s.inUse || !s.playing || s.clip == nullptr || !s.clip->isMapped()) {
            continue;
        }
        const int64_t position = _position[static_cast<size_t>(i)].load(std::memory_order_relaxed);
        // Reading two seconds ahead but renewing after one leaves a second in hand. A position
        // below the last mark means that the voice jumped back, so it is renewed too.
        if (position >= s.readAheadAt && position < s.readAheadAt + kRenew) {
            continue;  // a loop that started over comes back here at once
        }
        ReadAheadFrom(s, position);
    }
}

// The playing flag stays set when a clip runs out by itself; the audio thread reports that by
// storing the generation that ended. With generation 5 current, a late report for 4 does not count
// as the end.
bool MixerCore::IsPlaying(int voice) const {
    const VoiceSettings& s = settings(voice);
    return s.playing &&
           _ended[static_cast<size_t>(voice)].load(std::memory_order_acquire) != s.generation;
}

// Copies a request only if the sequence is even and unchanged across the reads. When all attempts
// fail, seenSequence keeps its old value, so the next buffer tries again.
void MixerCore::Poll(int voice) {
    VoiceRequest& r = _requests[static_cast<size_t>(voice)];
    VoiceRender& v = _render[static_cast<size_t>(voice)];
    uint32_t before = r.sequence.load(std::memory_order_acquire);
    if (before == v.seenSequence) {
        return;
    }
    // A writer holds the lock for a few stores; if it is caught in the middle more than a few
    // times, the request waits for the next buffer instead of the audio thread waiting.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if ((before & 1u) == 0) {
            Request request{r.generation.load(std::memory_order_relaxed),
                            r.play.load(std::memory_order_relaxed),
                            r.startFrame.load(std::memory_order_relaxed),
                            r.clip.load(std::memory_order_relaxed),
                            r.gainLeft.load(std::memory_order_relaxed),
                            r.gainRight.load(std::memory_order_relaxed),
                            r.loop.load(std::memory_order_relaxed),
                            r.bus.load(std::memory_order_relaxed)};
            // Keeps the field reads ahead of the second sequence read; otherwise a torn copy could
            // pass the comparison.
            std::atomic_thread_fence(std::memory_order_acquire);
            uint32_t after = r.sequence.load(std::memory_order_relaxed);
            if (after == before) {
                v.seenSequence = before;
                Apply(voice, request);
                return;
            }
            before = after;
        } else {
            before = r.sequence.load(std::memory_order_acquire);
        }
    }
}

void MixerCore::Apply(int voice, const Request& r) {
    VoiceRender& v = _render[static_cast<size_t>(voice)];
    v.bus = std::clamp(r.bus, 0, kAudioBusCount - 1);
    if (r.generation == v.generation) {
        v.sound.targetLeft = r.gainLeft;
        v.sound.targetRight = r.gainRight;
        v.sound.loop = r.loop;
        return;
    }
    v.generation = r.generation;
    // The old sound must be copied before it is replaced below. A voice still waiting for its
    // start has made no sound and needs no tail.
    if (v.phase == VoiceRender::Phase::Playing) {
        v.tail = v.sound;
        v.tailRemaining = kFadeOutFrames;
    }
    // Reporting the generation as ended makes IsPlaying false for an empty clip. It must not reach
    // Read, where a looping clip of zero frames would never advance.
    if (!r.play || r.clip == nullptr || r.clip->sampleCount() == 0) {
        v.phase = VoiceRender::Phase::Idle;
        _ended[static_cast<size_t>(voice)].store(r.generation, std::memory_order_release);
        return;
    }
    v.phase = VoiceRender::Phase::Scheduled;
    v.startFrame = r.startFrame;
    // Gains begin at their targets, so a new sound starts at its set volume without a ramp.
    v.sound = Playback{r.clip,      r.clip->sampleCount(), 0,          r.loop,
                       r.gainLeft,  r.gainRight,           r.gainLeft, r.gainRight};
}

void MixerCore::Render(int voice, int64_t chunkStart, int frames) {
    VoiceRender& v = _render[static_cast<size_t>(voice)];
    float* bus = _bus[v.bus];
    // The tail and the new sound add into the same bus, so a restart overlaps the old sound's
    // fade. They share the scratch buffer, which works because one read finishes before the next
    // begins.
    if (v.tailRemaining > 0 && Read(v.tail, bus, frames, &v.tailRemaining, _widened)) {
        v.tailRemaining = 0;
    }
    if (v.phase == VoiceRender::Phase::Idle) {
        return;
    }
    int offset = 0;
    if (v.phase == VoiceRender::Phase::Scheduled) {
        // For a chunk of 256 frames starting at 512, a start at 600 gives offset 88 and 168 frames
        // to read, while a start at 768 waits for the next chunk.
        if (v.startFrame >= chunkStart + frames) {
            return;
        }
        // A start already in the past begins at once, at the top of this chunk.
        offset = static_cast<int>(std::max<int64_t>(0, v.startFrame - chunkStart));
        v.phase = VoiceRender::Phase::Playing;
    }
    if (Read(v.sound, bus + 2 * offset, frames - offset, nullptr, _widened)) {
        v.phase = VoiceRender::Phase::Idle;
        _ended[static_cast<size_t>(voice)].store(v.generation, std::memory_order_release);
    }
    _position[static_cast<size_t>(voice)].store(v.sound.position, std::memory_order_relaxed);
}

void MixerCore::Mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    _filter.SetTarget(cutoff.load(std::memory_order_relaxed));
    if (_renderFrame == 0) {
        _filter.Snap();  // nothing has sounded yet: start at the chosen cutoff, no glide
    }
    // Requests are taken before the first chunk, so a voice keeps one set of instructions for the
    // whole buffer.
    for (int i = 0; i < kMaxVoices; ++i) {
        Poll(i);
    }
    std::array<float, kAudioBusCount> busTarget;
    for (int b = 0; b < kAudioBusCount; ++b) {
        busTarget[static_cast<size_t>(b)] = std::clamp(
            busVolume[static_cast<size_t>(b)].load(std::memory_order_relaxed), 0.0f, 1.0f);
    }
    const float masterTarget = std::clamp(masterVolume.load(std::memory_order_relaxed), 0.0f, 1.0f);

    int done = 0;
    while (done < frames) {
        const int n = std::min(kMixChunkFrames, frames - done);
        const int64_t chunkStart = _renderFrame + done;
        for (auto& bus : _bus) {
            std::memset(bus, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        }
        for (int i = 0; i < kMaxVoices; ++i) {
            const VoiceRender& v = _render[static_cast<size_t>(i)];
            // A stopped voice is Idle at once but still has to be rendered while its tail fades.
            if (v.phase != VoiceRender::Phase::Idle || v.tailRemaining > 0) {
                Render(i, chunkStart, n);
            }
        }
        _filter.Process(_bus[static_cast<int>(AudioBus::Music)], n);

        // Bus and master volumes glide over one chunk when they change.
        float gains[kAudioBusCount];
        float steps[kAudioBusCount];
        for (int b = 0; b < kAudioBusCount; ++b) {
            gains[b] = _busGain[static_cast<size_t>(b)];
            // After the first chunk the gains equal their targets, so later chunks of the buffer
            // have zero steps and take the steady path.
            steps[b] = (busTarget[static_cast<size_t>(b)] - gains[b]) / static_cast<float>(n);
        }
        float master = _masterGain;
        const float masterStep = (masterTarget - master) / static_cast<float>(n);
        float* dst = out + 2 * done;
        const float* music = _bus[0];
        const float* notes = _bus[1];
        const float* effects = _bus[2];
        const bool steady =
            steps[0] == 0.0f && steps[1] == 0.0f && steps[2] == 0.0f && masterStep == 0.0f;
        if (steady) {
            SumBuses(dst, music, notes, effects, 2 * n, gains[0] * master, gains[1] * master,
                     gains[2] * master);
        } else {
            for (int i = 0; i < n; ++i) {
                gains[0] += steps[0];
                gains[1] += steps[1];
                gains[2] += steps[2];
                master += masterStep;
                for (int c = 0; c < 2; ++c) {
                    const int k = 2 * i + c;
                    float s = (music[k] * gains[0] + notes[k] * gains[1] + effects[k] * gains[2]) *
                              master;
                    dst[k] = std::clamp(s, -1.0f, 1.0f);
                }
            }
        }
        // Stores the exact targets rather than the summed gains, whose rounding errors would keep
        // the steady test from succeeding.
        for (int b = 0; b < kAudioBusCount; ++b) {
            _busGain[static_cast<size_t>(b)] = busTarget[static_cast<size_t>(b)];
        }
        _masterGain = masterTarget;
        done += n;
    }
    // Advances after the loop because chunkStart already adds the frames done. The clock therefore
    // moves once per call, by the whole buffer.
    _renderFrame += frames;
    framesMixed.store(_renderFrame, std::memory_order_release);
}

}  // namespace detail
}  // namespace Brindlewood::Engine
