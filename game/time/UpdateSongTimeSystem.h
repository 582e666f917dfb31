#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Moves the song's loop bookkeeping on by one pass when the audio clock reaches the loop point
// (at most one pass per frame).
class UpdateSongTimeSystem final : public Engine::IExecuteSystem {
public:
    explicit UpdateSongTimeSystem(Contexts& contexts) : _game(contexts.game) {}
    void Execute() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon
