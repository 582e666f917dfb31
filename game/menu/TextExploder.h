#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/sequence/Sequence.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

// One piece of the stage-clear banner's text that bursts: it grows to `maxScale` while it
// fades out over `duration`. Works on the label of its own object.
class TextExploder final : public Engine::Behaviour {
public:
    struct Fields {
        float maxScale = 1.0f;
        float duration = 0.0f;
    };

    explicit TextExploder(Fields fields) : _maxScale(fields.maxScale), _duration(fields.duration) {}

    // Back to full size and opaque, with its outline.
    void Reset();
    void Explode();

    Engine::Label* text() const { return _text; }

protected:
    void Awake() override;

private:
    Engine::Sequence Burst();
    void SetScale(float scale);

    float _maxScale;
    float _duration;
    Engine::Label* _text = nullptr;
    Engine::SequenceHandle _burst;
};

}  // namespace Brindlewood::Tessellon
