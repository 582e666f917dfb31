/*
 * Keeps track of which world is shown and which worlds the player owns, from saved values through
 * play and back to storage. At start the saved names are loaded and repaired; later, commands
 * select or claim a world, and a finished level may offer a new one. These systems don't save or
 * build scenery themselves: they replace components in the game context, and the saving and
 * spawning systems react to that. The current world must be loaded before the owned worlds,
 * because the second step checks the first.
 */
#include "game/world/WorldSystems.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shared/IPulserView.h"
#include "game/shared/ITemperatureView.h"
#include "game/world/WorldsConstants.h"

namespace Brindlewood::Tessellon {

namespace {

const std::vector<WorldConfig>& Worlds(const GameContext& game) {
    return game.worldsConfig().value->worlds;
}

}  // namespace

void InitWorldSystem::Initialize() {
    const Engine::KeyValueStore& store = _store;
    if (store.HasKey(WorldsConstants::CurrentWorld)) {
        _game.ReplaceCurrentWorld(store.GetString(WorldsConstants::CurrentWorld));
    } else {
        // With nothing saved, the first configured world is used. The configuration must hold at
        // least one world, otherwise at() throws.
        _game.ReplaceCurrentWorld(Worlds(_game).at(0).name);
    }
}

void InitUnlockedWorldsSystem::Initialize() {
    _game.ReplaceUnlockedWorlds(ReadSavedWorldNames());
    // The current world must be one the player owns and the game knows; the repaired name is
    // what the first frame saves.
    if (!_game.hasCurrentWorld()) {
        return;
    }
    const std::string current = _game.currentWorld().name;
    const std::set<std::string>& owned = _game.unlockedWorlds().worldNames;
    const auto& worlds = Worlds(_game);
    const bool configured = std::any_of(worlds.begin(), worlds.end(),
                                        [&](const WorldConfig& w) { return w.name == current; });
    if (configured && owned.contains(current)) {
        return;
    }
    // The search takes the first owned world in configuration order. It finds one because
    // ReadSavedWorldNames puts the first configured world in every set it returns, so the iterator
    // can be read without an end check.
    const auto fallback = std::find_if(
        worlds.begin(), worlds.end(), [&](const WorldConfig& w) { return owned.contains(w.name); });
    Engine::Log::Error(fmt::format(
        "Saved value \"{}\" names \"{}\", {}; the current world is "
        "now \"{}\"",
        WorldsConstants::CurrentWorld, current,
        configured ? "a world the player does not own" : "a world the game does not have",
        fallback->name));
    _game.ReplaceCurrentWorld(fallback->name);
}

// Builds the owned set so that it contains the first world in every outcome: nothing saved,
// unreadable text, or a list that lacks it. Bad entries are dropped one by one, while text that
// can't be parsed or has no list gives the first world alone.
std::set<std::string> InitUnlockedWorldsSystem::ReadSavedWorldNames() const {
    const Engine::KeyValueStore& store = _store;
    const std::string& first = Worlds(_game).at(0).name;
    if (!store.HasKey(WorldsConstants::UnlockedWorlds)) {
        return {first};
    }
    const std::string saved = store.GetString(WorldsConstants::UnlockedWorlds);
    // A damaged save must not lose the player the game: the first world is always owned, and
    // names this version does not know are kept (a newer one may have written them).
    std::set<std::string> names;
    int notNames = 0;
    try {
        const nlohmann::json json = nlohmann::json::parse(saved);
        // A missing key throws here, and the handler below treats it like text that is not JSON.
        const nlohmann::json& list = json.at("worldNames");
        if (!list.is_array()) {
            throw std::invalid_argument("\"worldNames\" is not a list");
        }
        for (const nlohmann::json& name : list) {
            if (name.is_string()) {
                names.insert(name.get<std::string>());
            } else {
                ++notNames;
            }
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(fmt::format("Saved value \"{}\" is not a list of world names ({}): {}",
                                       WorldsConstants::UnlockedWorlds, error.what(), saved));
        return {first};
    }
    // The second part of insert's result is true only if the name was not there yet, so one call
    // both adds the first world and tells whether the save lacked it.
    const bool firstMissing = names.insert(first).second;
    if (notNames > 0 || firstMissing) {
        // The message joins up to two repairs. A list with one number and without the first world
        // gives "dropped 1 entries that are not names; added the first world ...", and the
        // semicolon appears only when both apply.
        std::string what = notNames > 0
                               ? fmt::format("dropped {} entries that are not names", notNames)
                               : std::string();
        if (firstMissing) {
            what += fmt::format("{}added the first world \"{}\", which is always owned",
                                what.empty() ? "" : "; ", first);
        }
        Engine::Log::Error(
            fmt::format("Saved value \"{}\" {}: {}", WorldsConstants::UnlockedWorlds, saved, what));
    }
    return names;
}

UnlockNewWorldSystem::UnlockNewWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()), _game(contexts.game) {}

// Picks a world the player does not own, only at levels that are multiples of the interval. On
// false the output name is left untouched. The interval is tested first, which also keeps the
// remainder from dividing by zero.
bool UnlockNewWorldSystem::TryGetNextWorldName(std::string& worldName, int finishedLevel,
                                               int prizeInterval) const {
    if (prizeInterval < 1 || finishedLevel % prizeInterval != 0) {
        return false;
    }
    const std::vector<WorldConfig>& worlds = Worlds(_game);
    const std::set<std::string>& owned = _game.unlockedWorlds().worldNames;
    const int count = static_cast<int>(worlds.size());
    // Each prize level has its own starting place in the list: with an interval of 5, level 5
    // starts at index 0 and level 10 at index 1.
    const int start = finishedLevel / prizeInterval - 1;
    auto scan = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (!owned.contains(worlds[static_cast<size_t>(i)].name)) {
                worldName = worlds[static_cast<size_t>(i)].name;
                return true;
            }
        }
        return false;
    };
    // The search runs from the start to the end of the list, then wraps to the worlds before it.
    // With 4 worlds, level 50 at interval 5 starts at 9, so the first scan is empty and the second
    // covers all 4. The max and min keep both scans within the list, also for level 0, where the
    // start is -1.
    return scan(std::max(start, 0), count) || scan(0, std::min(start, count));
}

