#pragma once

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class SceneObject;

// Something whose alpha a tween can animate (a sprite, an interface graphic, a group).
// Its tweens belong to TweenOwner() and die with it.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual SceneObject& TweenOwner() const = 0;
};

// Something whose colour (alpha included) a tween can animate.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
    virtual SceneObject& TweenOwner() const = 0;
};

}  // namespace Brindlewood::Engine
