/*
 * Turns a scene into one finished frame: Draw measures the target, fits the canvas into it,
 * clears, and then draws the world camera by camera with the interface layers on top. Cameras,
 * sorted entries and layers pass through member vectors that are refilled as the frame proceeds,
 * so a drawable must not call Draw again on the same object. The drawing runs through Guarded,
 * which turns an ordinary exception into a log line and lets the frame continue, while a
 * FatalError leaves Draw at once.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <exception>

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Drawable.h"
#include "engine/render/InterfaceLayer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CanvasViewport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

namespace {

// A stable sort for the few cameras and layers of a scene that, unlike std::stable_sort,
// takes no memory.
template <class T, class Less>
void SortInPlace(std::vector<T>& items, Less less) {
    // Insertion sort: an item moves left only past items that are strictly greater, so equals keep
    // their order.
    for (size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) {
            items[j] = items[j - 1];
        }
        items[j] = item;
    }
}

}  // namespace

template <class F>
void SceneRenderer::Guarded(const char* what, F&& draw) {
    try {
        draw();
    } catch (const FatalError&) {
        // This handler has to come first: handlers are tried in order, and the general one below
        // could otherwise take the error for a broken drawable.
        throw;
    } catch (const std::exception& e) {
        // A broken drawable fails every frame: say it once, not sixty times a second.
        std::string message = std::string("Drawing ") + what + " failed: " + e.what();
        if (message != _lastError) {
            Log::Error(message);
            _lastError = std::move(message);
        }
    }
}

void SceneRenderer::Draw(Scene& scene, Renderer& renderer) {
    // The size must be current before it is read, because the choice of clear colour below depends
    // on how the canvas fits the target.
    renderer.UpdateSize();
    const float width = static_cast<float>(renderer.width());
    const float height = static_cast<float>(renderer.height());
    const CanvasViewport viewport = CanvasViewport::Fit(width, height);
    const Rect canvas = viewport.targetRect();

    _cameras = scene.Registry<Camera>().items();
    SortInPlace(_cameras, [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Where the canvas covers the whole target there are no bars: the first camera's
    // background is the clear colour, and the target is filled once, not twice.
    const bool noBars = canvas.x <= 0.0f && canvas.y <= 0.0f && canvas.x + canvas.width >= width &&
                        canvas.y + canvas.height >= height;
    if (noBars && !_cameras.empty()) {
        renderer.BeginFrame(_cameras.front()->backgroundColor().WithAlpha(1.0f));
    } else {
        renderer.BeginFrame(barColor);
        if (!_cameras.empty()) {
            renderer.FillRect(canvas, _cameras.front()->backgroundColor().WithAlpha(1.0f));
        }
    }
    renderer.SetClip(&canvas);

    const auto& drawables = scene.Registry<Drawable>().items();
    for (Camera* camera : _cameras) {
        _entries.clear();
        for (Drawable* d : drawables) {
            SceneObject& o = d->drawableObject();
            // What lies inside an interface layer is left to the layer pass below; taken here too,
            // it could be drawn twice.
            if (!camera->Sees(o.layer()) || InterfaceLayer::Around(o) != nullptr) {
                continue;
            }
            _entries.push_back({d, d->sortingOrder(), o.position().z, o.serial()});
        }
        std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            if (a.order != b.order) {
                return a.order < b.order;
            }
            // With equal sorting order, z 5 is drawn before z 2 and so ends up behind it. The
            // serial then settles ties, because std::sort does not keep the order of equals.
            if (a.z != b.z) {
                return a.z > b.z;
            }
            return a.serial < b.serial;
        });
        const DrawContext context{renderer, viewport, camera, 1.0f};
        for (const Entry& e : _entries) {
            Guarded(e.drawable->drawableObject().name().c_str(),
                    [&] { e.drawable->Draw(context); });
        }
    }

    _layers = scene.Registry<InterfaceLayer>().items();
    SortInPlace(_layers, [](const InterfaceLayer* a, const InterfaceLayer* b) {
        return a->layerSortingOrder() < b->layerSortingOrder();
    });
    const DrawContext context{renderer, viewport, nullptr, 1.0f};
    for (InterfaceLayer* layer : _layers) {
        Guarded(layer->layerObject().name().c_str(), [&] { layer->DrawLayer(context); });
    }

    renderer.SetClip(nullptr);
    renderer.EndFrame();
}

}  // namespace Brindlewood::Engine
