#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ecs/EntitySnapshot.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/WalkRow.h"

namespace Brindlewood::Engine {

// A group seen through its context's entity type. Cheap to copy; systems keep one per group.
template <class TEntity>
class TypedGroup {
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

    TypedGroup() = default;
    explicit TypedGroup(Group& group) : _group(&group) {}

    [[nodiscard]] Group& group() const { return *_group; }
    [[nodiscard]] int count() const { return _group->count(); }
    [[nodiscard]] bool ContainsEntity(const TEntity* entity) const {
        return _group->ContainsEntity(entity);
    }

    // A snapshot, safe to walk while entities change.
    [[nodiscard]] EntitySnapshotOf<TEntity> GetEntities() const {
        return _group->GetEntities().template As<TEntity>();
    }
    // Fills buffer with the current members (cleared first); see Context::GetEntities.
    void GetEntities(std::vector<TEntity*>& buffer) const {
        buffer.clear();
        ReserveBuffer(buffer, static_cast<size_t>(_group->count()));
        for (Entity* e : _group->members()) {
            buffer.push_back(static_cast<TEntity*>(e));
        }
    }
    [[nodiscard]] TEntity* GetSingleEntity() const {
        return static_cast<TEntity*>(_group->GetSingleEntity());
    }

    // Walks the members handing f the components Cs... of each, read from the group's walk list
    // for them (the entity objects are not read unless f takes the entity):
    // f(const C1&, const C2&, ...) or f(TEntity*, const C1&, ...). Every C must be one the
    // group's matcher requires. A plain component (see PlainComponent) is handed as the walk
    // list's copy of the member's instance, which a replace during the step rewrites in place;
    // any other as the instance itself. No member may join or leave during the walk (an
    // EcsError after the step that did it); replacing a component is fine, and the steps after
    // it see the new one.
    template <class... Cs, class F>
    void Each(F&& f) const {
        using Row = WalkRow<Cs...>;
        static constexpr int kIndices[] = {TEntity::template kIndexOf<Cs>...};
        static constexpr WalkShape kShape{IndexBits::Of(kIndices), Row::kBytes, Row::kColumns};
        Group& group = *_group;
        const std::byte* const rows = group.memberRows(kShape);
        const uint64_t version = group.membershipVersion();
        const std::span<Entity* const> members = group.members();
        WalkRows<Row, Cs...>(group, f, members, rows, version, std::index_sequence_for<Cs...>{});
    }

    // Walks the live members: no member may join or leave during the walk.
    Iterator begin() const { return Iterator(_group->members().data()); }
    Iterator end() const {
        auto m = _group->members();
        return Iterator(m.data() + m.size());
    }

private:
    template <class Row, class... Cs, class F, size_t... kColumn>
    static void WalkRows(const Group& group, F& f, std::span<Entity* const> members,
                         const std::byte* rows, uint64_t version, std::index_sequence<kColumn...>) {
        Entity* const* member = members.data();
        const std::byte* const end = rows + members.size() * Row::kBytes;
        // Two steps a turn: the loop is then as fast wherever the compiler places it (a short
        // loop that crosses a 64-byte line of code is up to a third slower on the machines we
        // measure on).
#pragma GCC unroll 2
        for (const std::byte* row = rows; row != end; row += Row::kBytes, ++member) {
            if constexpr (std::is_invocable_v<F&, TEntity*, const Cs&...>) {
                f(static_cast<TEntity*>(*member), Row::template Get<kColumn, Cs>(row)...);
            } else {
                f(Row::template Get<kColumn, Cs>(row)...);
            }
            if (group.membershipVersion() != version) [[unlikely]] {
                group.ThrowChangedDuringWalk();
            }
        }
    }

    Group* _group = nullptr;
};

}  // namespace Brindlewood::Engine
