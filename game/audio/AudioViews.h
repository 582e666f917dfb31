#pragma once

namespace Brindlewood::Engine {
class AudioEngine;
class Scene;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

class Contexts;

// Voices of the scene's audio views.
//
// Music: the one track, scheduled once and looping for the whole run.
// Notes: a note is scheduled at most postScheduleDelay ahead and only on a tile whose fill
//   has begun, so at most 9 (one per tile) wait to start; a note rings about a second, and at
//   the densest writing (a note every sixteenth, 8 a second) about 8 are still sounding.
//   18 voices cover both with room to spare, so a scheduled note is never cut off.
// Effects: game over asks for two at once, the unlocked-world reveal two more while the
//   finish fanfare may still ring: 4.
inline constexpr int kMusicVoices = 1;
inline constexpr int kNotesVoices = 18;
inline constexpr int kSfxVoices = 4;

// Adds an "Audio" object with the music, notes and effects views to the scene, their voices
// made on the audio engine's music, notes and effects buses.
void AddAudioViews(Engine::Scene& scene, Contexts& contexts);
// The same on a chosen audio engine, with the views' entities in chosen contexts.
void AddAudioViews(Engine::Scene& scene, Engine::AudioEngine& audio, Contexts& contexts);

}  // namespace Brindlewood::Tessellon