void UnlockNewWorldSystem::Execute(std::vector<GameEntity*>&) {
    const int level = _game.currentLevel().number;
    std::string worldName;
    if (TryGetNextWorldName(worldName, level, _game.gameConfig().value->prizeLevelInterval)) {
        // This only offers the world; it becomes owned when a claim command is handled.
        _game.ReplaceUnlockedNewWorld(worldName);
    } else if (level % std::max(_game.gameConfig().value->prizeLevelInterval, 1) == 0) {
        // Reached at a prize level when every configured world is already owned. The max in the
        // condition avoids a remainder by zero.
        Engine::Log::Error(fmt::format("{0} couldn't find valid world for finishing level: {1}",
                                       "UnlockNewWorldSystem", level));
    }
}

SelectWorldSystem::SelectWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::SelectWorld()), _contexts(contexts) {}

void SelectWorldSystem::Execute(std::vector<CommandEntity*>& entities) {
    // Only the first command of a batch is followed, and the others are destroyed with it. The
    // name is copied because it goes to both the game state and the signal.
    const std::string name = entities.front()->selectWorld().worldName;
    _contexts.game.ReplaceCurrentWorld(name);
    _contexts.signal.CreateEntity()->AddSelectWorld(name);
    Engine::DestroyEntities(entities);
}

ClaimUnlockedWorldSystem::ClaimUnlockedWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::ClaimUnlockedWorld()),
      _game(contexts.game) {}

void ClaimUnlockedWorldSystem::Execute(std::vector<CommandEntity*>& entities) {
    const std::string name = entities.front()->claimUnlockedWorld().worldName;
    // The set is copied, extended and put back whole, since replacing the component is what makes
    // the saving system react. Claiming a world already owned leaves the set the same.
    std::set<std::string> owned = _game.unlockedWorlds().worldNames;
    owned.insert(name);
    _game.ReplaceUnlockedWorlds(std::move(owned));
    // Ownership is recorded first, so the current world is never one the player does not own, not
    // even between these two steps.
    _game.ReplaceCurrentWorld(name);
    Engine::DestroyEntities(entities);
}

