/*
 * Creates the "Audio" object with a child for each role, carrying an AudioView with its own voices
 * and bus. The shorter overload passes on the scene's own audio engine; the other calls AddView()
 * for each role.
 */
#include "game/audio/AudioViews.h"

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/AudioView.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

namespace {

// The count must be at least 1. With 0 the loop adds no voice and the AudioView constructor
// throws, at which point the child object has already been created.
void AddView(Engine::SceneObject& parent, const char* name, AudioView::Type type, int voiceCount,
             Engine::AudioBus bus, Engine::AudioEngine& audio, Contexts& contexts) {
    std::vector<Engine::AudioVoice> voices;
    voices.reserve(static_cast<size_t>(voiceCount));
    for (int i = 0; i < voiceCount; ++i) {
        voices.push_back(audio.CreateVoice(bus));
    }
    // The vector is moved into the view, so voices must not be used after this statement.
    parent.scene()
        .CreateObject(name, &parent)
        .AddBehaviour<AudioView>(type, std::move(voices), contexts);
}

}  // namespace

void AddAudioViews(Engine::Scene& scene, Contexts& contexts) {
    AddAudioViews(scene, scene.services().audio, contexts);
}

void AddAudioViews(Engine::Scene& scene, Engine::AudioEngine& audio, Contexts& contexts) {
    Engine::SceneObject& root = scene.CreateObject("Audio");
    AddView(root, "Music", AudioView::Type::Music, kMusicVoices, Engine::AudioBus::Music, audio,
            contexts);
    AddView(root, "Notes", AudioView::Type::Notes, kNotesVoices, Engine::AudioBus::Notes, audio,
            contexts);
    AddView(root, "Sfx", AudioView::Type::Sfx, kSfxVoices, Engine::AudioBus::Effects, audio,
            contexts);
}

}  // namespace Brindlewood::Tessellon
