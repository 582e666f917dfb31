#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "engine/storage/KeyValueStore.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

// The worlds: which one is current, which ones the player owns, the prize a finished level
// earns, and the scenery of the current world.
namespace Brindlewood::Tessellon {

// Restores the current world, or starts with the first configured one.
class InitWorldSystem final : public Engine::IInitializeSystem {
public:
    InitWorldSystem(Contexts& contexts, const Engine::KeyValueStore& store)
        : _game(contexts.game), _store(store) {}
    void Initialize() override;

private:
    GameContext& _game;
    const Engine::KeyValueStore& _store;
};

// Restores the owned worlds, or starts with the first configured one. A saved value that is
// not the expected JSON is logged and replaced by that default; the first world is always
// owned, and names the game does not know are kept. A current world that is not owned or not
// configured falls back to the first owned configured one, with one log line.
class InitUnlockedWorldsSystem final : public Engine::IInitializeSystem {
public:
    InitUnlockedWorldsSystem(Contexts& contexts, const Engine::KeyValueStore& store)
        : _game(contexts.game), _store(store) {}
    void Initialize() override;
    std::set<std::string> ReadSavedWorldNames() const;

private:
    GameContext& _game;
    const Engine::KeyValueStore& _store;
};

// Every prizeLevelInterval-th finished level offers the first world not owned yet, looking
// from the prize's own place in the list onwards, then from the start.
class UnlockNewWorldSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UnlockNewWorldSystem(Contexts& contexts);
    bool TryGetNextWorldName(std::string& worldName, int finishedLevel, int prizeInterval) const;

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

// Makes the chosen world current and announces the choice.
class SelectWorldSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit SelectWorldSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->hasSelectWorld(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
};

// The claimed prize joins the owned worlds and becomes current.
class ClaimUnlockedWorldSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit ClaimUnlockedWorldSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->hasClaimUnlockedWorld(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    GameContext& _game;
};

class SaveCurrentWorldSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    SaveCurrentWorldSystem(Contexts& contexts, Engine::KeyValueStore& store);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasCurrentWorld(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Engine::KeyValueStore& _store;
};

class SaveUnlockedWorldsSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    SaveUnlockedWorldsSystem(Contexts& contexts, Engine::KeyValueStore& store);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasUnlockedWorlds(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Engine::KeyValueStore& _store;
};

// Replaces the scenery with the current world's: at most one world's scenery exists.
class SpawnWorldSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit SpawnWorldSystem(Contexts& contexts);
    bool TryGetWorldConfig(const std::string& name, const WorldConfig*& worldConfig) const;
    void DestroyCurrentWorld();
    void SpawnParticles(const WorldConfig& worldConfig);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasCurrentWorld(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _worldViews;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon
