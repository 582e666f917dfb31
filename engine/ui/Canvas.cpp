/*
 * Draws a canvas by walking its object tree depth first, each object before its children.
 * DrawLayer starts the walk with the alpha of the groups above the canvas, and DrawObject
 * multiplies in the groups it meets on the way down. While enabled, the canvas is registered both
 * as a Canvas and as an InterfaceLayer.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Brindlewood::Engine {

void Canvas::OnEnable() {
    scene().Registry<Canvas>().Add(this);
    scene().Registry<InterfaceLayer>().Add(this);
}

void Canvas::OnDisable() {
    scene().Registry<Canvas>().Remove(this);
    scene().Registry<InterfaceLayer>().Remove(this);
}

bool Canvas::IsUnderCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->GetBehaviour<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

void Canvas::DrawLayer(const DrawContext& context) {
    const SceneObject* parent = object().parent();
    DrawObject(object(), context, parent != nullptr ? CanvasGroup::AlphaAt(*parent) : 1.0f);
}

void Canvas::DrawObject(const SceneObject& o, const DrawContext& context, float alpha) {
    if (!o.activeInHierarchy()) {
        return;
    }
    float own = 1.0f;
    bool ignoreParents = false;
    for (const auto& b : o.behaviours()) {
        // The walk's own root is exempt because it holds this canvas. A disabled nested canvas
        // still ends the walk here.
        if (&o != &object() && dynamic_cast<const Canvas*>(b.get()) != nullptr &&
            !b->isDestroyed()) {
            return;  // a nested canvas draws its own subtree
        }
        if (auto* group = dynamic_cast<const CanvasGroup*>(b.get());
            group != nullptr && group->enabled() && !group->isDestroyed()) {
            own *= group->alpha();
            ignoreParents = ignoreParents || group->ignoreParentGroups();
        }
    }
    // With 0.5 from above and a group of 0.5 here, 0.25 is passed on; if that group ignores its
    // parents, 0.5 is.
    alpha = ignoreParents ? own : alpha * own;
    if (alpha <= 0.0f) {
        return;
    }
    const DrawContext here{context.renderer, context.viewport, nullptr, alpha};
    for (const auto& b : o.behaviours()) {
        if (!b->isActiveAndEnabled()) {
            continue;
        }
        // Graphic is tested first, so a behaviour that is also a Drawable is drawn once.
        if (auto* graphic = dynamic_cast<Graphic*>(b.get())) {
            graphic->DrawGraphic(here);
        } else if (auto* drawable = dynamic_cast<Drawable*>(b.get())) {
            drawable->Draw(here);
        }
    }
    for (const SceneObject* child : o.children()) {
        DrawObject(*child, context, alpha);
    }
}

}  // namespace Brindlewood::Engine
