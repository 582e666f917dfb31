#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/FlipBook.h"

namespace Brindlewood::Engine {
class SpriteRenderer;
}

namespace Brindlewood::Tessellon {

// The burst on a cell after a hit (and when its tile explodes at the end of a level): a short
// flip-book in the hit's colour. Firing again restarts it from its first frame. Stepped in the
// view's own per-frame step: a tap allocates nothing.
class TapSuccessEffectView final : public Engine::Behaviour {
public:
    // The designers' settings of the "TapSuccessEffect" template.
    struct Fields {
        // Entry 0 is the resting frame.
        std::vector<Engine::SpriteRenderer*> sprites;
        float frameDuration = 0.0f;
    };

    // Throws SceneError when a frame sprite is missing.
    explicit TapSuccessEffectView(Fields fields);

    // onFinish (may be empty) runs once the animation is back at rest; a restart or hiding the
    // effect drops it.
    void Fire(Engine::Color color, std::function<void()> onFinish = {});
    // Shows only frame `index` (an index outside hides them all).
    void SetFrame(int index);

    bool isPlaying() const { return _book.playing(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Finish();

    std::vector<Engine::SpriteRenderer*> _sprites;
    float _frameDuration;
    Engine::FlipBook _book;
    std::function<void()> _onFinish;
};

}  // namespace Brindlewood::Tessellon
