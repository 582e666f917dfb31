#pragma once

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/TweenTargets.h"

namespace Brindlewood::Engine {

class Image;

// A picture in the world: `size` world units (1 × 1 unless set) times the object's world
// scale, centred on the object, tinted by `color` (alpha included). Nothing is drawn without
// an image.
class SpriteRenderer : public Behaviour, public Drawable, public IColorTarget, public IAlphaTarget {
public:
    const Image* image() const { return _image; }
    void SetImage(const Image* image) { _image = image; }
    Color color() const { return _color; }
    void SetColor(Color color) override { _color = color; }
    float alpha() const { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    int sortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    Color GetColor() const override { return _color; }
    float GetAlpha() const override { return _color.a; }
    SceneObject& TweenOwner() const override { return object(); }
    SceneObject& drawableObject() const override { return object(); }
    void Draw(const DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const Image* _image = nullptr;
    Color _color = Color::White();
    Vector2 _size{1.0f, 1.0f};
    int _sortingOrder = 0;
};

}  // namespace Brindlewood::Engine
