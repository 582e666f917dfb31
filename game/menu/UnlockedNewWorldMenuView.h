#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/sequence/Tween.h"
#include "game/entities/Contexts.h"
#include "game/types/WorldButtonData.h"

namespace Brindlewood::Engine {
class Button;
class CanvasGroup;
class Label;
class SceneObject;
class UIImage;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The prize reveal: a chest shakes and bursts, the new world's icon zooms in, then its title,
// its name and the Claim and Skip buttons fade in one after the other.
class UnlockedNewWorldMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        Engine::Label* worldUnlockedLabel = nullptr;
        Engine::Button* claimButton = nullptr;
        Engine::CanvasGroup* claimButtonGroup = nullptr;
        Engine::UIImage* worldIcon = nullptr;
        Engine::Button* worldButton = nullptr;
        Engine::Label* worldNameLabel = nullptr;
        Engine::Button* skipButton = nullptr;
        Engine::CanvasGroup* skipButtonGroup = nullptr;
        Engine::UIImage* chestIcon = nullptr;
        Engine::SceneObject* explodeChestParticlesPrefab = nullptr;
        float chestShakeDuration = 1.0f;
        float explodeParticlesDuration = 2.0f;
        float zoomWorldDuration = 0.4f;
        float fadeElementsInterval = 0.2f;
        float fadeElementsDuration = 0.3f;
    };

    // Throws SceneError when a part is missing.
    explicit UnlockedNewWorldMenuView(Fields fields, Contexts& contexts);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    void PlayAnimation(const WorldButtonData& data);
    void ExplodeChest();
    void OnClickClaim(const std::string& worldName);
    void OnClickSkip(const std::string& worldName);
    void PlayDrumRollSfx();
    void PlaySuccessSfx();

    const Fields& fields() const { return _fields; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySfx(const char* name);

    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    Engine::TweenSequence _reveal;
};

}  // namespace Brindlewood::Tessellon
