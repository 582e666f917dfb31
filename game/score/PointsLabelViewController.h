#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"
#include "game/shared/IPointsLabelView.h"
#include "game/types/PointsLabelType.h"

namespace Brindlewood::Tessellon {

class PointsLabelView;

// A slot on screen for one kind of label, with a fixed set of floating texts: a new label
// takes the first text that is not showing one; with all of them busy it is dropped.
class PointsLabelViewController final : public Engine::Behaviour, public IPointsLabelView {
public:
    PointsLabelViewController(std::vector<PointsLabelView*> views, PointsLabelType type,
                              Contexts& contexts);

    void Fire(const std::string& text, Engine::Color color) override;

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    std::vector<PointsLabelView*> _views;
    PointsLabelType _type;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon
