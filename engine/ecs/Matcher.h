#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

// Component indices and, for up to four of them, one key of their bits, made at compile time
// where the indices are known then, so that a walk finds its list by one comparison.
struct IndexBits {
    std::span<const int> indices;
    // The indices in their order, each plus one, 16 bits apiece, when there are at most four
    // (an index is below 65 535); 0 for more.
    uint64_t key = 0;

    static constexpr IndexBits Of(std::span<const int> indices) {
        IndexBits bits;
        bits.indices = indices;
        if (indices.size() <= 4) {
            for (size_t i = 0; i < indices.size(); ++i) {
                bits.key |= static_cast<uint64_t>(indices[i] + 1) << (16 * i);
            }
        }
        return bits;
    }
};

// Which entities a group holds: all of some component indices, any of others, none of a third
// set. Matchers are values; equal matchers give the same group of a context.
class Matcher {
public:
    Matcher() = default;

    [[nodiscard]] static Matcher AllOf(std::initializer_list<int> indices);
    [[nodiscard]] static Matcher AllOf(std::span<const int> indices);
    [[nodiscard]] static Matcher AllOf(
        std::initializer_list<std::reference_wrapper<const Matcher>> matchers);
    [[nodiscard]] static Matcher AnyOf(std::initializer_list<int> indices);
    [[nodiscard]] static Matcher AnyOf(std::span<const int> indices);
    [[nodiscard]] static Matcher AnyOf(
        std::initializer_list<std::reference_wrapper<const Matcher>> matchers);

    // A copy that also excludes entities holding any of these.
    [[nodiscard]] Matcher NoneOf(std::initializer_list<int> indices) const;
    [[nodiscard]] Matcher NoneOf(
        std::initializer_list<std::reference_wrapper<const Matcher>> matchers) const;

    [[nodiscard]] bool Matches(const Entity& entity) const {
        const uint64_t* bits = entity.componentBits();
        return Matches(entity, bits[0], bits[1]);
    }
    // The same, given the entity's bits of indices 0 to 127. One test per word for all of and
    // none of together (the bits looked at must be exactly the all-of bits), then any of. A
    // matcher over higher indices has masks that never pass and answers by its indices.
    [[nodiscard]] bool Matches(const Entity& entity, uint64_t bits0, uint64_t bits1) const {
        const MaskAnswer answer = MatchesByMasks(bits0, bits1);
        return answer == MaskAnswer::AskIndices ? MatchesByIndices(entity)
                                                : answer == MaskAnswer::Yes;
    }
    // The answer of the masks alone; AskIndices for a matcher over higher indices whose
    // masks do not pass.
    enum class MaskAnswer : uint8_t { No, Yes, AskIndices };
    [[nodiscard]] MaskAnswer MatchesByMasks(uint64_t bits0, uint64_t bits1) const {
        if ((((bits0 & _caredMask[0]) ^ _allOfMask[0]) |
             ((bits1 & _caredMask[1]) ^ _allOfMask[1])) != 0) {
            return _masked ? MaskAnswer::No : MaskAnswer::AskIndices;
        }
        return !_hasAnyOf || ((bits0 & _anyOfMask[0]) | (bits1 & _anyOfMask[1])) != 0
                   ? MaskAnswer::Yes
                   : MaskAnswer::No;
    }

    // Whether every entity it matches holds the component at index.
    [[nodiscard]] bool Requires(int index) const {
        if (_masked && static_cast<unsigned>(index) < 128U) {
            return ((_allOfMask[static_cast<unsigned>(index) / 64] >> (index % 64)) & 1U) != 0;
        }
        return RequiresByIndices(index);
    }

    [[nodiscard]] const std::vector<int>& allOfIndices() const { return _allOf; }
    [[nodiscard]] const std::vector<int>& anyOfIndices() const { return _anyOf; }
    [[nodiscard]] const std::vector<int>& noneOfIndices() const { return _noneOf; }
    // Every index the matcher looks at, sorted, without duplicates.
    [[nodiscard]] const std::vector<int>& indices() const { return _indices; }

    // Names used by ToString; the access layer hands over its context's component names.
    void SetComponentNames(std::span<const std::string_view> names) { _names = names; }
    [[nodiscard]] std::span<const std::string_view> componentNames() const { return _names; }

    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] size_t Hash() const { return _hash; }
    bool operator==(const Matcher& other) const;

private:
    void Finish();
    [[nodiscard]] bool MatchesByIndices(const Entity& entity) const;
    [[nodiscard]] bool RequiresByIndices(int index) const;

    // The indices as bit masks, when they are all below 128 (else masks that match nothing);
    // the cared mask is all of and none of together. First, as every change reads them.
    uint64_t _caredMask[2] = {};
    uint64_t _allOfMask[2] = {~uint64_t{0}, ~uint64_t{0}};
    uint64_t _anyOfMask[2] = {};
    bool _masked = false;
    bool _hasAnyOf = false;
    std::vector<int> _allOf;
    std::vector<int> _anyOf;
    std::vector<int> _noneOf;
    std::vector<int> _indices;
    std::span<const std::string_view> _names;
    size_t _hash = 0;
};

struct MatcherHash {
    size_t operator()(const Matcher& m) const { return m.Hash(); }
};

}  // namespace Brindlewood::Engine
