/*
 * Declares a reactive system over game entities that hands Execute only those still flagged as
 * level-finished, and holds a reference to the game context, which must outlive it.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A finished level sets the level-finished temperature.
class UpdateTemperatureLevelFinishedSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateTemperatureLevelFinishedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon
