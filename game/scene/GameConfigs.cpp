#include "game/scene/GameConfigs.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/resources/Resources.h"

namespace Brindlewood::Tessellon {

GameController::Fields GameConfigs::fields() {
    GameController::Fields f;
    f.gameConfig = &game;
    f.worldsConfig = &worlds;
    f.songsConfig = &songs;
    f.tileConfig = &tile;
    f.levelCompleteConfig = &levelComplete;
    f.temperatureConfig = &temperature;
    f.sfxConfig = &sfx;
    f.tutorialConfig = &tutorial;
    return f;
}

GameConfigs MakeGameConfigs(Engine::AudioEngine& audio, const Engine::Resources& resources) {
    GameConfigs c;

    // A tap counts within 130 ms of its moment, a frame or two either side of a sixteenth's
    // half; 50 ms is tight enough to feel earned as "perfect" at 60 frames per second.
    // The tile-tap delay must stay shorter than the count-in minus the fill time (2 s - 1 s),
    // so a tile is armed before its first note's wait replaces the arming wait.
    c.game = GameConfig{
        .bpm = kSongBpm,
        .countInBars = 1,
        .tapWindowMs = 130.0f,
        .perfectTapWindowMs = 50.0f,
        .tapTargetOffsetMs = 0.0f,
        .musicOffsetMs = 0.0f,
        .minTapScore = 10,
        .maxTapScore = 50,
        .perfectTapScore = 100,
        .maxTapScoreMultiplier = 5,
        .prizeLevelInterval = 3,
        .enableTileTapDelay = 0.25f,
    };

    SongConfig velmora;
    velmora.name = "velmora";
    velmora.track = &audio.LoadClip(resources, "Audio/Songs/velmora.wav");
    for (const char* note : kNoteNames) {
        velmora.notes.push_back(
            &audio.LoadClip(resources, std::string("Audio/Notes/") + note + ".wav"));
    }
    // Notes are scheduled half a second ahead: far beyond any device buffer, and still inside
    // the last second of a tile's fill, when its colour is known.
    c.songs = SongsConfig{
        .songs = {velmora},
        .notePanWidth = 0.6f,
        .preScheduleDelay = 0.5f,
        .postScheduleDelay = 0.5f,
    };

    // Coral, teal, amber, violet; the last entry is never drawn.
    c.tile = TileConfig{.fillColors = {
                            Engine::Color{1.00f, 0.42f, 0.42f, 1.0f},
                            Engine::Color{0.20f, 0.80f, 0.75f, 1.0f},
                            Engine::Color{1.00f, 0.76f, 0.25f, 1.0f},
                            Engine::Color{0.62f, 0.48f, 1.00f, 1.0f},
                            Engine::Color{1.00f, 1.00f, 1.00f, 1.0f},
                        }};

    // The first world is everyone's from the start; the others are the prizes, in this order.
    // Their icons and sceneries are the scene's (BuildWorlds).
    c.worlds = WorldsConfig{.worlds = {
                                {"starfield", "Starfield", nullptr, nullptr, true, true},
                                {"embers", "Embers", nullptr, nullptr, true, true},
                                {"deep_sea", "Deep Sea", nullptr, nullptr, true, true},
                                {"fireworks", "Fireworks", nullptr, nullptr, true, true},
                            }};

    c.levelComplete = LevelCompleteConfig{
        .explodeTileInterval = 0.08f,
        .levelCompleteDuration = 2.5f,
        .gameOverDuration = 1.5f,
    };

    // The music's filter and the backdrop follow the temperature (the filter with its fourth
    // power): a level starts cool, good taps warm it up to the full sound at a long perfect
    // streak, a finished level is hot and a game over goes cold.
    c.temperature = TemperatureConfig{
        .initTemperature = 0.6f,
        .startLevelTemperature = 0.3f,
        .finishLevelTemperature = 1.0f,
        .gameOverTemperature = 0.0f,
        .minTapScoreTemperature = 0.35f,
        .maxTapScoreTemperature = 1.0f,
    };

    const float volumes[] = {0.9f, 0.8f, 0.8f, 0.7f, 0.7f};
    int i = 0;
    for (const char* name : kSfxNames) {
        c.sfx.sfxs.push_back(SfxData{
            &audio.LoadClip(resources, std::string("Audio/Sfx/") + name + ".wav"), volumes[i++]});
    }

    c.tutorial = TutorialConfig{.nTapsRequired = 4, .resetBeatTimeDelay = 1.0f};
    return c;
}

}  // namespace Brindlewood::Tessellon
