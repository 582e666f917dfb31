#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/time/JudgedMoment.h"

namespace Brindlewood::Tessellon {

// Judges each tapped tile. The tap is only known to lie within the current frame, so the timing
// error is the smallest one that frame allows; inside the tap window it is a TapSuccess with the
// signed error, otherwise (or on a tile without a target) a TapFailed.
class ProcessTileTapSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ProcessTileTapSystem(Contexts& contexts);

    // start..end is the frame; target the moment. Positive when late, negative when early.
    static float GetBestDelta(float start, float end, float target) {
        return BestTapDelta(start, end, target);
    }

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTileView() && entity->isTouchDownHit();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void ProcessEntity(GameEntity* entity);
    void OnSuccess(GameEntity* entity, float deltaSeconds);
    void OnFail(GameEntity* entity);

    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon
