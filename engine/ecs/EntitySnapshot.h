#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace Brindlewood::Engine {

class Entity;

// Gives a system's entity list room for a busy frame (or for `needed`, if more) the first
// time it is filled, so that later frames reuse it.
template <class T>
void ReserveBuffer(std::vector<T*>& buffer, size_t needed) {
    constexpr size_t kBusyFrame = 32;
    if (buffer.capacity() < needed || buffer.capacity() < kBusyFrame) {
        buffer.reserve(needed > kBusyFrame ? needed * 2 : kBusyFrame);
    }
}

// One buffer of a snapshot cache and the number of snapshots reading it.
struct SnapshotBuffer {
    std::vector<Entity*> entities;
    int readers = 0;
};

// A copy of a group's or context's members taken at one moment. Changing or destroying
// entities while walking it is safe. The copy is rebuilt only after the membership changed;
// while a snapshot is being read, a newer one goes into another buffer, so nested reads are
// safe too. Buffers are kept and reused: steady-state frames allocate nothing.
template <class TEntity>
class EntitySnapshotOf {
public:
    class Iterator {
    public:
        explicit Iterator(Entity* const* p) : _p(p) {}
        TEntity* operator*() const { return static_cast<TEntity*>(*_p); }
        Iterator& operator++() {
            ++_p;
            return *this;
        }
        bool operator==(const Iterator& o) const { return _p == o._p; }

    private:
        Entity* const* _p;
    };

    EntitySnapshotOf() = default;
    explicit EntitySnapshotOf(SnapshotBuffer* buffer) : _buffer(buffer) { ++_buffer->readers; }
    EntitySnapshotOf(const EntitySnapshotOf& o) : _buffer(o._buffer) {
        if (_buffer) {
            ++_buffer->readers;
        }
    }
    EntitySnapshotOf(EntitySnapshotOf&& o) noexcept : _buffer(o._buffer) { o._buffer = nullptr; }
    EntitySnapshotOf& operator=(EntitySnapshotOf o) noexcept {
        std::swap(_buffer, o._buffer);
        return *this;
    }
    ~EntitySnapshotOf() {
        if (_buffer) {
            --_buffer->readers;
        }
    }

    template <class TOther>
    [[nodiscard]] EntitySnapshotOf<TOther> As() const {
        return _buffer ? EntitySnapshotOf<TOther>(_buffer) : EntitySnapshotOf<TOther>();
    }

    Iterator begin() const { return Iterator(_buffer ? _buffer->entities.data() : nullptr); }
    Iterator end() const {
        return Iterator(_buffer ? _buffer->entities.data() + _buffer->entities.size() : nullptr);
    }
    [[nodiscard]] size_t size() const { return _buffer ? _buffer->entities.size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    TEntity* operator[](size_t i) const { return static_cast<TEntity*>(_buffer->entities[i]); }
    // The buffer behind the snapshot: equal while no member joined or left.
    Entity* const* data() const { return _buffer ? _buffer->entities.data() : nullptr; }

private:
    SnapshotBuffer* _buffer = nullptr;
};

using EntitySnapshot = EntitySnapshotOf<Entity>;

// The cache behind GetEntities(): invalidated on every membership change.
class SnapshotCache {
public:
    void Invalidate() { _dirty = true; }

    EntitySnapshot Get(std::span<Entity* const> members) {
        if (_dirty || _current == nullptr) {
            SnapshotBuffer* target = nullptr;
            if (_current != nullptr && _current->readers == 0) {
                target = _current;
            } else {
                for (auto& b : _buffers) {
                    if (b->readers == 0) {
                        target = b.get();
                        break;
                    }
                }
                if (target == nullptr) {
                    _buffers.push_back(std::make_unique<SnapshotBuffer>());
                    target = _buffers.back().get();
                }
            }
            target->entities.assign(members.begin(), members.end());
            _current = target;
            _dirty = false;
        }
        return EntitySnapshot(_current);
    }

private:
    std::vector<std::unique_ptr<SnapshotBuffer>> _buffers;
    SnapshotBuffer* _current = nullptr;
    bool _dirty = true;
};

}  // namespace Brindlewood::Engine
