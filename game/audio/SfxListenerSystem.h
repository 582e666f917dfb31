#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The sounds of a level's end: "finish_long" when it is finished; "fail" and then "explosion"
// at game over. Each is a PlaySfx command, played later in the same frame.
class SfxListenerSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    static constexpr const char* LevelFinishedSfx = "finish_long";
    static constexpr const char* GameOverSfx = "fail";
    static constexpr const char* GameOverExplosionSfx = "explosion";

    explicit SfxListenerSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity*) override { return true; }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void Request(const char* name);

    CommandContext& _command;
};

}  // namespace Brindlewood::Tessellon
