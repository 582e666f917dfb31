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

// Something whose place and size a tween can animate: a scene object, with its position in the
// world and its position and scale relative to its parent. Its tweens belong to TweenOwner().
// Never deleted through this interface.
class ITransformTarget {
public:
    virtual Vector3 localPosition() const = 0;
    virtual void SetLocalPosition(Vector3 position) = 0;
    virtual Vector3 localScale() const = 0;
    virtual void SetLocalScale(Vector3 scale) = 0;
    virtual Vector3 position() const = 0;
    virtual void SetPosition(Vector3 worldPosition) = 0;
    virtual SceneObject& TweenOwner() = 0;

protected:
    ~ITransformTarget() = default;
};

}  // namespace Brindlewood::Engine
