#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/sequence/RepeatingCalls.h"
#include "engine/sequence/Sequence.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

class TextExploder;

// The banner of a finished stage: the stage's number (tens and units) zooms in from nothing,
// then its text pieces burst one after another. Invisible (scale 0) until the first finish.
class StageClearView final : public Engine::Behaviour {
public:
    struct Fields {
        float startDelay = 0.0f;
        float zoomDuration = 0.0f;
        float explodeStartDelay = 0.0f;
        float explodeDelay = 0.0f;
        std::vector<TextExploder*> exploders;  // in bursting order
        Engine::Label* tensText = nullptr;
        Engine::Label* unitsText = nullptr;
    };

    // Throws SceneError when a text or an exploder is missing.
    explicit StageClearView(Fields fields, Contexts& contexts);

    void Show(int nStagesCleared);
    void ExplodeText();

    int explodeCount() const { return _explodeCount; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Sequence Zoom();
    void SetScale(float scale);

    float _startDelay;
    float _zoomDuration;
    float _explodeStartDelay;
    float _explodeDelay;
    std::vector<TextExploder*> _exploders;
    Engine::Label* _tensText;
    Engine::Label* _unitsText;
    int _explodeCount = 0;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    Engine::SequenceHandle _zoom;
    Engine::CallHandle _bursts;
};

}  // namespace Brindlewood::Tessellon
