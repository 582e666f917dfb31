#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Services.h"
#include "engine/sequence/RepeatingCalls.h"
#include "engine/sequence/SequenceRunner.h"

namespace Brindlewood::Engine {

class Camera;
class TweenRunner;

// Builds the content of a template under `root`: children, behaviours, their settings.
using TemplateBuilder = std::function<void(SceneObject& root)>;

// The scene: owns every object, the templates by name, the sequences, repeating calls and
// tweens, and runs the behaviours' hooks. The frame loop drives it one frame at a time (see
// FrameLoop); tests may call the frame steps themselves.
//
// Loading: objects made inside Load (and the trees built by Instantiate) are awakened after
// the whole build has returned, so every Awake and OnEnable of the load runs before any
// Start, and every object of the tree exists when the first Awake runs. Outside a load a
// behaviour added to an active object is awakened at once.
class Scene {
public:
    // The scene of a game with these services (they must outlive it).
    explicit Scene(const Services& services);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object (their OnDisable and OnDestroy run).
    ~Scene();

    // A new active object at local position 0, scale 1, under `parent` (nullptr: a root).
    [[nodiscard]] SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    [[nodiscard]] const std::vector<SceneObject*>& rootObjects() const { return _roots; }
    // A root object by name, or a path "Root/Child/Grandchild"; nullptr if none.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    // Objects alive in the scene (template references not counted).
    [[nodiscard]] int objectCount() const;

    // Runs `build`, then awakens everything it made.
    template <class F>
    decltype(auto) Load(F&& build) {
        LoadScope scope(*this);
        return std::forward<F>(build)();
    }
    [[nodiscard]] bool isLoading() const { return _loadDepth > 0; }

    // Templates by name. Registering a name again replaces the builder.
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    [[nodiscard]] bool HasTemplate(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> templateNames() const;
    // Builds the template as a new object named after it, under `parent`, at `worldPosition`.
    // Throws SceneError for an unknown name; a builder that throws leaves nothing behind.
    [[nodiscard]] SceneObject& Instantiate(std::string_view templateName, Vector3 worldPosition,
                                           SceneObject* parent = nullptr);
    // Same, keeping the position the builder gives the root (relative to `parent`).
    [[nodiscard]] SceneObject& Instantiate(std::string_view templateName,
                                           SceneObject* parent = nullptr);
    // Builds again the template `original` was made from (a template reference or an
    // instance). Throws SceneError when it was not made from a template.
    [[nodiscard]] SceneObject& Instantiate(const SceneObject& original, Vector3 worldPosition,
                                           SceneObject* parent = nullptr);
    [[nodiscard]] SceneObject& Instantiate(const SceneObject& original,
                                           SceneObject* parent = nullptr);
    // A reference to a template for the designers' data (a scenery, a button prefab): an
    // object built from the template that is never active and never part of the scene. The
    // same object is returned for the same name.
    [[nodiscard]] SceneObject& TemplateObject(std::string_view templateName);

    // The enabled camera marked main, else the first enabled camera; nullptr if none.
    [[nodiscard]] Camera* mainCamera() const;

    // Behaviours of one kind that are active and enabled (see BehaviourRegistry).
    template <class T>
    BehaviourRegistry<T>& Registry() {
        auto& slot = _registries[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<BehaviourRegistry<T>>();
        }
        return static_cast<BehaviourRegistry<T>&>(*slot);
    }

    // The game's services: time, input, random, screen, sound, saved data, resources, fonts.
    const Services& services() const { return _services; }

    SequenceRunner& sequences() { return _sequences; }
    RepeatingCalls& repeatingCalls() { return _calls; }
    TweenRunner& tweens() { return *_tweens; }

    // The frame steps, in the order the frame loop calls them.
    void BeginFrame();
    void RunPendingStarts();
    void UpdateBehaviours();
    void StepSequences(float deltaTime, float unscaledDeltaTime);
    void StepRepeatingCalls(float deltaTime);
    void StepTweens(float deltaTime, float unscaledDeltaTime);
    void LateUpdateBehaviours();
    // Gives back the memory of the objects destroyed so far.
    void FreeDestroyed();

    void BroadcastApplicationPause(bool paused);

private:
    friend class SceneObject;
    friend class Behaviour;

    class LoadScope {
    public:
        explicit LoadScope(Scene& scene) : _scene(scene) { _scene.BeginLoad(); }
        ~LoadScope() { _scene.EndLoad(); }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        Scene& _scene;
    };

    void BeginLoad();
    void EndLoad();
    SceneObject& NewObject(std::string name, SceneObject* parent, bool templateObject);
    SceneObject& Build(const std::string& templateName, const TemplateBuilder& builder,
                       SceneObject* parent, bool templateObject);
    const TemplateBuilder& FindTemplate(std::string_view name) const;

    // Behaviour hooks.
    void OnBehaviourAttached(Behaviour& behaviour);
    void Reconcile(Behaviour& behaviour);
    void ReconcileTree(SceneObject& object);
    void DestroyObject(SceneObject& object);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    void DetachFromParent(SceneObject& object);
    void AttachToParent(SceneObject& object, SceneObject* parent, int index);

    // Runs a hook, logging what it throws (the frame goes on). A FatalError is not caught:
    // it leaves the frame loop, except while the scene is destroyed.
    template <class F>
    void Guarded(Behaviour& behaviour, const char* hook, F&& call);

    Services _services;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _roots;
    std::vector<Behaviour*> _behaviours;
    std::vector<Behaviour*> _pendingStarts;
    std::vector<Behaviour*> _startsRunning;
    std::vector<Behaviour*> _awaitingLoad;
    std::vector<SceneObject*> _graveyard;
    std::vector<SceneObject*> _subtreeBuffer;
    std::map<std::string, TemplateBuilder, std::less<>> _templates;
    std::map<std::string, SceneObject*, std::less<>> _templateObjects;
    std::unordered_map<std::type_index, std::unique_ptr<BehaviourRegistryBase>> _registries;
    SequenceRunner _sequences;
    RepeatingCalls _calls;
    std::unique_ptr<TweenRunner> _tweens;
    uint64_t _nextSerial = 1;
    int _loadDepth = 0;
    int _liveObjects = 0;
    bool _destroyingAll = false;
};

}  // namespace Brindlewood::Engine
