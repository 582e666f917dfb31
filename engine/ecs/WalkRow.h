#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <span>

#include "engine/ecs/Component.h"
#include "engine/ecs/Matcher.h"

namespace Brindlewood::Engine {

// How a walk list keeps one walked component in its rows (see EntitySet): a copy of a plain
// component, or a pointer to the instance of any other.
struct WalkColumn {
    size_t offset;  // in the row
    // Puts the instance into the column at `at`.
    void (*write)(std::byte* at, const IComponent* instance);
    // What the column at `at` holds, as an instance (the copy itself for a plain component).
    const IComponent* (*read)(const std::byte* at);
};

// The rows of one kind of walk: the walked indices, in the walk's order, and a column for each.
// Every row starts at a multiple of the strictest alignment of its columns.
struct WalkShape {
    IndexBits walked;
    size_t rowBytes;
    std::span<const WalkColumn> columns;
};

// The row of a walk of the components Cs...: column k holds a copy of Cs[k] when it is plain,
// else a pointer to the instance.
template <class... Cs>
struct WalkRow {
    template <class C>
    static constexpr bool kCopied = PlainComponent<C>;
    template <class C>
    using Cell = std::conditional_t<kCopied<C>, C, const C*>;

    static constexpr size_t kCount = sizeof...(Cs);
    static constexpr std::array<size_t, kCount> kSizes = {sizeof(Cell<Cs>)...};
    static constexpr size_t kAlign = std::max({alignof(Cell<Cs>)...});
    static constexpr std::array<size_t, kCount> kOffsets = [] {
        constexpr std::array<size_t, kCount> aligns = {alignof(Cell<Cs>)...};
        std::array<size_t, kCount> offsets{};
        size_t at = 0;
        for (size_t k = 0; k < kCount; ++k) {
            at = (at + aligns[k] - 1) / aligns[k] * aligns[k];
            offsets[k] = at;
            at += kSizes[k];
        }
        return offsets;
    }();
    static constexpr size_t kBytes =
        (kOffsets[kCount - 1] + kSizes[kCount - 1] + kAlign - 1) / kAlign * kAlign;
    static_assert(kAlign <= alignof(std::max_align_t), "a walked component is over-aligned");

    // The component a column at `at` holds: the copy itself, or the instance it points to.
    template <class C>
    [[gnu::always_inline]] static const C* At(const std::byte* at) {
        if constexpr (kCopied<C>) {
            return std::launder(reinterpret_cast<const C*>(at));
        } else {
            const C* instance;
            std::memcpy(&instance, at, sizeof instance);
            return instance;
        }
    }
    // The component of column k in the row at `row`.
    template <size_t k, class C>
    [[gnu::always_inline]] static const C& Get(const std::byte* row) {
        return *At<C>(row + kOffsets[k]);
    }

    template <class C>
    static void Write(std::byte* at, const IComponent* instance) {
        if constexpr (kCopied<C>) {
            ::new (static_cast<void*>(at)) C(static_cast<const C&>(*instance));
        } else {
            const C* typed = static_cast<const C*>(instance);
            std::memcpy(at, &typed, sizeof typed);
        }
    }
    template <class C>
    static const IComponent* Read(const std::byte* at) {
        return At<C>(at);
    }

    static constexpr std::array<WalkColumn, kCount> kColumns = [] {
        std::array<WalkColumn, kCount> columns{};
        size_t k = 0;
        ((columns[k] = {kOffsets[k], &Write<Cs>, &Read<Cs>}, ++k), ...);
        return columns;
    }();
};

}  // namespace Brindlewood::Engine
