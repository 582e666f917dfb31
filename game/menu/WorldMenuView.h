#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"
#include "game/types/WorldButtonData.h"

namespace Brindlewood::Engine {
class Button;
class Label;
class SceneObject;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The worlds a page at a time, the current world's name above them, arrows to page and a
// close button. A tap on an owned world makes it current; the menu stays open and redraws.
class WorldMenuView final : public Engine::Behaviour,
                            public IViewEnabledListener,
                            public IAnyCurrentWorldListener,
                            public IWorldMenuDataListener {
public:
    struct Fields {
        Engine::SceneObject* worldButtonContainer = nullptr;
        int buttonsPerPage = 3;
        Engine::Label* currentWorldLabel = nullptr;
        Engine::Button* leftButton = nullptr;
        Engine::Button* rightButton = nullptr;
        Engine::Button* closeButton = nullptr;
        // Carries a WorldButtonView; laid out in a row, buttonSpacing apart.
        Engine::SceneObject* buttonPrefab = nullptr;
        float buttonSpacing = 300.0f;
        // Captions under the buttons (for a template with one): an owned world's name, the
        // next prize's name (the first world in the list not owned yet) and, for the worlds
        // after it, `lockedCaption`.
        std::string lockedCaption;
        Engine::Color nameColor = Engine::Color::White();
        Engine::Color nextPrizeColor = Engine::Color::White();
        Engine::Color lockedColor = Engine::Color::White();
    };

    // Throws SceneError when a part is missing or a page holds no button.
    explicit WorldMenuView(Fields fields, Contexts& contexts);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    void OnAnyCurrentWorld(GameEntity* entity, const std::string& name) override;
    void OnWorldMenuData(GameEntity* entity, const std::vector<WorldButtonData>& buttons) override;

    void ShowPreviousPage();
    void ShowNextPage();
    void UpdateButtons();
    void UpdateCurrentWorldLabel();

    int selectedPageIndex() const { return _selectedPageIndex; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    std::vector<WorldButtonData> _buttonData;
    std::string _currentWorldName;
    int _selectedPageIndex = 0;
};

}  // namespace Brindlewood::Tessellon
