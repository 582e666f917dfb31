#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/sequence/Sequence.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

class BreadcrumbView;

// The row of breadcrumbs in the next-level menu that counts the levels towards the next
// world, ending in the prize. After a level the marker steps from one breadcrumb to the next.
class PrizeProgressView final : public Engine::Behaviour {
public:
    struct Fields {
        Engine::SceneObject* container = nullptr;
        Engine::SceneObject* breadcrumbPrefab = nullptr;  // carries a BreadcrumbView
        Engine::SceneObject* prizePrefab = nullptr;
        float showProgressDelay = 0.5f;
        float spacing = 110.0f;  // between the centres of neighbours in the row
    };

    // Throws SceneError when a part is missing.
    explicit PrizeProgressView(Fields fields, Contexts& contexts);

    void Init(int nBreadcrumbs);
    void IncrementProgress(int newIndex);
    // Fills that breadcrumb only; an index outside the row fills none. It ends any progress
    // animation, running or waiting for the row to show, so that one cannot change it later.
    void SetActiveBreadcrumb(int index);
    void PlayBreadcrumbAnimation(int index);

    const std::vector<BreadcrumbView*>& breadcrumbs() const { return _breadcrumbs; }
    bool startAnimationOnEnable() const { return _startAnimationOnEnable; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Sequence ShowProgress();
    void Fill(int index);

    Fields _fields;
    Contexts& _contexts;
    std::vector<BreadcrumbView*> _breadcrumbs;
    int _startIndex = 0;
    int _endIndex = 0;
    bool _startAnimationOnEnable = false;
    Engine::SequenceHandle _progress;
};

}  // namespace Brindlewood::Tessellon
