#pragma once

#include "engine/ecs/Systems.h"
#include "engine/resources/Resources.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reads the level manifest and every level it names into LoadedLevels, once, at start-up.
// All or nothing: a manifest or level that does not load throws LevelLoadError naming the
// resource, the line and the field, and no level can be played.
class InitLevelsSystem final : public Engine::IInitializeSystem {
public:
    static constexpr const char* ManifestPath = "level_manifest";
    static constexpr const char* LevelFolder = "LevelFiles/";

    InitLevelsSystem(Contexts& contexts, const Engine::Resources& resources)
        : _game(contexts.game), _resources(resources) {}
    void Initialize() override;

private:
    GameContext& _game;
    const Engine::Resources& _resources;
};

}  // namespace Brindlewood::Tessellon
