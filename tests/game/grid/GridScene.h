#pragma once

#include <stdexcept>
#include <string>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ecs/Feature.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/EventSystems.h"
#include "game/grid/InitGridSystem.h"
#include "game/scene/GridTemplates.h"
#include "game/tile/CleanupTileSystem.h"
#include "game/tile/PlayTapSuccessEffectSystem.h"
#include "game/tile/RenderTapFailedSystem.h"
#include "game/tile/RenderTapSuccessSystem.h"
#include "game/tile/RenderTargetExpiredSystem.h"
#include "game/tile/TapSuccessEffectView.h"
#include "game/tile/TileView.h"

// The game's grid in a headless scene: the shipped templates, a camera showing 10.8 × 19.2 units,
// the grid laid out by InitGridSystem and the listener systems that carry changes to the views.
// Each Frame() runs the systems the test added, then the listeners, then the engine's steps
// (sequences), as a frame of the game does.
namespace GridTest {

using namespace TestSupport;

class GridScene : public GameFixture {
public:
    explicit GridScene(const InitGridSystem::Settings& settings = kGridSettings) {
        services.random.Seed(7);
        RegisterGridTemplates(scene);
        scene.Load([&] {
            camera = &scene.CreateObject("Main Camera").AddBehaviour<Engine::Camera>();
            camera->SetOrthographicSize(9.6f);
            camera->SetBackgroundColor({0.05f, 0.05f, 0.08f, 1.0f});
        });
        loop.SetGameStep([this] {
            systems.Execute();
            events.Execute();
            systems.Cleanup();
        });
        InitGridSystem(contexts, settings, camera).Initialize();
    }

    // The render systems of a tile's verdicts, in their pipeline order, with the end-of-frame
    // removal of the verdicts.
    void AddTileRenderSystems() {
        systems.Add<RenderTapSuccessSystem>(contexts);
        systems.Add<RenderTapFailedSystem>(contexts);
        systems.Add<RenderTargetExpiredSystem>(contexts);
        systems.Add<PlayTapSuccessEffectSystem>(contexts);
        systems.Add<CleanupTileSystem>(contexts);
    }
    // The grid and its tiles as a level shows them (the views hear of it in the next frame).
    void ShowGrid() {
        Grid()->ReplaceViewEnabled(true);
        for (GameEntity* e : contexts.game.GetGroup(GameMatcher::TileView()).GetEntities()) {
            e->ReplaceViewEnabled(true);
        }
    }

    void Frame(float delta = 1.0f / 60.0f) { loop.RunFrame(delta); }
    // Frames of `delta` until `seconds` have passed.
    void RunFor(float seconds, float delta = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += delta) {
            Frame(delta);
        }
    }

    GameEntity* Tile(int x, int y) { return At(GameMatcher::TileView(), x, y); }
    GameEntity* Effect(int x, int y) { return At(GameMatcher::TapSuccessEffectView(), x, y); }
    GameEntity* Grid() { return contexts.game.GetGroup(GameMatcher::GridView()).GetSingleEntity(); }
    static Engine::SceneObject& ObjectOf(GameEntity* entity);
    // A sprite of a cell's object by its child's name ("Fill 3", "Fail 0", "Outline", "Glow").
    static Engine::SpriteRenderer& Sprite(GameEntity* entity, const std::string& name);
    static bool Drawn(const Engine::SpriteRenderer& sprite) {
        return sprite.isActiveAndEnabled() && sprite.image() != nullptr;
    }

    // Everything the entity framework keeps is released before the contexts go: the scene
    // (its links retain entities) is a member of this class, the contexts of the base.
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    Engine::Camera* camera = nullptr;
    Engine::Feature systems;
    GameEventSystems events{contexts};

private:
    GameEntity* At(const Engine::Matcher& view, int x, int y) {
        for (GameEntity* e :
             contexts.game.GetGroup(GameMatcher::AllOf({view, GameMatcher::GridPosition()}))
                 .GetEntities()) {
            if (e->gridPosition().x == x && e->gridPosition().y == y) {
                return e;
            }
        }
        return nullptr;
    }
};

inline Engine::SceneObject& GridScene::ObjectOf(GameEntity* entity) {
    if (entity->hasTileView()) {
        return entity->tileView().value->object();
    }
    return entity->tapSuccessEffectView().value->object();
}

inline Engine::SpriteRenderer& GridScene::Sprite(GameEntity* entity, const std::string& name) {
    Engine::SceneObject* child = ObjectOf(entity).FindChild(name);
    if (child == nullptr || child->GetBehaviour<Engine::SpriteRenderer>() == nullptr) {
        throw std::runtime_error("no sprite " + name);
    }
    return *child->GetBehaviour<Engine::SpriteRenderer>();
}

}  // namespace GridTest
