#pragma once

#include "engine/render/InterfaceLayer.h"
#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {

// The root of an interface layer. Everything under its object is laid out and drawn in
// canvas pixels of the 1080 × 1920 logical canvas (origin top left, y down): a child's
// position is its centre in canvas pixels. Keep the canvas's own object at the origin with
// scale 1. Canvases are drawn over the world, in the order of their sorting order, and
// everything in one canvas in hierarchy order (parents before children, siblings in order;
// on one object, behaviours in the order they were added), so later objects cover earlier
// ones and take touches first. Graphics and drawables (sprites, particles) under a canvas
// are drawn with the alpha of the groups around them; a subtree whose groups give alpha 0
// is skipped. A canvas below another canvas is a layer of its own.
class Canvas : public Behaviour, public InterfaceLayer {
public:
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Whether the object lies in an interface layer (on or under a canvas).
    static bool IsUnderCanvas(const SceneObject& object);

    int layerSortingOrder() const override { return _sortingOrder; }
    SceneObject& layerObject() const override { return object(); }
    void DrawLayer(const DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawObject(const SceneObject& object, const DrawContext& context, float alpha);

    int _sortingOrder = 0;
};

}  // namespace Brindlewood::Engine
