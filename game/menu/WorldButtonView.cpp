/*
 * Dresses one world button from two flags, unlocked and selected: they decide the tint, the lock
 * and whether it can be tapped, while the tap's effect comes from the caller. Init can be called
 * again on the same button, as it sets each of these afresh.
 */
#include "game/menu/WorldButtonView.h"

#include <utility>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"

namespace Brindlewood::Tessellon {

WorldButtonView::WorldButtonView(Fields fields) : _fields(fields) {
    if (_fields.button == nullptr || _fields.outline == nullptr || _fields.icon == nullptr ||
        _fields.lockIcon == nullptr) {
        throw Engine::SceneError("WorldButtonView: the button, outline, icon or lock is missing");
    }
}

void WorldButtonView::Init(const Engine::Image* icon, bool isUnlocked, bool isSelected,
                           std::function<void()> onClick) {
    _fields.icon->SetImage(icon);
    _fields.button->SetInteractable(isUnlocked && !isSelected);
    const Engine::Color tint = GetTintColor(isUnlocked, isSelected);
    _fields.outline->SetColor(tint);
    _fields.icon->SetColor(tint);
    _fields.lockIcon->object().SetActive(!isUnlocked);
    // Dropping the old listeners keeps a repeated Init from running an earlier callback too.
    _fields.button->RemoveAllListeners();
    _fields.button->AddListener(std::move(onClick));
}

void WorldButtonView::SetCaption(const std::string& text, Engine::Color color) {
    if (_fields.caption != nullptr) {
        _fields.caption->SetText(text);
        _fields.caption->SetColor(color);
    }
}

Engine::Color WorldButtonView::GetTintColor(bool isUnlocked, bool isSelected) const {
    // Selection is tested first, so the current world is white even if it is locked.
    if (isSelected) {
        return Engine::Color::White();
    }
    return isUnlocked ? _fields.unlockedTint : _fields.lockedTint;
}

}  // namespace Brindlewood::Tessellon
