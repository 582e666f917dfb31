/*
 * Keeps the sprite in its scene's Drawable registry while it is enabled, and draws its image as
 * one tinted rectangle.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

void SpriteRenderer::OnEnable() {
    scene().Registry<Drawable>().Add(this);
}

void SpriteRenderer::OnDisable() {
    scene().Registry<Drawable>().Remove(this);
}

void SpriteRenderer::Draw(const DrawContext& context) {
    if (_image == nullptr) {
        return;
    }
    Vector3 scale = object().lossyScale();
    Rect target = context.ToTarget(object().position(), {_size.x * scale.x, _size.y * scale.y});
    // The context's alpha multiplies the sprite's own: 0.5 in a context of 0.5 draws at 0.25.
    context.renderer.DrawImage(*_image, target, _color.WithAlpha(_color.a * context.alpha));
}

}  // namespace Brindlewood::Engine