SaveCurrentWorldSystem::SaveCurrentWorldSystem(Contexts& contexts, Engine::KeyValueStore& store)
    : ReactiveSystem(contexts.game, GameMatcher::CurrentWorld()), _store(store) {}

void SaveCurrentWorldSystem::Execute(std::vector<GameEntity*>& entities) {
    Engine::KeyValueStore& store = _store;
    // Loading a world at start also replaces the component, so the first value saved may be the
    // one just read or repaired.
    store.SetString(WorldsConstants::CurrentWorld, entities.front()->currentWorld().name);
    store.Save();
}

SaveUnlockedWorldsSystem::SaveUnlockedWorldsSystem(Contexts& contexts, Engine::KeyValueStore& store)
    : ReactiveSystem(contexts.game, GameMatcher::UnlockedWorlds()), _store(store) {}

void SaveUnlockedWorldsSystem::Execute(std::vector<GameEntity*>& entities) {
    nlohmann::json names = nlohmann::json::array();
    for (const std::string& name : entities.front()->unlockedWorlds().worldNames) {
        names.push_back(name);
    }
    // The text has the form {"worldNames":["A","B"]}, and ReadSavedWorldNames looks up that same
    // key, so the two must change together. Names come out sorted, as the set holds them.
    const nlohmann::json saved = {{"worldNames", names}};
    Engine::KeyValueStore& store = _store;
    store.SetString(WorldsConstants::UnlockedWorlds, saved.dump());
    store.Save();
}

SpawnWorldSystem::SpawnWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::CurrentWorld()),
      _game(contexts.game),
      _worldViews(contexts.game.GetGroup(GameMatcher::WorldView())) {}

// On success the pointer refers to an element inside the configuration's own list, so it is valid
// only while that list is unchanged. On false it is not written.
bool SpawnWorldSystem::TryGetWorldConfig(const std::string& name,
                                         const WorldConfig*& worldConfig) const {
    for (const WorldConfig& world : Worlds(_game)) {
        if (world.name == name) {
            worldConfig = &world;
            return true;
        }
    }
    return false;
}

void SpawnWorldSystem::DestroyCurrentWorld() {
    // Destroying an entity takes it out of the group, so the loop walks a copy.
    _worldViews.GetEntities(_buffer);
    for (GameEntity* entity : _buffer) {
        Engine::SceneObject* scenery = entity->worldView().value;
        if (scenery != nullptr) {
            // The link between scenery and entity is undone before either is destroyed. An entity
            // without scenery is still removed.
            scenery->Unlink();
            scenery->Destroy();
        }
        entity->Destroy();
    }
}

void SpawnWorldSystem::SpawnParticles(const WorldConfig& worldConfig) {
    Engine::SceneObject* prefab = worldConfig.particlesPrefab;
    if (prefab == nullptr) {
        throw std::runtime_error("World \"" + worldConfig.name + "\" has no scenery template");
    }
    Engine::SceneObject& scenery = prefab->scene().Instantiate(*prefab, nullptr);
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    scenery.SetActive(true);
    GameEntity* entity = _game.CreateEntity();
    scenery.Link(entity);
    entity->AddWorldView(&scenery);
    // A pulser is added only if the world's settings allow it and the scenery has such a
    // behaviour; if the behaviour is absent, the world simply does not pulse. Temperature below
    // follows the same rule.
    if (worldConfig.isPulseSupported) {
        if (auto* pulser = scenery.GetBehaviour<IPulserView>()) {
            entity->AddPulser(pulser);
        }
    }
    if (worldConfig.isTemperatureSupported) {
        if (auto* view = scenery.GetBehaviour<ITemperatureView>()) {
            entity->AddTemperatureView(view);
        }
    }
}

void SpawnWorldSystem::Execute(std::vector<GameEntity*>& entities) {
    const std::string& name = entities.front()->currentWorld().name;
    const WorldConfig* world = nullptr;
    // The lookup comes before anything is destroyed, so an unknown name leaves the present scenery
    // standing.
    if (!TryGetWorldConfig(name, world)) {
        Engine::Log::Error("WorldConfig not found: " + name);
        return;
    }
    // The old world goes first, so the group of world views holds just the new one afterwards.
    DestroyCurrentWorld();
    SpawnParticles(*world);
}

}  // namespace Brindlewood::Tessellon
