/*
 * Plays the reveal of a newly won world as one tween sequence and reports the player's answer as
 * an action entity carrying the world's name. Visibility follows the entity's ViewEnabled:
 * enabling the object resets the animated parts, PlayAnimation fills in the world and runs the
 * sequence, and disabling the object kills it. Sounds go out as command entities. The sequence
 * only raises alpha and scale to their end values, so the menu has to be enabled, and thereby
 * reset, before PlayAnimation.
 */
#include "game/menu/UnlockedNewWorldMenuView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"

namespace Brindlewood::Tessellon {

UnlockedNewWorldMenuView::UnlockedNewWorldMenuView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.worldUnlockedLabel == nullptr || _fields.claimButton == nullptr ||
        _fields.claimButtonGroup == nullptr || _fields.worldIcon == nullptr ||
        _fields.worldButton == nullptr || _fields.worldNameLabel == nullptr ||
        _fields.skipButton == nullptr || _fields.skipButtonGroup == nullptr ||
        _fields.chestIcon == nullptr || _fields.explodeChestParticlesPrefab == nullptr) {
        throw Engine::SceneError(
            "UnlockedNewWorldMenuView: a label, button, icon or the chest's "
            "particles are missing");
    }
}

void UnlockedNewWorldMenuView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddUnlockedNewWorldView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    object().Link(_entity);
    object().SetActive(false);
}

void UnlockedNewWorldMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    // Only a real change reaches SetActive; repeating the current value leaves a running reveal
    // alone.
    if (object().activeSelf() != isEnabled) {
        object().SetActive(isEnabled);
    }
}

void UnlockedNewWorldMenuView::OnEnable() {
    // Every reveal starts from nothing: the fades and the zoom run from 0.
    _fields.worldUnlockedLabel->SetAlpha(0.0f);
    _fields.worldNameLabel->SetAlpha(0.0f);
    _fields.claimButtonGroup->SetAlpha(0.0f);
    _fields.skipButtonGroup->SetAlpha(0.0f);
    _fields.worldButton->object().SetLocalScale({0.0f, 0.0f, 0.0f});
    // ExplodeChest switches the chest off, so without this a second reveal would have none to
    // shake.
    _fields.chestIcon->object().SetActive(true);
}

void UnlockedNewWorldMenuView::OnDisable() {
    // Hidden by a claim or a skip before the reveal is over: none of it may play on (its drum
    // roll and coin would sound in the next level's count-in).
    _reveal.Kill();
}

void UnlockedNewWorldMenuView::PlayAnimation(const WorldButtonData& data) {
    _fields.worldIcon->SetImage(data.Icon());
    _fields.worldNameLabel->SetText(data.DisplayName());
    // The listeners run after this call has returned, when data may be gone, so they capture a
    // copy of the name.
    const std::string name = data.Name();
    for (Engine::Button* button : {_fields.claimButton, _fields.worldButton}) {
        // Each call adds its listeners anew. Without the removal, a tap during a second reveal
        // would also claim the first reveal's world.
        button->RemoveAllListeners();
        button->AddListener([this, name] { OnClickClaim(name); });
    }
    _fields.skipButton->RemoveAllListeners();
    _fields.skipButton->AddListener([this, name] { OnClickSkip(name); });

    Engine::TweenRunner& tweens = scene().tweens();
    // An earlier sequence that is still running would animate the same parts alongside the new
    // one.
    _reveal.Kill();
    const float interval = _fields.fadeElementsInterval;
    const float fade = _fields.fadeElementsDuration;
    _reveal = tweens.NewSequence(object());
    // Appended steps run one after another. With the default durations the shake ends at 1.0 s and
    // the zoom at 1.4 s; the title fades in from 1.6 to 1.9, the name from 2.1 to 2.4, Claim from
    // 2.6 to 2.9 and Skip from 3.1 to 3.4.
    _reveal
        .Append(tweens.ShakePosition(_fields.chestIcon->object(), _fields.chestShakeDuration, 10.0f,
                                     20, 90.0f, false, false))
        .AppendCallback([this] { ExplodeChest(); })
        .AppendCallback([this] { PlayDrumRollSfx(); })
        .Append(tweens.Scale(_fields.worldButton->object(), {1.0f, 1.0f, 1.0f},
                             _fields.zoomWorldDuration))
        .AppendInterval(interval)
        .AppendCallback([this] { PlaySuccessSfx(); })
        .Append(tweens.Alpha(*_fields.worldUnlockedLabel, 1.0f, fade))
        .AppendInterval(interval)
        .Append(tweens.Alpha(*_fields.worldNameLabel, 1.0f, fade))
        .AppendInterval(interval)
        .Append(tweens.Alpha(*_fields.claimButtonGroup, 1.0f, fade))
        .AppendInterval(interval)
        .Append(tweens.Alpha(*_fields.skipButtonGroup, 1.0f, fade));
}

void UnlockedNewWorldMenuView::ExplodeChest() {
    Engine::SceneObject& chest = _fields.chestIcon->object();
    // The burst takes the chest's position but hangs under the menu's object, so switching off the
    // chest below does not hide it.
    Engine::SceneObject& burst =
        scene().Instantiate(*_fields.explodeChestParticlesPrefab, chest.position(), &object());
    burst.SetActive(true);
    if (auto* particles = burst.GetBehaviour<Engine::ParticleSystem>()) {
        particles->Play();
    }
    chest.SetActive(false);
    Engine::SceneObject* done = &burst;
    Invoke([done] { done->Destroy(); }, _fields.explodeParticlesDuration);
}

void UnlockedNewWorldMenuView::OnClickClaim(const std::string& worldName) {
    _contexts.action.CreateEntity()->AddClickClaimUnlockedWorld(worldName);
}

void UnlockedNewWorldMenuView::OnClickSkip(const std::string& worldName) {
    _contexts.action.CreateEntity()->AddClickSkipUnlockedWorld(worldName);
}

void UnlockedNewWorldMenuView::PlayDrumRollSfx() {
    PlaySfx("scoring");
}

void UnlockedNewWorldMenuView::PlaySuccessSfx() {
    PlaySfx("coin2");
}

void UnlockedNewWorldMenuView::PlaySfx(const char* name) {
    _contexts.command.CreateEntity()->AddPlaySfx(name);
}

}  // namespace Brindlewood::Tessellon
