#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A failed tap or a game over silences the notes: every voice of the notes view stops,
// including notes scheduled for later. ScheduledNote components expire with their waits.
class CancelNotesSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit CancelNotesSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasGameOver() || entity->isTapFailed();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _notesViews;
};

}  // namespace Brindlewood::Tessellon
