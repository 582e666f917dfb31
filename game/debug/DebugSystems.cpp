/*
 * Implements the developer tools: key shortcuts, an automatic tap and the on-screen message log.
 * The Space key only creates a request entity; the multi-tap system reacts to it, compares each
 * target's judged moment with the frame clock and marks the matching tiles as touched. Debug
 * messages take a separate path through the meta context, where the log system hands them to the
 * debug views and the cleanup system destroys them.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/config/Configs.h"
#include "game/debug/CleanupDebugSystem.h"
#include "game/debug/DebugLogSystem.h"
#include "game/debug/DebugMultiTapSystem.h"
#include "game/debug/DebugShortcutsSystem.h"
#include "game/debug/DebugView.h"
#include "game/time/JudgedMoment.h"

namespace Brindlewood::Tessellon {

void DebugShortcutsSystem::Execute() {
    const Engine::Input& input = _input;
    if (input.GetKeyUp(Engine::Key::S)) {
        _game.isLevelFinished(true);
    }
    if (input.GetKeyUp(Engine::Key::D)) {
        // Written at once: erased progress must not come back with the next start.
        Engine::KeyValueStore& store = _store;
        store.DeleteAll();
        store.Save();
        Engine::Log::Info("DebugShortcutsSystem: all saved progress erased");
    }
    if (input.GetKeyDown(Engine::Key::Space)) {
        _game.CreateEntity()->isDebugMultiTap(true);
    }
}

DebugMultiTapSystem::DebugMultiTapSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::DebugMultiTap()),
      _game(contexts.game),
      _targetTiles(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::Target()}))) {}

void DebugMultiTapSystem::Execute(std::vector<GameEntity*>& entities) {
    // The requests carry no data, so they can go first; several in one run still cause a single
    // pass over the tiles.
    Engine::DestroyEntities(entities);
    const GameConfig& config = *_game.gameConfig().value;
    const double now = _game.realTime().time;
    // The setting is in milliseconds and the clock in seconds: 250 becomes 0.25.
    const float window = config.tapWindowMs / 1000.0f;
    _targetTiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        const double moment = JudgedMoment(_game, tile->target().value);
        // The difference is taken in double and only then narrowed, so a large clock value costs
        // no precision. The window reaches both ways and excludes its edge: at 0.25, a target 0.2
        // early or late is marked, one exactly 0.25 away is not.
        if (std::fabs(static_cast<float>(moment - now)) < window) {
            tile->isTouchDownHit(true);
        }
    }
}

DebugLogSystem::DebugLogSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta, MetaMatcher::DebugMessage()),
      _views(contexts.meta.GetGroup(MetaMatcher::DebugView())) {}

void DebugLogSystem::Execute(std::vector<MetaEntity*>& entities) {
    // The views are read once for the whole batch; with no view in the group the messages are
    // shown nowhere.
    _views.GetEntities(_buffer);
    for (MetaEntity* message : entities) {
        for (MetaEntity* view : _buffer) {
            view->debugView().value->Log(message->debugMessage().message);
        }
    }
}

CleanupDebugSystem::CleanupDebugSystem(Contexts& contexts)
    : _messages(contexts.meta.GetGroup(MetaMatcher::DebugMessage())) {}

void CleanupDebugSystem::Cleanup() {
    _messages.GetEntities(_buffer);
    for (MetaEntity* e : _buffer) {
        e->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon
