#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/FlipBook.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SpriteRenderer;
}

namespace Brindlewood::Tessellon {

// The picture of one tile: its fill steps in the target's colour, a fading flash on a hit and a
// short blinking animation with a tinted outline on a miss. Shown and hidden with its entity's
// ViewEnabled. Flashes and failures overlap freely (a few of each at once); hiding the tile stops
// them and puts the tile back to rest, so it never comes back with half a flash on it. They are
// stepped in the view's own per-frame step: a tap allocates nothing.
class TileView final : public Engine::Behaviour,
                       public ITileFillListener,
                       public ITileFillRemovedListener,
                       public ITileFillColorListener,
                       public IViewEnabledListener {
public:
    // The designers' settings of the "Tile" template.
    struct Fields {
        Engine::SpriteRenderer* outlineSprite = nullptr;
        // Entry i is shown at fill step i, entry 0 being the empty tile; at least two.
        std::vector<Engine::SpriteRenderer*> fillSprites;
        Engine::SpriteRenderer* successSprite = nullptr;
        // Frames of the failure animation; entry 0 is the resting frame.
        std::vector<Engine::SpriteRenderer*> failSprites;
        float successDuration = 0.0f;
        // Spread over the frames as failDuration / (fill steps - 1) each.
        float failDuration = 0.0f;
        Engine::Color failColor;
    };

    // Throws SceneError for settings the tile cannot work with (a missing sprite, fewer than two
    // fill steps).
    explicit TileView(Fields fields);

    // Shows only entry `index` (an index outside hides them all).
    void SetFill(int index);
    void SetFail(int index);
    // Every fill step wears the colour.
    void SetFillColor(Engine::Color color);
    void ShowSuccess(Engine::Color color);
    void ShowFail();

    void OnTileFill(GameEntity* entity, int32_t index) override;
    void OnTileFillRemoved(GameEntity* entity) override;
    void OnTileFillColor(GameEntity* entity, Engine::Color color) override;
    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;

    Engine::Color outlineColor() const { return _outlineColor; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // One success flash: its alpha falls from 1 to 0 over the success duration.
    struct Flash {
        bool active = false;
        float elapsed = 0.0f;
        int64_t startFrame = 0;
    };
    // More than this many at once on one tile cannot be tapped; a new one replaces the oldest.
    static constexpr size_t kOverlap = 4;

    void StepFlash(Flash& flash, float deltaTime, int64_t frame);
    void StepFailure(Engine::FlipBook& failure, float deltaTime, int64_t frame);
    void SetOutlineTint(Engine::Color color);

    Engine::SpriteRenderer* _outlineSprite;
    std::vector<Engine::SpriteRenderer*> _fillSprites;
    Engine::SpriteRenderer* _successSprite;
    std::vector<Engine::SpriteRenderer*> _failSprites;
    float _successDuration;
    float _failDuration;
    Engine::Color _failColor;
    Engine::Color _outlineColor;

    std::array<Flash, kOverlap> _flashes;
    std::array<Engine::FlipBook, kOverlap> _failures;
    size_t _nextFlash = 0;
    size_t _nextFailure = 0;
};

}  // namespace Brindlewood::Tessellon
