#pragma once

#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/AudioView.h"
#include "game/audio/AudioViews.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace TestSupport {

// The game fixture with sound: an offline audio engine, the scene's three audio views, the
// song "velmora" (a one-second track) with a few notes, and the five effects. Every clip is a
// constant, so its first sample sounds.
class AudioFixture : public GameFixture {
public:
    AudioFixture() {
        songs.songs = {SongConfig{"velmora", &track, {&c4, &e4, &g4, &tom}}};
        for (Engine::AudioClip* clip : {&finish, &fail, &explosion, &coin, &scoring}) {
            sfx.sfxs.push_back(SfxData{clip, 0.5f});
        }
        game.SetSongsConfig(&songs);
        game.SetSfxConfig(&sfx);
        game.ReplaceBeatReferenceTime(0.0f);
        game.ReplaceDspTime(0.0);
        game.SetGridConfig(Engine::Vector2{0.0f, 0.0f}, 3, 3, 6.0f, 6.0f, 0.1f);
        AddAudioViews(scene, audio, contexts);
    }

    AudioView& View(const char* name) {
        return *scene.Find(std::string("Audio/") + name)->GetBehaviour<AudioView>();
    }
    AudioView& music() { return View("Music"); }
    AudioView& notes() { return View("Notes"); }
    AudioView& effects() { return View("Sfx"); }

    // Mixes the next `frames` frames.
    std::vector<float> Render(int64_t frames) { return audio.offline()->Render(frames); }

    static Engine::AudioClip Clip(const char* name, int64_t frames = 4800) {
        return Engine::Testing::ConstantClip(frames, 0.25f, name);
    }

    // Declared before the views' scene: clips outlive the voices that play them.
    Engine::AudioEngine audio{Engine::AudioDeviceKind::Offline};
    Engine::AudioClip track = Clip("velmora", 48000);
    Engine::AudioClip c4 = Clip("C4");
    Engine::AudioClip e4 = Clip("E4");
    Engine::AudioClip g4 = Clip("G4");
    Engine::AudioClip tom = Clip("tom_low");
    Engine::AudioClip finish = Clip("finish_long");
    Engine::AudioClip fail = Clip("fail");
    Engine::AudioClip explosion = Clip("explosion");
    Engine::AudioClip coin = Clip("coin2");
    Engine::AudioClip scoring = Clip("scoring");
    Tessellon::SongsConfig songs{{}, 0.6f, 0.5f, 1.0f};
    Tessellon::SfxConfig sfx;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
};

}  // namespace TestSupport
