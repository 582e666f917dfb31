#pragma once

#include <algorithm>
#include <vector>

namespace Brindlewood::Engine {

class BehaviourRegistryBase {
public:
    virtual ~BehaviourRegistryBase() = default;
};

// The behaviours of one kind that are active and enabled right now, in the order they were
// enabled. Engine behaviours (cameras, colliders, emitters, canvases) add themselves in
// OnEnable and remove themselves in OnDisable, so the frame steps find them without walking
// the scene.
template <class T>
class BehaviourRegistry final : public BehaviourRegistryBase {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) {
            _items.push_back(item);
        }
    }
    void Remove(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it != _items.end()) {
            _items.erase(it);
        }
    }
    const std::vector<T*>& items() const { return _items; }
    bool empty() const { return _items.empty(); }
    size_t size() const { return _items.size(); }

private:
    std::vector<T*> _items;
};

}  // namespace Brindlewood::Engine
