#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/sequence/TweenTargets.h"

namespace Brindlewood::Engine {

// Settings for everything on and under its object: alpha (multiplied through nested groups),
// interactable (buttons inside take no clicks while off) and blocksRaycasts (while off,
// touches pass through everything inside as if it were not there). ignoreParentGroups stops
// the groups above from counting.
class CanvasGroup : public Behaviour, public IAlphaTarget {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) override {
        _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    float GetAlpha() const override { return _alpha; }
    SceneObject& TweenOwner() const override { return object(); }

    // The groups from the object up, combined. A disabled group does not count.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Brindlewood::Engine
