#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {
class Button;
class Image;
class Label;
class UIImage;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// One world in the world menu: its icon in an outline, white when it is the current world,
// tinted when owned, tinted darker with a lock when not owned yet; under it, when the button
// has a caption, the world's name (or what the menu says instead for a locked one).
class WorldButtonView final : public Engine::Behaviour {
public:
    struct Fields {
        Engine::Button* button = nullptr;
        Engine::UIImage* outline = nullptr;
        Engine::UIImage* icon = nullptr;
        Engine::UIImage* lockIcon = nullptr;
        Engine::Color lockedTint = Engine::Color::White();
        Engine::Color unlockedTint = Engine::Color::White();
        Engine::Label* caption = nullptr;  // optional
    };

    // Throws SceneError when a part is missing.
    explicit WorldButtonView(Fields fields);

    // Only an owned world that is not the current one can be tapped.
    void Init(const Engine::Image* icon, bool isUnlocked, bool isSelected,
              std::function<void()> onClick);
    Engine::Color GetTintColor(bool isUnlocked, bool isSelected) const;
    // The caption's text and colour; nothing without a caption.
    void SetCaption(const std::string& text, Engine::Color color);

    const Fields& fields() const { return _fields; }

private:
    Fields _fields;
};

}  // namespace Brindlewood::Tessellon
