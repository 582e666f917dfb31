#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Shows the tapping hand once per tutorial target, at the moment the tap is due.
class PlayTapTutorialSystem final : public Engine::IExecuteSystem {
public:
    explicit PlayTapTutorialSystem(Contexts& contexts);

    void Execute() override;

private:
    void PlayTutorial();

    GameContext& _game;
    GameGroup _targets;
    GameGroup _views;
    std::vector<GameEntity*> _buffer;
    std::vector<GameEntity*> _viewBuffer;
};

}  // namespace Brindlewood::Tessellon
