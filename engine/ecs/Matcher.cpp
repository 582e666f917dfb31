/*
 * Builds matchers and answers the questions their bit masks cannot. The factories sort each index
 * list and strip duplicates, then call Finish, which derives the combined index list, the hash and
 * the masks from all three lists. Matching tries the masks first and comes to MatchesByIndices
 * when they cannot decide. The lists are the source of truth, so a change to one must be followed
 * by Finish.
 */
#include "engine/ecs/Matcher.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

namespace {

void SortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Takes every index a matcher looks at, whatever its role: merging AllOf(1).NoneOf(2) gives {1,
// 2}.
std::vector<int> Merge(std::initializer_list<std::reference_wrapper<const Matcher>> matchers) {
    std::vector<int> all;
    for (const Matcher& m : matchers) {
        all.insert(all.end(), m.indices().begin(), m.indices().end());
    }
    SortUnique(all);
    return all;
}

// The first matcher with names supplies them for the result. This is a view, so the name storage
// must outlive the matcher that keeps it.
std::span<const std::string_view> NamesOf(
    std::initializer_list<std::reference_wrapper<const Matcher>> matchers) {
    for (const Matcher& m : matchers) {
        if (!m.componentNames().empty()) {
            return m.componentNames();
        }
    }
    return {};
}

void AppendIndices(std::string& out, const char* prefix, const std::vector<int>& indices,
                   std::span<const std::string_view> names) {
    if (indices.empty()) {
        return;
    }
    if (!out.empty()) {
        out += ".";
    }
    out += prefix;
    out += "(";
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        int index = indices[i];
        // An index without a name is printed as its number: with two names, index 5 appears as 5.
        if (index >= 0 && static_cast<size_t>(index) < names.size()) {
            out += names[index];
        } else {
            out += std::to_string(index);
        }
    }
    out += ")";
}

// The result depends on order, so equal sets hash alike only because the lists are sorted first.
size_t HashIndices(size_t seed, const std::vector<int>& indices) {
    for (int i : indices) {
        seed ^= std::hash<int>()(i) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

}  // namespace

Matcher Matcher::AllOf(std::initializer_list<int> indices) {
    return AllOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AllOf(std::span<const int> indices) {
    Matcher m;
    m._allOf.assign(indices.begin(), indices.end());
    SortUnique(m._allOf);
    m.Finish();
    return m;
}

Matcher Matcher::AllOf(std::initializer_list<std::reference_wrapper<const Matcher>> matchers) {
    Matcher m;
    m._allOf = Merge(matchers);
    m._names = NamesOf(matchers);
    m.Finish();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<int> indices) {
    return AnyOf(std::span<const int>(indices.begin(), indices.size()));
}

Matcher Matcher::AnyOf(std::span<const int> indices) {
    Matcher m;
    m._anyOf.assign(indices.begin(), indices.end());
    SortUnique(m._anyOf);
    m.Finish();
    return m;
}

Matcher Matcher::AnyOf(std::initializer_list<std::reference_wrapper<const Matcher>> matchers) {
    Matcher m;
    m._anyOf = Merge(matchers);
    m._names = NamesOf(matchers);
    m.Finish();
    return m;
}

Matcher Matcher::NoneOf(std::initializer_list<int> indices) const {
    Matcher m = *this;
    m._noneOf.insert(m._noneOf.end(), indices.begin(), indices.end());
    SortUnique(m._noneOf);
    m.Finish();
    return m;
}

Matcher Matcher::NoneOf(
    std::initializer_list<std::reference_wrapper<const Matcher>> matchers) const {
    Matcher m = *this;
    std::vector<int> merged = Merge(matchers);
    // Added to the exclusions already copied, so chained calls accumulate.
    m._noneOf.insert(m._noneOf.end(), merged.begin(), merged.end());
    SortUnique(m._noneOf);
    m.Finish();
    return m;
}

// Unmasked matchers have an all-of mask of all ones, which would claim every index as required;
// the list gives the real answer.
bool Matcher::RequiresByIndices(int index) const {
    return std::find(_allOf.begin(), _allOf.end(), index) != _allOf.end();
}

void Matcher::Finish() {
    _indices.clear();
    _indices.insert(_indices.end(), _allOf.begin(), _allOf.end());
    _indices.insert(_indices.end(), _anyOf.begin(), _anyOf.end());
    _indices.insert(_indices.end(), _noneOf.begin(), _noneOf.end());
    SortUnique(_indices);
    size_t h = HashIndices(0x51ed270b, _allOf);
    // The multiply and offset between lists make the hash depend on which list holds an index, not
    // just on its value.
    h = HashIndices(h * 31 + 1, _anyOf);
    h = HashIndices(h * 31 + 2, _noneOf);
    _hash = h;
    // The list is sorted, so its last and first entries bound the range. An empty matcher stays
    // masked, and its zero masks pass every entity.
    _masked = _indices.empty() || _indices.back() < 128;
    if (_masked && !_indices.empty() && _indices.front() < 0) {
        _masked = false;
    }
    auto fill = [this](uint64_t* mask, const std::vector<int>& indices) {
        mask[0] = mask[1] = 0;
        if (_masked) {
            for (int i : indices) {
                // Index 70 sets bit 6 of word 1.
                mask[i / 64] |= uint64_t{1} << (i % 64);
            }
        }
    };
    uint64_t noneOfMask[2];
    fill(_allOfMask, _allOf);
    fill(_anyOfMask, _anyOf);
    fill(noneOfMask, _noneOf);
    // With all-of {1} and none-of {3}, the cared bits are 1010 and the expected ones 0010. An
    // entity holding both leaves 1000 after the XOR and fails.
    _caredMask[0] = _allOfMask[0] | noneOfMask[0];
    _caredMask[1] = _allOfMask[1] | noneOfMask[1];
    _hasAnyOf = !_anyOf.empty();
    // A shared index would be expected as present, and its exclusion lost from the mask test.
    if (((_allOfMask[0] & noneOfMask[0]) | (_allOfMask[1] & noneOfMask[1])) != 0) {
        _masked = false;  // all of and none of share an index: it matches nothing, by indices
    }
    if (!_masked) {
        // No entity's bits pass these, so matching goes by the indices.
        _caredMask[0] = _caredMask[1] = 0;
        _allOfMask[0] = _allOfMask[1] = ~uint64_t{0};
    }
}

bool Matcher::MatchesByIndices(const Entity& entity) const {
    for (int i : _allOf) {
        if (!entity.HasComponent(i)) {
            return false;
        }
    }
    // An empty any-of list sets no condition.
    if (!_anyOf.empty() && !entity.HasAnyComponent(_anyOf)) {
        return false;
    }
    for (int i : _noneOf) {
        if (entity.HasComponent(i)) {
            return false;
        }
    }
    return true;
}

std::string Matcher::ToString() const {
    std::string out;
    AppendIndices(out, "AllOf", _allOf, _names);
    AppendIndices(out, "AnyOf", _anyOf, _names);
    AppendIndices(out, "NoneOf", _noneOf, _names);
    return out;
}

bool Matcher::operator==(const Matcher& other) const {
    // Differing hashes settle it cheaply; equal ones may collide, so the lists decide. Names play
    // no part.
    return _hash == other._hash && _allOf == other._allOf && _anyOf == other._anyOf &&
           _noneOf == other._noneOf;
}

}  // namespace Brindlewood::Engine
