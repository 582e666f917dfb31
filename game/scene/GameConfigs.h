#pragma once

#include "game/assembly/GameController.h"
#include "game/config/Configs.h"

namespace Brindlewood::Engine {
class AudioEngine;
class Resources;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The designers' records for the game as it ships: tempo and timing windows, scores, the song
// and its notes, tile colours, level-end timings, temperatures, sound effects, tutorial.
// The clips are loaded through the audio engine when the records are made.
struct GameConfigs {
    GameConfig game;
    WorldsConfig worlds;
    SongsConfig songs;
    TileConfig tile;
    LevelCompleteConfig levelComplete;
    TemperatureConfig temperature;
    SfxConfig sfx;
    TutorialConfig tutorial;

    // The start-up object's settings pointing at these records.
    GameController::Fields fields();
};

// The tempo of the song and of the beat grid.
inline constexpr int32_t kSongBpm = 120;

// The note samples of the song, by the names level files write.
inline constexpr const char* kNoteNames[] = {"C4", "D4", "E4", "G4", "A4", "C5",
                                             "D5", "E5", "G5", "A5", "C6", "tom_low"};

// The sound effects the game asks for by name.
inline constexpr const char* kSfxNames[] = {"finish_long", "fail", "explosion", "coin2", "scoring"};

GameConfigs MakeGameConfigs(Engine::AudioEngine& audio, const Engine::Resources& resources);

}  // namespace Brindlewood::Tessellon
