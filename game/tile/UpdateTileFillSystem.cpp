#include "game/tile/UpdateTileFillSystem.h"

#include <algorithm>
#include <cmath>

#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

UpdateTileFillSystem::UpdateTileFillSystem(Contexts& contexts)
    : _game(contexts.game),
      _tiles(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::TileFill(), GameMatcher::Target(), GameMatcher::TargetColor()}))) {}

int32_t UpdateTileFillSystem::FillIndex(int32_t sixteenthsAway) {
    auto steps = static_cast<int32_t>(std::ceil(static_cast<float>(sixteenthsAway) / 2.0f));
    return std::min(5, std::max(0, 5 - steps));
}

void UpdateTileFillSystem::Execute() {
    const int32_t now = BeatUtils::GetTotalSixteenths(_game.beatTime().value);
    // Replacing TileFill and adding TileFillColor leave this group's membership unchanged, so
    // the tiles are walked by their components.
    _tiles.Each<TargetComponent, TileFillComponent>([now](GameEntity* tile,
                                                          const TargetComponent& target,
                                                          const TileFillComponent& fill) {
        // Any two positions may be 2^32 sixteenths apart; beyond a bar either way the fill is
        // the same, so the distance is clamped there.
        const int64_t apart =
            static_cast<int64_t>(BeatUtils::GetTotalSixteenths(target.value.Time())) - now;
        const auto away = static_cast<int32_t>(std::clamp<int64_t>(apart, -16, 16));
        int32_t index = FillIndex(away);
        if (index != fill.index) {
            tile->ReplaceTileFill(index);
        }
        if (index == 1 && !tile->hasTileFillColor()) {
            tile->AddTileFillColor(tile->targetColor().color);
        }
    });
}

}  // namespace Brindlewood::Tessellon
