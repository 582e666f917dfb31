/*
 * Combines the groups on an object and its ancestors through one shared upward walk that hands
 * each counting group to a visitor. The alpha query multiplies along the whole walk, while the two
 * flag queries end it at the first group that says no. With no group on the way the answers are 1,
 * true and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

namespace {

// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        bool stop = false;
        for (const auto& b : o->behaviours()) {
            auto* group = dynamic_cast<const CanvasGroup*>(b.get());
            if (group == nullptr || !group->enabled() || group->isDestroyed()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // The stop waits until the whole object is visited, so a second group on the same
            // object still counts: alphas 0.5 and 0.5 give 0.25.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        interactable = g.interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace Brindlewood::Engine
