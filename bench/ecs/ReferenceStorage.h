#pragma once

// A minimal packed sparse-set entity store, written here as a yardstick for our framework: the
// layout the fastest C++ entity libraries use. Each component type has its own storage: a
// sparse table (entity -> position) and dense arrays (position -> entity, position -> value),
// so walking a storage walks memory in order. Storages publish construct, update and destroy
// to plain function-pointer listeners; groups and observers are such listeners.
//
// Only what the benchmarks compare is here: no versions on entity ids, no paging, no sorting
// beyond what the owning group needs.

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brindlewood::Bench::Reference {

using Id = uint32_t;
constexpr Id kNone = ~Id{0};

class Registry;

// Entity -> position in a dense list, and back.
class SparseSet {
public:
    bool Contains(Id e) const { return e < _sparse.size() && _sparse[e] != kNone; }
    Id Position(Id e) const { return _sparse[e]; }
    size_t size() const { return _dense.size(); }
    const std::vector<Id>& dense() const { return _dense; }

    // Returns the new position.
    Id Insert(Id e) {
        if (e >= _sparse.size()) {
            _sparse.resize(e + 1 < 64 ? 64 : (e + 1) * 2, kNone);
        }
        Id at = static_cast<Id>(_dense.size());
        _sparse[e] = at;
        _dense.push_back(e);
        return at;
    }
    // Swap-and-pop; returns the position the last member moved into (the removed one's).
    Id Erase(Id e) {
        Id at = _sparse[e];
        Id last = _dense.back();
        _dense[at] = last;
        _sparse[last] = at;
        _dense.pop_back();
        _sparse[e] = kNone;
        return at;
    }
    void SwapPositions(Id a, Id b) {
        Id ea = _dense[a];
        Id eb = _dense[b];
        std::swap(_dense[a], _dense[b]);
        _sparse[ea] = b;
        _sparse[eb] = a;
    }
    void Clear() {
        for (Id e : _dense) {
            _sparse[e] = kNone;
        }
        _dense.clear();
    }

private:
    std::vector<Id> _sparse;
    std::vector<Id> _dense;
};

// A list of (function, instance) pairs, called in order.
class Signal {
public:
    using Call = void (*)(void* instance, Registry& registry, Id e);
    void Connect(Call call, void* instance) { _listeners.push_back({call, instance}); }
    void Publish(Registry& registry, Id e) const {
        for (const auto& l : _listeners) {
            l.call(l.instance, registry, e);
        }
    }
    bool empty() const { return _listeners.empty(); }

private:
    struct Listener {
        Call call;
        void* instance;
    };
    std::vector<Listener> _listeners;
};

class StorageBase {
public:
    virtual ~StorageBase() = default;
    virtual void Remove(Registry& registry, Id e) = 0;
    const SparseSet& set() const { return _set; }
    bool Contains(Id e) const { return _set.Contains(e); }

    Signal onConstruct;
    Signal onUpdate;
    Signal onDestroy;

protected:
    SparseSet _set;
};

// Values of one component type, packed in the order of the sparse set's dense list.
// An empty type (a flag) keeps no values.
template <class T>
class Storage final : public StorageBase {
public:
    static constexpr bool kEmpty = std::is_empty_v<T>;

    void Emplace(Registry& registry, Id e, T value = {}) {
        _set.Insert(e);
        if constexpr (!kEmpty) {
            _values.push_back(std::move(value));
        }
        onConstruct.Publish(registry, e);
    }
    void Replace(Registry& registry, Id e, T value) {
        if constexpr (!kEmpty) {
            _values[_set.Position(e)] = std::move(value);
        }
        onUpdate.Publish(registry, e);
    }
    void Remove(Registry& registry, Id e) override {
        onDestroy.Publish(registry, e);
        Id at = _set.Erase(e);
        if constexpr (!kEmpty) {
            _values[at] = std::move(_values.back());
            _values.pop_back();
        }
    }
    const T& Get(Id e) const { return _values[_set.Position(e)]; }
    const T& At(size_t position) const { return _values[position]; }
    const std::vector<Id>& entities() const { return _set.dense(); }

    // For the owning group: keeps values in step with the set.
    void SwapPositions(Id a, Id b) {
        _set.SwapPositions(a, b);
        if constexpr (!kEmpty) {
            std::swap(_values[a], _values[b]);
        }
    }

private:
    std::vector<T> _values;
};

class Registry {
public:
    Id Create() {
        if (!_free.empty()) {
            Id e = _free.back();
            _free.pop_back();
            return e;
        }
        return _next++;
    }
    // Removes every component (each storage tells its listeners) and frees the id.
    void Destroy(Id e) {
        for (StorageBase* s : _storages) {
            if (s->Contains(e)) {
                s->Remove(*this, e);
            }
        }
        _free.push_back(e);
    }
    void Track(StorageBase& storage) { _storages.push_back(&storage); }

private:
    std::vector<StorageBase*> _storages;
    std::vector<Id> _free;
    Id _next = 0;
};

// A registry with the storages of A and B, both tracked (destroy removes from both).
template <class A, class B>
struct World {
    World() {
        registry.Track(a);
        registry.Track(b);
    }
    Registry registry;
    Storage<A> a;
    Storage<B> b;
};

// Connects a two-storage group to the construct and destroy notices of both storages.
inline void ListenToBoth(StorageBase& a, StorageBase& b, Signal::Call onConstruct,
                         Signal::Call onDestroy, void* group) {
    for (StorageBase* s : {&a, &b}) {
        s->onConstruct.Connect(onConstruct, group);
        s->onDestroy.Connect(onDestroy, group);
    }
}

// The entities holding all of A and B, kept as a set; told by construct and destroy only
// (a replace does not change membership, so it is not heard).
template <class A, class B>
class Group {
public:
    Group(Storage<A>& a, Storage<B>& b) : _a(a), _b(b) {
        ListenToBoth(a, b, &Group::OnConstruct, &Group::OnDestroy, this);
    }
    size_t size() const { return _members.size(); }
    const std::vector<Id>& members() const { return _members.dense(); }

private:
    static void OnConstruct(void* self, Registry&, Id e) {
        auto* g = static_cast<Group*>(self);
        if (g->_a.Contains(e) && g->_b.Contains(e) && !g->_members.Contains(e)) {
            g->_members.Insert(e);
        }
    }
    static void OnDestroy(void* self, Registry&, Id e) {
        auto* g = static_cast<Group*>(self);
        if (g->_members.Contains(e)) {
            g->_members.Erase(e);
        }
    }

    Storage<A>& _a;
    Storage<B>& _b;
    SparseSet _members;
};

// Owns the storages of A and B: their first `size` positions are the entities holding both,
// in the same order, so a walk reads both value arrays front to back.
template <class A, class B>
class OwningGroup {
public:
    OwningGroup(Storage<A>& a, Storage<B>& b) : _a(a), _b(b) {
        ListenToBoth(a, b, &OwningGroup::OnConstruct, &OwningGroup::OnDestroy, this);
    }
    size_t size() const { return _size; }

    template <class F>
    void Each(F&& f) const {
        for (size_t i = 0; i < _size; ++i) {
            f(_a.At(i), _b.At(i));
        }
    }

private:
    static void OnConstruct(void* self, Registry&, Id e) {
        auto* g = static_cast<OwningGroup*>(self);
        if (g->_a.Contains(e) && g->_b.Contains(e) && g->_a.set().Position(e) >= g->_size) {
            Id at = static_cast<Id>(g->_size);
            g->_a.SwapPositions(g->_a.set().Position(e), at);
            g->_b.SwapPositions(g->_b.set().Position(e), at);
            ++g->_size;
        }
    }
    static void OnDestroy(void* self, Registry&, Id e) {
        auto* g = static_cast<OwningGroup*>(self);
        if (g->_a.Contains(e) && g->_b.Contains(e) && g->_a.set().Position(e) < g->_size) {
            Id last = static_cast<Id>(g->_size - 1);
            g->_a.SwapPositions(g->_a.set().Position(e), last);
            g->_b.SwapPositions(g->_b.set().Position(e), last);
            --g->_size;
        }
    }

    Storage<A>& _a;
    Storage<B>& _b;
    size_t _size = 0;
};

// Walks the entities holding A and B: the smaller storage leads, the other is asked.
template <class A, class B, class F>
void View(const Storage<A>& a, const Storage<B>& b, F&& f) {
    if (a.set().size() <= b.set().size()) {
        const auto& ids = a.entities();
        for (size_t i = 0; i < ids.size(); ++i) {
            Id e = ids[i];
            if (b.Contains(e)) {
                f(a.At(i), b.Get(e));
            }
        }
    } else {
        const auto& ids = b.entities();
        for (size_t i = 0; i < ids.size(); ++i) {
            Id e = ids[i];
            if (a.Contains(e)) {
                f(a.Get(e), b.At(i));
            }
        }
    }
}

// Collects each entity once, in first-collected order, when a watched storage publishes.
class Observer {
public:
    void OnUpdateOf(StorageBase& s) { s.onUpdate.Connect(&Observer::Collect, this); }
    void OnConstructOf(StorageBase& s) { s.onConstruct.Connect(&Observer::Collect, this); }
    void ForgetOnDestroyOf(StorageBase& s) { s.onDestroy.Connect(&Observer::Forget, this); }
    size_t size() const { return _collected.size(); }
    void Clear() { _collected.Clear(); }

private:
    static void Collect(void* self, Registry&, Id e) {
        auto* o = static_cast<Observer*>(self);
        if (!o->_collected.Contains(e)) {
            o->_collected.Insert(e);
        }
    }
    static void Forget(void* self, Registry&, Id e) {
        auto* o = static_cast<Observer*>(self);
        if (o->_collected.Contains(e)) {
            o->_collected.Erase(e);
        }
    }

    SparseSet _collected;
};

}  // namespace Brindlewood::Bench::Reference
