/*
 * Builds a row of breadcrumbs ending in a prize and moves a single filled marker along it. Init
 * creates the row and has to run before progress can be seen. IncrementProgress starts the step at
 * once in an active row, or leaves a flag for OnEnable to start it later. SetActiveBreadcrumb
 * cancels both and sets the marker directly.
 */
#include "game/menu/PrizeProgressView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/BreadcrumbView.h"

namespace Brindlewood::Tessellon {

PrizeProgressView::PrizeProgressView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.container == nullptr || _fields.breadcrumbPrefab == nullptr ||
        _fields.prizePrefab == nullptr) {
        throw Engine::SceneError("PrizeProgressView: the container or a template is missing");
    }
}

void PrizeProgressView::Awake() {
    _contexts.game.CreateEntity()->AddPrizeProgressView(this);
}

void PrizeProgressView::Init(int nBreadcrumbs) {
    Engine::SceneObject& container = *_fields.container;
    // Centres the breadcrumbs and the prize as one row. Four breadcrumbs at a spacing of 110 start
    // at -220, and the prize in slot 4 lands at 220.
    const float left = -0.5f * static_cast<float>(nBreadcrumbs) * _fields.spacing;
    auto place = [&](Engine::SceneObject& item, int slot) {
        item.SetActive(true);
        item.SetLocalPosition({left + static_cast<float>(slot) * _fields.spacing, 0.0f, 0.0f});
    };
    for (int i = 0; i < nBreadcrumbs; ++i) {
        Engine::SceneObject& item = scene().Instantiate(*_fields.breadcrumbPrefab, &container);
        place(item, i);
        auto* breadcrumb = item.GetBehaviour<BreadcrumbView>();
        if (breadcrumb == nullptr) {
            throw Engine::SceneError("PrizeProgressView: the breadcrumb has no BreadcrumbView");
        }
        breadcrumb->SetFilled(false);
        _breadcrumbs.push_back(breadcrumb);
    }
    place(scene().Instantiate(*_fields.prizePrefab, &container), nBreadcrumbs);
}

void PrizeProgressView::IncrementProgress(int newIndex) {
    // An index of 3 shows breadcrumb 2 first, then 3 after the delay. An index of 0 starts from
    // -1, which fills none.
    _startIndex = newIndex - 1;
    _endIndex = newIndex;
    if (object().activeInHierarchy()) {
        StopSequence(_progress);
        _progress = StartSequence(ShowProgress());
    } else {
        _startAnimationOnEnable = true;
    }
}

void PrizeProgressView::OnEnable() {
    if (_startAnimationOnEnable) {
        StopSequence(_progress);
        _progress = StartSequence(ShowProgress());
    }
}

Engine::Sequence PrizeProgressView::ShowProgress() {
    Fill(_startIndex);
    co_await Engine::WaitForSeconds(_fields.showProgressDelay);
    Fill(_endIndex);
    PlayBreadcrumbAnimation(_endIndex);
    // Cleared at the end, not at the start: if the row is hidden during the delay, the flag is
    // still set and the next OnEnable plays the step from its beginning.
    _startAnimationOnEnable = false;
}

void PrizeProgressView::SetActiveBreadcrumb(int index) {
    // A menu hidden mid-animation (Play tapped early) left it waiting to replay.
    _startAnimationOnEnable = false;
    StopSequence(_progress);
    Fill(index);
}

void PrizeProgressView::Fill(int index) {
    for (size_t i = 0; i < _breadcrumbs.size(); ++i) {
        // Writing every breadcrumb, not just the new one, keeps at most one filled.
        _breadcrumbs[i]->SetFilled(static_cast<int>(i) == index);
    }
}

void PrizeProgressView::PlayBreadcrumbAnimation(int index) {
    // The prize is not in the list, so its slot number, like -1, plays nothing.
    if (index >= 0 && index < static_cast<int>(_breadcrumbs.size())) {
        _breadcrumbs[static_cast<size_t>(index)]->PlayAnimation();
    }
}

}  // namespace Brindlewood::Tessellon
