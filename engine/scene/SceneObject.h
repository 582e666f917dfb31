#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/TweenTargets.h"

namespace Brindlewood::Engine {

class Entity;
class EntityLink;
class Scene;

// An object of the scene: a name, activation, a position and scale relative to its parent
// (no rotation: the game is flat), children, behaviours and a link to an entity.
//
// Objects are made by their Scene (CreateObject, Instantiate) and live until Destroy. Destroy
// takes effect at once (the hooks run, the object leaves its parent, is no longer found, hit
// or drawn); its memory is given back at the end of the frame, so code that still holds the
// pointer during that frame does not crash.
//
// World space: position() = parent's position + parent's world scale × localPosition, and
// lossyScale() = parent's world scale × localScale, component by component. For the objects
// under an interface canvas the same rules hold in canvas pixels (origin top left, y down).
class SceneObject final : public ITransformTarget {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& scene() const { return *_scene; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The template this object was instantiated from ("" when it was not).
    const std::string& templateName() const { return _templateName; }

    // Activation. An object is active in the hierarchy when it and all its parents are active.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Transform.
    Vector3 localPosition() const override { return _localPosition; }
    void SetLocalPosition(Vector3 position) override { _localPosition = position; }
    Vector3 localScale() const override { return _localScale; }
    void SetLocalScale(Vector3 scale) override { _localScale = scale; }
    Vector3 position() const override;
    void SetPosition(Vector3 worldPosition) override;
    Vector3 lossyScale() const;
    // Moves the object by `delta` in world units.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Tweens of its place and size belong to the object itself.
    SceneObject& TweenOwner() override { return *this; }

    // Hierarchy.
    SceneObject* parent() const { return _parent; }
    // nullptr makes it a root object. keepWorldPosition keeps where it is in the world (its
    // local position and scale are recomputed); otherwise its local values are kept.
    // Throws SceneError when the new parent is the object itself or one of its children.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    const std::vector<SceneObject*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    SceneObject& child(int index) const { return *_children.at(static_cast<size_t>(index)); }
    // A child by name, or a path of names separated by '/' ("Panel/Play"); nullptr if none.
    [[nodiscard]] SceneObject* FindChild(std::string_view path) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const SceneObject& ancestor) const;

    // Cameras draw the objects whose layer is in their mask (0..31).
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    // Behaviours.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>, "AddBehaviour takes a Behaviour type");
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // The first behaviour of type T on this object, or nullptr.
    template <class T>
    [[nodiscard]] T* GetBehaviour() const {
        for (const auto& b : _behaviours) {
            if (auto* found = dynamic_cast<T*>(b.get()); found != nullptr && !b->isDestroyed()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetBehaviours(std::vector<T*>& out) const {
        for (const auto& b : _behaviours) {
            if (auto* found = dynamic_cast<T*>(b.get()); found != nullptr && !b->isDestroyed()) {
                out.push_back(found);
            }
        }
    }
    // The first behaviour of type T on this object or below it: depth first, this object
    // first, children in order. Objects inactive in the hierarchy are skipped unless
    // includeInactive.
    template <class T>
    [[nodiscard]] T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* found = GetBehaviour<T>()) {
            return found;
        }
        for (const SceneObject* c : _children) {
            if (T* found = c->template GetBehaviourInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetBehaviours<T>(out);
        for (const SceneObject* c : _children) {
            c->template GetBehavioursInChildren<T>(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return _behaviours; }

    // The link to an entity. Link throws EcsError when the object is already linked.
    // GetEntityLink is nullptr for an object that was never linked.
    void Link(Entity* entity);
    [[nodiscard]] EntityLink* GetEntityLink() const { return _link.get(); }
    void Unlink();

    // Destroys the object and everything below it.
    void Destroy();
    bool isDestroyed() const { return _destroyed; }
    // A template reference held by the designers' data: never active, never part of the scene.
    bool isTemplateObject() const { return _templateObject; }

    // Order of creation in the scene; breaks ties in drawing and hit testing.
    uint64_t serial() const { return _serial; }

private:
    friend class Scene;

    SceneObject(Scene& scene, std::string name, uint64_t serial);
    Behaviour& Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActiveInHierarchy();

    Scene* _scene;
    std::string _name;
    std::string _templateName;
    uint64_t _serial;
    size_t _indexInScene = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _templateObject = false;
    int _layer = 0;
    Vector3 _localPosition{0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    std::unique_ptr<EntityLink> _link;
};

}  // namespace Brindlewood::Engine
