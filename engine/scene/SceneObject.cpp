/*
 * Keeps an object's place in the hierarchy and works out its world values on demand. Position and
 * scale are stored only in local form, so a world read walks up the parents, and moving a parent
 * needs no update below it. Activity is cached instead, so a change of flag or parent must refresh
 * the subtree before the scene's ReconcileTree runs. The scene edits the parent and child lists;
 * the methods here check the request first.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <string>

#include "engine/ecs/EntityLink.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"

namespace Brindlewood::Engine {

namespace {

// A zero scale has no inverse. Giving 0 instead of infinity or NaN puts the point on the parent's
// origin along that axis.
float SafeDivide(float value, float by) {
    return by != 0.0f ? value / by : 0.0f;
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name, uint64_t serial)
    : _scene(&scene), _name(std::move(name)), _serial(serial) {}

// Defined here, where EntityLink is a complete type, because the unique_ptr holding it needs that
// to delete it.
SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (_destroyed || active == _activeSelf) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
    _scene->ReconcileTree(*this);
}

// Works from the top down: each call reads the parent's cached flag, which must already be right.
// A template object is inactive even as a root, and so is everything below it.
void SceneObject::RefreshActiveInHierarchy() {
    bool parentActive = _parent != nullptr ? _parent->_activeInHierarchy : !_templateObject;
    _activeInHierarchy = parentActive && _activeSelf && !_templateObject;
    for (SceneObject* c : _children) {
        c->RefreshActiveInHierarchy();
    }
}

Vector3 SceneObject::position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    return _parent->TransformPoint(_localPosition);
}

void SceneObject::SetPosition(Vector3 worldPosition) {
    _localPosition =
        _parent != nullptr ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Vector3 SceneObject::lossyScale() const {
    if (_parent == nullptr) {
        return _localScale;
    }
    Vector3 p = _parent->lossyScale();
    return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

// With origin 10 and scale 2, local 3 gives 10 + 2 × 3 = 16; InverseTransformPoint turns 16 back
// into (16 - 10) / 2 = 3.
Vector3 SceneObject::TransformPoint(Vector3 localPoint) const {
    Vector3 origin = position();
    Vector3 scale = lossyScale();
    return {origin.x + scale.x * localPoint.x, origin.y + scale.y * localPoint.y,
            origin.z + scale.z * localPoint.z};
}

Vector3 SceneObject::InverseTransformPoint(Vector3 worldPoint) const {
    Vector3 origin = position();
    Vector3 scale = lossyScale();
    return {SafeDivide(worldPoint.x - origin.x, scale.x),
            SafeDivide(worldPoint.y - origin.y, scale.y),
            SafeDivide(worldPoint.z - origin.z, scale.z)};
}

// The checks come before the first change, so a refused parent leaves the hierarchy as it was.
void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == _parent || _destroyed) {
        return;
    }
    if (parent != nullptr) {
        if (parent == this || parent->IsChildOf(*this)) {
            throw SceneError("Cannot put \"" + _name + "\" under \"" + parent->_name +
                             "\": an object cannot be its own parent or the child of its child.");
        }
        if (parent->_destroyed) {
            throw SceneError("Cannot put \"" + _name + "\" under \"" + parent->_name +
                             "\": that object was destroyed.");
        }
        if (&parent->scene() != _scene) {
            throw SceneError("Cannot put \"" + _name + "\" under \"" + parent->_name +
                             "\": it belongs to another scene.");
        }
    }
    // Read while the old parent still applies; after the move the same calls would answer for the
    // new one.
    Vector3 worldPosition = position();
    Vector3 worldScale = lossyScale();
    _scene->DetachFromParent(*this);
    _scene->AttachToParent(*this, parent, -1);
    if (keepWorldPosition) {
        SetPosition(worldPosition);
        if (_parent != nullptr) {
            Vector3 p = _parent->lossyScale();
            // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
            _localScale = {SafeDivide(worldScale.x, p.x), SafeDivide(worldScale.y, p.y),
                           SafeDivide(worldScale.z, p.z)};
        } else {
            _localScale = worldScale;
        }
    }
    RefreshActiveInHierarchy();
    _scene->ReconcileTree(*this);
}

// Takes the first match at each level and never goes back: with two children named A, "A/B" fails
// if only the second has a B. An empty path gives nullptr, and "A/" finds the same object as "A".
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : current->_children) {
            if (c->_name == name) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

int SceneObject::siblingIndex() const {
    const auto& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (_destroyed || _templateObject) {
        return;
    }
    SceneObject* parent = _parent;
    _scene->DetachFromParent(*this);
    _scene->AttachToParent(*this, parent, index);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p != nullptr; p = p->_parent) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

Behaviour& SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    if (_destroyed) {
        throw SceneError("Cannot add a behaviour to \"" + _name + "\": the object was destroyed.");
    }
    Behaviour& b = *behaviour;
    b._object = this;
    _behaviours.push_back(std::move(behaviour));
    // By now the behaviour knows its object and is in the list, so code run from here can already
    // find it on the object.
    _scene->OnBehaviourAttached(b);
    return b;
}

// The link is made on first use and kept by Unlink, so GetEntityLink stays non-null from then on.
void SceneObject::Link(Entity* entity) {
    if (!_link) {
        _link = std::make_unique<EntityLink>();
    }
    _link->Link(entity);
}

void SceneObject::Unlink() {
    if (!_link) {
        EntityLink().Unlink();  // never linked: the link's own error
        return;
    }
    _link->Unlink();
}

void SceneObject::Destroy() {
    _scene->DestroyObject(*this);
}

}  // namespace Brindlewood::Engine
