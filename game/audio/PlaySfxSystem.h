#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Plays each requested sound effect on the effects view, centred, at its configured volume.
// A name that matches no configured clip logs "AudioClip not found: <name>". Every request is
// consumed.
class PlaySfxSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit PlaySfxSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->hasPlaySfx(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _sfxViews;
};

}  // namespace Brindlewood::Tessellon
