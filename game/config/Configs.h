#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {
class AudioClip;
class Image;
class SceneObject;
}  // namespace Brindlewood::Engine

// The designers' records. They are filled in game/scene/ and handed to the Game context once,
// at start-up. Apart from SfxData::volume no field has a value of its own: every record is
// written out in full where it is filled.
namespace Brindlewood::Tessellon {

struct SongConfig {
    std::string name;
    Engine::AudioClip* track;
    std::vector<Engine::AudioClip*> notes;
};

struct WorldConfig {
    std::string name;
    std::string displayName;
    const Engine::Image* icon;
    Engine::SceneObject* particlesPrefab;
    bool isTemperatureSupported;
    bool isPulseSupported;
};

struct SfxData {
    Engine::AudioClip* audioClip = nullptr;
    float volume = 1.0f;
};

struct GameConfig {
    int32_t bpm;
    int32_t countInBars;
    float tapWindowMs;
    float perfectTapWindowMs;
    float tapTargetOffsetMs;
    float musicOffsetMs;
    int32_t minTapScore;
    int32_t maxTapScore;
    int32_t perfectTapScore;
    int32_t maxTapScoreMultiplier;
    int32_t prizeLevelInterval;
    float enableTileTapDelay;
};

struct LevelCompleteConfig {
    float explodeTileInterval;
    float levelCompleteDuration;
    float gameOverDuration;
};

struct SongsConfig {
    std::vector<SongConfig> songs;
    float notePanWidth;
    float preScheduleDelay;
    float postScheduleDelay;
};

struct TileConfig {
    std::vector<Engine::Color> fillColors;
};

struct TemperatureConfig {
    float initTemperature;
    float startLevelTemperature;
    float finishLevelTemperature;
    float gameOverTemperature;
    float minTapScoreTemperature;
    float maxTapScoreTemperature;
};

struct WorldsConfig {
    std::vector<WorldConfig> worlds;
};

struct SfxConfig {
    std::vector<SfxData> sfxs;
};

struct TutorialConfig {
    int32_t nTapsRequired;
    float resetBeatTimeDelay;
};

}  // namespace Brindlewood::Tessellon
