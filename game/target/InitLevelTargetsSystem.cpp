/*
 * Turns the loaded level's target list into waiting entities that carry a target, a colour and the
 * UnscheduledTarget flag. Start and target times are both reduced to total sixteenths, which serve
 * as the cut-off test and as the key for sharing colours. The colour map lasts for one run, and
 * the component pools are topped up once the entities exist.
 */
#include "game/target/InitLevelTargetsSystem.h"

#include <unordered_map>

#include "engine/core/Random.h"
#include "game/config/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

InitLevelTargetsSystem::InitLevelTargetsSystem(Contexts& contexts, Engine::Random& random)
    : ReactiveSystem(contexts.signal, SignalMatcher::LevelLoaded()),
      _game(contexts.game),
      _random(random) {}

void InitLevelTargetsSystem::Execute(std::vector<SignalEntity*>&) {
    BeatTime start(1, 1, 1);
    if (_game.hasResumingLevel()) {
        start = _game.resumingLevel().resumeTime;
        // Consumed here, so a later load without a new resume request starts at bar 1.
        _game.RemoveResumingLevel();
    }
    const auto& colors = _game.tileConfig().value->fillColors;
    // The upper bound of the draw is exclusive: with 5 colours this is 4, and indexes 0 to 3 can
    // come up.
    const int32_t drawable = static_cast<int32_t>(colors.size()) - 1;
    std::unordered_map<int32_t, Engine::Color> colorBySixteenth;
    const int32_t first = BeatUtils::GetTotalSixteenths(start);
    for (const Target& target : _game.currentLevelEntity()->level().value.Targets()) {
        const int32_t key = BeatUtils::GetTotalSixteenths(target.Time());
        if (key < first) {
            continue;
        }
        auto it = colorBySixteenth.find(key);
        if (it == colorBySixteenth.end()) {
            int index = _random.Range(0, drawable);
            it = colorBySixteenth.emplace(key, colors.at(static_cast<size_t>(index))).first;
        }
        GameEntity* e = _game.CreateEntity();
        e->AddTarget(target);
        e->AddTargetColor(it->second);
        e->isUnscheduledTarget(true);
    }
    // A tile takes its target while the waiting one still holds its own, so the level's
    // targets can leave the pools one short: a few ready keeps the first notes from allocating.
    TopUpPool<TargetComponent>(GameComponentsLookup::Target);
    TopUpPool<TargetColorComponent>(GameComponentsLookup::TargetColor);
}

template <class T>
void InitLevelTargetsSystem::TopUpPool(int index) {
    // With 1 component held, 3 more are requested; with 4 or more, none.
    constexpr size_t kSpare = 4;
    const size_t held = _game.GetComponentPool(index).size();
    if (held < kSpare) {
        _game.PrewarmComponentPool<T>(index, static_cast<int>(kSpare - held));
    }
}

}  // namespace Brindlewood::Tessellon
