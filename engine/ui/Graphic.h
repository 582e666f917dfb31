#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/TweenTargets.h"

namespace Brindlewood::Engine {

struct DrawContext;

// Something drawn in an interface canvas: a rectangle of `size` canvas pixels times the
// object's world scale, centred on the object, in `color`. With raycastTarget it takes the
// touches that fall on it (and hides what is under it from them).
class Graphic : public Behaviour, public IColorTarget, public IAlphaTarget {
public:
    Color color() const { return _color; }
    void SetColor(Color color) override { _color = color; }
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The rectangle in canvas pixels.
    Rect canvasRect() const;

    // A button's pressed or disabled look, multiplied with the colour when drawn.
    Color stateTint() const { return _stateTint; }
    void SetStateTint(Color tint) { _stateTint = tint; }

    Color GetColor() const override { return _color; }
    float GetAlpha() const override { return _color.a; }
    SceneObject& TweenOwner() const override { return object(); }

    // Draws in canvas pixels; context.alpha holds the groups' alpha.
    virtual void DrawGraphic(const DrawContext& context) = 0;

protected:
    // The colour to draw with: colour × state tint × the groups' alpha.
    Color DrawColor(const DrawContext& context) const;

private:
    Color _color = Color::White();
    Color _stateTint = Color::White();
    Vector2 _size{100.0f, 100.0f};
    bool _raycastTarget = true;
};

}  // namespace Brindlewood::Engine
