/*
 * Owns the scene's objects and takes their behaviours through their lifecycle. Reconcile compares
 * a behaviour's flags with the state of its object and calls the hooks that are due; attaching,
 * the end of a load and ReconcileTree all lead to it. Destruction has two stages: DestroyObject
 * runs the final hooks and puts the subtree in _graveyard, and FreeDestroyed releases the memory
 * later, so that loops in progress keep valid pointers. Hooks run through Guarded, so an ordinary
 * exception in one does not stop the others.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/ecs/EntityLink.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneError.h"
#include "engine/sequence/Tween.h"

namespace Brindlewood::Engine {

Scene::Scene(const Services& services)
    : _services(services), _tweens(std::make_unique<TweenRunner>(services.random)) {}

Scene::~Scene() {
    _destroyingAll = true;
    // OnDestroy may make objects; go on until nothing is left (with a bound, in case it
    // never stops).
    for (int round = 0; round < 16 && !_roots.empty(); ++round) {
        // A copy, because DestroyObject takes the root out of _roots while this loop runs.
        std::vector<SceneObject*> roots = _roots;
        for (SceneObject* root : roots) {
            DestroyObject(*root);
        }
    }
    // Gathered first, because DestroyObject erases the entry from _templateObjects and would
    // invalidate the iterator.
    std::vector<SceneObject*> templates;
    for (auto& [name, object] : _templateObjects) {
        templates.push_back(object);
    }
    for (SceneObject* object : templates) {
        DestroyObject(*object);
    }
    // After the last OnDestroy, since those hooks may have scheduled more work.
    _sequences.StopEverything();
    _calls.CancelEverything();
    _tweens->KillAll();
    FreeDestroyed();
    _objects.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent != nullptr && parent->isDestroyed()) {
        throw SceneError("Cannot create \"" + name + "\" under \"" + parent->name() +
                         "\": that object was destroyed.");
    }
    if (parent != nullptr && &parent->scene() != this) {
        throw SceneError("Cannot create \"" + name + "\" under \"" + parent->name() +
                         "\": it belongs to another scene.");
    }
    return NewObject(std::move(name), parent, false);
}

// Makes the object, gives it to _objects and links it into the tree. A template root is not
// attached, so it has no parent and no place in _roots, and Find does not see it.
SceneObject& Scene::NewObject(std::string name, SceneObject* parent, bool templateObject) {
    // Serials rise with creation order; Physics2D uses them to break ties in favour of the newer
    // object.
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name), _nextSerial++));
    SceneObject& ref = *object;
    ref._templateObject = templateObject;
    // The object's own slot in _objects, which lets FreeDestroyed remove it without a search. It
    // must be kept right whenever an object changes slot.
    ref._indexInScene = _objects.size();
    _objects.push_back(std::move(object));
    if (!templateObject) {
        AttachToParent(ref, parent, -1);
    }
    // Only after attaching, because the result depends on the parents.
    ref.RefreshActiveInHierarchy();
    return ref;
}

// The part before the first slash names a root and the rest goes to FindChild: "A/B/C" looks for
// "B/C" under root "A". Roots may share a name, so a root without the child does not end the
// search.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : _roots) {
        if (root->name() == rootName) {
            if (slash == std::string_view::npos) {
                return root;
            }
            if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

int Scene::objectCount() const {
    int count = 0;
    for (const auto& object : _objects) {
        if (object->isDestroyed()) {
            continue;
        }
        // Only a template's root carries the flag, so the climb to the top is needed to leave out
        // its children too.
        const SceneObject* top = object.get();
        while (top->parent() != nullptr) {
            top = top->parent();
        }
        count += top->isTemplateObject() ? 0 : 1;
    }
    return count;
}

// Loads nest: while the depth is above zero, attached behaviours are only queued, and the
// outermost EndLoad awakens them.
void Scene::BeginLoad() {
    ++_loadDepth;
}

void Scene::EndLoad() {
    if (--_loadDepth > 0) {
        return;
    }
    // Awaken in the order the behaviours were added: parents are usually built first.
    std::vector<Behaviour*> awaiting;
    // Taken out of the member first, because an Awake may itself instantiate a template and so
    // fill and drain _awaitingLoad again.
    awaiting.swap(_awaitingLoad);
    // All the flags are cleared before the first hook, because Reconcile ignores a behaviour that
    // still has one. An Awake can then activate or disable another behaviour of the same load and
    // have it take effect at once.
    for (Behaviour* b : awaiting) {
        b->_awaitingLoad = false;
    }
    for (Behaviour* b : awaiting) {
        // An earlier Awake, or a builder that failed, may have destroyed it; the memory is still
        // there until FreeDestroyed.
        if (!b->_destroyed) {
            Reconcile(*b);
        }
    }
}

void Scene::RegisterTemplate(std::string name, TemplateBuilder builder) {
    _templates[std::move(name)] = std::move(builder);
}

bool Scene::HasTemplate(std::string_view name) const {
    return _templates.find(name) != _templates.end();
}

std::vector<std::string> Scene::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : _templates) {
        names.push_back(name);
    }
    return names;
}

// Returns a reference into _templates, which registering the same name again would overwrite. The
// callers copy the builder before running it.
const TemplateBuilder& Scene::FindTemplate(std::string_view name) const {
    auto it = _templates.find(name);
    if (it == _templates.end()) {
        std::string known;
        for (const auto& [n, builder] : _templates) {
            known += known.empty() ? "" : ", ";
            known += "\"" + n + "\"";
        }
        throw SceneError("There is no template named \"" + std::string(name) +
                         "\" (known: " + (known.empty() ? std::string("none") : known) + ").");
    }
    return it->second;
}

SceneObject& Scene::Build(const std::string& templateName, const TemplateBuilder& builder,
                          SceneObject* parent, bool templateObject) {
    SceneObject& root = NewObject(templateName, parent, templateObject);
    root._templateName = templateName;
    try {
        builder(root);
    } catch (...) {
        // Removes the half-built tree. Its queued behaviours have not been awakened by this load,
        // so they are marked destroyed without OnDestroy and EndLoad passes over them.
        DestroyObject(root);
        throw;
    }
    return root;
}

SceneObject& Scene::Instantiate(std::string_view templateName, Vector3 worldPosition,
                                SceneObject* parent) {
    const TemplateBuilder& builder = FindTemplate(templateName);
    if (parent != nullptr && parent->isDestroyed()) {
        throw SceneError("Cannot instantiate \"" + std::string(templateName) + "\" under \"" +
                         parent->name() + "\": that object was destroyed.");
    }
    // The scope ends as the function returns, after SetPosition. Without an outer load, the Awakes
    // therefore run before the caller has the reference but see the final position.
    LoadScope scope(*this);
    TemplateBuilder copy = builder;  // the builder may register templates
    SceneObject& root = Build(std::string(templateName), copy, parent, false);
    root.SetPosition(worldPosition);  // before the tree is awakened
    return root;
}

// Without a position the root stays where the builder put it.
SceneObject& Scene::Instantiate(std::string_view templateName, SceneObject* parent) {
    const TemplateBuilder& builder = FindTemplate(templateName);
    if (parent != nullptr && parent->isDestroyed()) {
        throw SceneError("Cannot instantiate \"" + std::string(templateName) + "\" under \"" +
                         parent->name() + "\": that object was destroyed.");
    }
    LoadScope scope(*this);
    TemplateBuilder copy = builder;
    return Build(std::string(templateName), copy, parent, false);
}

// Builds afresh from the template that the original came from; changes made to the original since
// then are not carried over.
SceneObject& Scene::Instantiate(const SceneObject& original, Vector3 worldPosition,
                                SceneObject* parent) {
    if (original.templateName().empty()) {
        throw SceneError("Cannot instantiate \"" + original.name() +
                         "\": it was not made from a template.");
    }
    return Instantiate(original.templateName(), worldPosition, parent);
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (original.templateName().empty()) {
        throw SceneError("Cannot instantiate \"" + original.name() +
                         "\": it was not made from a template.");
    }
    return Instantiate(original.templateName(), parent);
}

// Built on first request and then shared: later calls return the same object until it is
// destroyed, when DestroyObject drops the entry and the next call builds another.
SceneObject& Scene::TemplateObject(std::string_view templateName) {
    auto it = _templateObjects.find(templateName);
    if (it != _templateObjects.end()) {
        return *it->second;
    }
    const TemplateBuilder& builder = FindTemplate(templateName);
    LoadScope scope(*this);
    TemplateBuilder copy = builder;
    SceneObject& object = Build(std::string(templateName), copy, nullptr, true);
    _templateObjects.emplace(std::string(templateName), &object);
    return object;
}

// The first camera marked main in enabling order, otherwise the first enabled one, or null when
// none is enabled. Cameras are main by default, so with several of them the earliest enabled wins
// unless SetMain(false) was called on it.
Camera* Scene::mainCamera() const {
    auto& cameras = const_cast<Scene*>(this)->Registry<Camera>().items();
    for (Camera* camera : cameras) {
        if (camera->isMain()) {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

void Scene::AttachToParent(SceneObject& object, SceneObject* parent, int index) {
    object._parent = parent;
    if (parent == nullptr && object._templateObject) {
        return;
    }
    auto& siblings = parent != nullptr ? parent->_children : _roots;
    // A negative index or one past the end appends. With three siblings, 1 inserts after the
    // first, while -1 and 3 both add at the end.
    if (index < 0 || static_cast<size_t>(index) >= siblings.size()) {
        siblings.push_back(&object);
    } else {
        siblings.insert(siblings.begin() + index, &object);
    }
}

void Scene::DetachFromParent(SceneObject& object) {
    auto& siblings = object._parent != nullptr ? object._parent->_children : _roots;
    auto it = std::find(siblings.begin(), siblings.end(), &object);
    // A template root has no parent and is not in _roots either, so finding nothing is normal.
    if (it != siblings.end()) {
        siblings.erase(it);
    }
    object._parent = nullptr;
}

// Runs one hook and logs what it throws with the behaviour, the object and the hook's name, so the
// caller's loop goes on. FatalError has its own handler ahead of the general one, because handlers
// are tried in order and it has to get out. Callers must therefore have their state consistent
// before the call.
template <class F>
void Scene::Guarded(Behaviour& behaviour, const char* hook, F&& call) {
    try {
        call();
    } catch (const FatalError& e) {
        // The application ends on it; only a scene that is being torn down (where nothing
        // may be thrown) writes it to the log instead.
        if (!_destroyingAll) {
            throw;
        }
        Log::Error(behaviour.typeName() + " on \"" + behaviour.object().name() + "\" failed in " +
                   hook + ": " + e.what());
    } catch (const std::exception& e) {
        Log::Error(behaviour.typeName() + " on \"" + behaviour.object().name() + "\" failed in " +
                   hook + ": " + e.what());
    } catch (...) {
        Log::Error(behaviour.typeName() + " on \"" + behaviour.object().name() + "\" failed in " +
                   hook + " with an unknown error.");
    }
}

void Scene::OnBehaviourAttached(Behaviour& behaviour) {
    // The order of this list is the order of Update and LateUpdate.
    _behaviours.push_back(&behaviour);
    if (_loadDepth > 0) {
        behaviour._awaitingLoad = true;
        _awaitingLoad.push_back(&behaviour);
        return;
    }
    Reconcile(behaviour);
}

// Brings one behaviour in line with its object's state and its own enabled flag. Flags are set
// before the hook they belong to, so a hook that leads back here for the same behaviour does not
// run twice, and a call with nothing to change runs no hook.
void Scene::Reconcile(Behaviour& b) {
    if (b._destroyed || b._awaitingLoad) {
        return;
    }
    SceneObject& object = b.object();
    if (!object._activeInHierarchy || object._destroyed) {
        if (b._live) {
            b._live = false;
            Guarded(b, "OnDisable", [&] { b.OnDisable(); });
        }
        // Also for a behaviour that was not live: a disabled one on an active object can have
        // sequences running, and deactivating the object has to end them.
        _sequences.StopAll(&b);
        return;
    }
    // Being enabled is not asked for here: a disabled behaviour on an active object still gets
    // Awake, but no OnEnable or Start until it is enabled.
    if (!b._awoken) {
        b._awoken = true;
        Guarded(b, "Awake", [&] { b.Awake(); });
        // If Awake destroyed its own object, DestroyObject has already called OnDestroy, and
        // enabling it now would come after the end.
        if (b._destroyed) {
            return;
        }
    }
    // Awake may have changed the state (an object that hides itself when created).
    const bool shouldLive = object._activeInHierarchy && !object._destroyed && b._enabled;
    if (shouldLive && !b._live) {
        b._live = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        // OnEnable may have disabled the behaviour again, so _live is checked once more.
        // _startQueued prevents a second entry when it is switched off and on before its Start.
        if (b._live && !b._started && !b._startQueued) {
            b._startQueued = true;
            _pendingStarts.push_back(&b);
        }
    } else if (!shouldLive && b._live) {
        b._live = false;
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
        if (!object._activeInHierarchy) {
            _sequences.StopAll(&b);
        }
    }
}

// Parents come before their children in the list, so in the walks over it a parent's hooks run
// first.
void Scene::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object._children) {
        CollectSubtree(*c, out);
    }
}

void Scene::ReconcileTree(SceneObject& object) {
    // Hooks may change the tree; walk a snapshot. Every step is idempotent.
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        if (o->_destroyed) {
            continue;
        }
        for (size_t i = 0; i < o->_behaviours.size(); ++i) {
            Reconcile(*o->_behaviours[i]);
        }
    }
}

// Ends an object and everything below it in separate passes: mark all objects, OnDisable for all,
// OnDestroy for all, then release tweens and links. A hook can thus still reach the other objects
// of the tree, and no OnDestroy in it runs before the OnDisable pass is complete.
void Scene::DestroyObject(SceneObject& object) {
    if (object._destroyed) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Marked before any hook runs, so a hook that destroys the same object or a child of it
    // returns at once, and CreateObject refuses to add children.
    for (SceneObject* o : subtree) {
        o->_destroyed = true;
    }
    for (SceneObject* o : subtree) {
        // Indexed, and the size read afresh, because a hook may add to the list and move its
        // storage.
        for (size_t i = 0; i < o->_behaviours.size(); ++i) {
            Behaviour& b = *o->_behaviours[i];
            if (b._live) {
                b._live = false;
                Guarded(b, "OnDisable", [&] { b.OnDisable(); });
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->_behaviours.size(); ++i) {
            Behaviour& b = *o->_behaviours[i];
            if (b._destroyed) {
                continue;
            }
            if (b._awoken) {
                Guarded(b, "OnDestroy", [&] { b.OnDestroy(); });
            }
            b._destroyed = true;
            // After OnDestroy, to catch calls that the hook itself has just scheduled.
            _sequences.StopAll(&b);
            _calls.CancelAll(&b);
        }
    }
    // Kept until the hooks are done, so OnDestroy still finds the object's link and tweens in
    // place.
    for (SceneObject* o : subtree) {
        _tweens->KillOwnedBy(*o);
        o->_link.reset();  // gives up the linked entity
        o->_activeInHierarchy = false;
    }
    if (object._templateObject) {
        for (auto it = _templateObjects.begin(); it != _templateObjects.end(); ++it) {
            if (it->second == &object) {
                _templateObjects.erase(it);
                break;
            }
        }
    }
    // Only the top is unlinked; the objects below stay attached to one another and go to the
    // graveyard together.
    DetachFromParent(object);
    for (SceneObject* o : subtree) {
        _graveyard.push_back(o);
    }
}

void Scene::BeginFrame() {
    _sequences.BeginFrame();
    _calls.BeginFrame();
    _tweens->BeginFrame();
}

void Scene::RunPendingStarts() {
    // A Start may make objects whose Start is due before their first Update, in this frame.
    for (int round = 0; round < 64 && !_pendingStarts.empty(); ++round) {
        _startsRunning.swap(_pendingStarts);
        size_t i = 0;
        try {
            for (; i < _startsRunning.size(); ++i) {
                Behaviour* b = _startsRunning[i];
                b->_startQueued = false;
                // One disabled before its turn is dropped here with _started still false, so
                // Reconcile queues it again when it is next enabled.
                if (!b->_destroyed && b->_live && !b->_started) {
                    b->_started = true;
                    Guarded(*b, "Start", [&] { b->Start(); });
                }
            }
        } catch (...) {
            // A fatal error leaves: the starts not reached stay due, nothing is left dangling.
            _pendingStarts.insert(_pendingStarts.begin(), _startsRunning.begin() + i + 1,
                                  _startsRunning.end());
            _startsRunning.clear();
            throw;
        }
        _startsRunning.clear();
    }
}

void Scene::UpdateBehaviours() {
    // Indexed because an Update may attach behaviours and reallocate the list. Those are reached
    // in this same pass but skipped, as they have not started; entries are removed only in
    // FreeDestroyed.
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (b->_live && b->_started && !b->_destroyed) {
            Guarded(*b, "Update", [&] { b->Update(); });
        }
    }
}

void Scene::LateUpdateBehaviours() {
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (b->_live && b->_started && !b->_destroyed) {
            Guarded(*b, "LateUpdate", [&] { b->LateUpdate(); });
        }
    }
}

void Scene::StepSequences(float deltaTime, float unscaledDeltaTime) {
    _sequences.Step(deltaTime, unscaledDeltaTime);
}

// Takes only the scaled time, so unlike sequences and tweens these calls get no unscaled delta.
void Scene::StepRepeatingCalls(float deltaTime) {
    _calls.Step(deltaTime);
}

void Scene::StepTweens(float deltaTime, float unscaledDeltaTime) {
    _tweens->Step(deltaTime, unscaledDeltaTime);
}

void Scene::FreeDestroyed() {
    if (_graveyard.empty()) {
        return;
    }
    // The objects own their behaviours, so the plain pointers in these three lists must go before
    // the objects are freed below.
    auto destroyed = [](Behaviour* b) { return b->_destroyed; };
    std::erase_if(_behaviours, destroyed);
    std::erase_if(_pendingStarts, destroyed);
    std::erase_if(_awaitingLoad, destroyed);
    std::vector<SceneObject*> graveyard;
    // Swapped out so that anything destroyed while these objects are being freed goes into a fresh
    // list, not the one being walked.
    graveyard.swap(_graveyard);
    for (SceneObject* object : graveyard) {
        size_t index = object->_indexInScene;
        // Fills the gap with the last object instead of shifting the rest. Freeing slot 1 of A, B,
        // C, D moves D to slot 1 and updates its index, then drops B from the end; the order of
        // _objects therefore means nothing.
        if (index != _objects.size() - 1) {
            std::swap(_objects[index], _objects.back());
            _objects[index]->_indexInScene = index;
        }
        _objects.pop_back();  // frees the object and its behaviours
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        // Having started is not required, unlike for Update, so a behaviour can be told of a pause
        // before its Start.
        if (b->_live && !b->_destroyed) {
            Guarded(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
        }
    }
}

}  // namespace Brindlewood::Engine
