/*
 * Check builds a Checker from the first byte and gives it the rest, which Run cuts into groups of
 * three: operation, entity choice, argument. Step carries out the operation on the framework and
 * on the model's vectors, and the model also queues the notices it expects. Compare then reads
 * both sides and throws at the first difference. Recorder calls back into the Checker while the
 * framework call is still running; the model's groups are updated only after that call returns, so
 * the checks made inside a notice read the framework's own state.
 */
#pragma once

// Plays a stream of operations on the framework and on a plain model of what it must do, and
// compares the two after every operation: who is in each group and in which order, what each
// collector holds, what each group's observers heard, retain counts, which instance each
// component is and where removed instances go, what a walk hands out, and that a refused
// operation changes nothing. The stream is bytes, so the same checker serves a seeded test and
// the fuzzer; any difference throws ModelMismatch naming the step and what differs.
//
// The model is deliberately slow and obvious: sets are vectors, matching is a loop over
// indices, and a group lists members as the framework documents (in the order they joined;
// a leaving member's place is taken by the last one).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestContext.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/TypedGroup.h"

namespace EcsModel {

using namespace EcsTest;

// Not an EcsError, so ExpectRefused, which catches only that type, never mistakes a found
// difference for a refusal.
struct ModelMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A matcher as sets of indices.
struct Rule {
    // At most one of allOf and anyOf may be filled: Build ignores allOf once anyOf has an entry,
    // while Matches tests both, and the two agree only under this rule.
    std::vector<int> allOf;
    std::vector<int> anyOf;
    std::vector<int> noneOf;

    // The framework's matchers are all of or any of, each optionally with none of.
    [[nodiscard]] Matcher Build() const {
        // With both lists empty this is an all of over nothing, which leaves "none of" as the sole
        // condition, as in the last of the late rules.
        Matcher m = anyOf.empty() ? Matcher::AllOf(std::span<const int>(allOf))
                                  : Matcher::AnyOf(std::span<const int>(anyOf));
        // Handles no, one or two excluded indices, which is the limit for a rule written here.
        if (noneOf.size() == 1) {
            m = m.NoneOf({noneOf[0]});
        } else if (noneOf.size() == 2) {
            m = m.NoneOf({noneOf[0], noneOf[1]});
        }
        return m;
    }
    // Excluded indices count too: turning off an excluded component can bring an entity in, so the
    // group has to be looked at again.
    [[nodiscard]] bool Involves(int index) const {
        auto in = [index](const std::vector<int>& v) {
            return std::find(v.begin(), v.end(), index) != v.end();
        };
        return in(allOf) || in(anyOf) || in(noneOf);
    }
    // For all of Position with none of Marked, an entity holding both passes the first loop and is
    // rejected by the second.
    [[nodiscard]] bool Matches(const std::array<bool, kTotal>& held) const {
        for (int i : allOf) {
            if (!held[static_cast<size_t>(i)]) {
                return false;
            }
        }
        for (int i : noneOf) {
            if (held[static_cast<size_t>(i)]) {
                return false;
            }
        }
        // An empty anyOf means there is no such condition. Without this exit any_of over an empty
        // range would give false and every all of rule would match nothing.
        if (anyOf.empty()) {
            return true;
        }
        return std::any_of(anyOf.begin(), anyOf.end(),
                           [&](int i) { return held[static_cast<size_t>(i)]; });
    }
};

// The groups every run starts with, and those a run may ask for later.
inline std::vector<Rule> FirstRules() {
    // Positions matter: the Checker's constructor picks groups for its collectors by index, bit g
    // of the first byte stands for entry g, and Walk relies on entry 1 being Position with Health.
    return {
        {{kPosition}, {}, {}},
        {{kPosition, kHealth}, {}, {}},
        {{}, {kHealth, kName}, {}},
        {{kMarked}, {}, {}},
        {{kPosition}, {}, {kMarked}},
        {{kHealth, kMarked}, {}, {}},
        {{}, {kPosition, kName}, {kMarked}},
    };
}
inline std::vector<Rule> LateRules() {
    // LateGroup takes these one at a time in this order. None equals a first rule, so each one
    // asks for a group the run has not made yet.
    return {
        {{kHealth}, {}, {}},
        {{kName, kPosition}, {}, {kHealth}},
        {{}, {kPosition, kMarked}, {}},
        {{}, {}, {kName}},
    };
}

// One heard notice: kind 'a' added, 'r' removed, 'u' updated.
struct Heard {
    // For 'a' and 'r' the component is in current and previous is null; only 'u' fills both. A
    // departure caused by destroying alone has index -1 and no component.
    char kind;
    const Entity* entity;
    int index;
    const IComponent* previous;
    const IComponent* current;
    // Pointers are compared by address, so a notice with an equal value in another instance is
    // still a difference.
    bool operator==(const Heard&) const = default;
};

// Declared ahead because Recorder keeps a reference to it; the Recorder methods that call into it
// are defined after the class is complete.
class Checker;

// Records what one group tells it and, while it is being told, checks that every group is
// already up to date with the change.
class Recorder final : public IGroupObserver {
public:
    explicit Recorder(Checker& checker) : _checker(checker) {}
    void OnEntityAdded(Group&, Entity* e, int index, IComponent* c) override;
    void OnEntityRemoved(Group&, Entity* e, int index, IComponent* c) override;
    void OnEntityUpdated(Group&, Entity* e, int index, IComponent* previous,
                         IComponent* current) override;
    // Grows for the whole run and is never cleared, so each comparison covers the full history
    // against ModelGroup::expected.
    std::vector<Heard> heard;

private:
    Checker& _checker;
};

// Holds the context under test and the model side by side. Every operation must change both, or
// state that the framework refuses it, before the next Compare; a step that touches just one side
// shows up as a mismatch.
class Checker {
public:
    // flags: which first groups get a recording observer (bit g), the rest only collectors.
    explicit Checker(uint8_t observedGroups) {
        // The size before adding is the index of the group being added. A byte of 5, binary 101,
        // gives recorders to groups 0 and 2.
        for (const Rule& rule : FirstRules()) {
            AddGroup(rule, (observedGroups >> _groups.size()) & 1U);
        }
        auto& g = _groups;
        AddCollector({g[1].group}, {GroupEvent::Added});
        AddCollector({g[2].group}, {GroupEvent::Removed});
        AddCollector({g[3].group}, {GroupEvent::AddedOrRemoved});
        // One collector over two groups with a different event for each, so an entity can come in
        // by joining group 0 or by leaving group 5.
        AddCollector({g[0].group, g[5].group}, {GroupEvent::Added, GroupEvent::Removed});
        AddCollector({g[4].group}, {GroupEvent::Added});
        // Run before any operation, so a later mismatch cannot stem from the starting state.
        Compare("start");
    }
    ~Checker() {
        // Collectors go before the context, as the systems that own them do.
        _collectors.clear();
        for (auto& g : _groups) {
            if (g.recorder) {
                // The group belongs to the context, which outlives _groups and the recorders in
                // it, so the address given in AddGroup is taken back here.
                g.group->RemoveObserver(g.recorder.get());
            }
        }
    }

    void Run(const uint8_t* data, size_t size) {
        size_t at = 0;
        // Gives 0 once the bytes run out, so an operation cut short is still complete: four bytes
        // make two operations, the second with a and b equal to 0.
        auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
        while (at < size) {
            const uint8_t op = next();
            const uint8_t a = next();
            const uint8_t b = next();
            // Noted before the step runs, so a failure inside it already lists the operation. The
            // entity is written by its creation index, because its place in the vector shifts when
            // others are freed.
            _recent.push_back(
                std::to_string(op % 20) + "(" +
                (_entities.empty()
                     ? std::string("-")
                     : std::to_string(_entities[a % _entities.size()].creationIndex)) +
                "," + std::to_string(b) + ")");
            // Keeps the last twelve operations for the failure message.
            if (_recent.size() > 12) {
                _recent.erase(_recent.begin());
            }
            Step(op, a, b);
            Compare(Describe(op));
            ++_step;
        }
    }

private:
    friend class Recorder;

    // One entry for each entity that is alive, or destroyed but still retained. References to an
    // entry last only until _entities grows or shrinks.
    struct ModelEntity {
        TestEntity* e = nullptr;
        int creationIndex = 0;
        bool enabled = true;
        // The context's own hold, worth one in the retain count until the entity is destroyed.
        bool heldByContext = true;
        std::vector<int> owners;  // owner tokens 0..2
        // The framework's own instances, null where the component is absent, so that Compare can
        // check identity and not only presence.
        std::array<IComponent*, kTotal> comps{};
        // The values last set. They are not reset when the component goes, so they count only
        // while comps has the matching entry.
        float x = 0;
        int health = 0;
        std::string name;
        [[nodiscard]] std::array<bool, kTotal> Held() const {
            std::array<bool, kTotal> held{};
            for (size_t i = 0; i < kTotal; ++i) {
                held[i] = comps[i] != nullptr;
            }
            return held;
        }
    };
    struct ModelGroup {
        Rule rule;
        Group* group;
        // Kept in the framework's documented order, since Compare checks the sequence and not just
        // the set.
        std::vector<const Entity*> members;
        std::unique_ptr<Recorder> recorder;
        // Filled only when there is a recorder; otherwise both histories stay out of the
        // comparison.
        std::vector<Heard> expected;
    };
    struct ModelCollector {
        std::unique_ptr<Collector> collector;
        // Indices into _groups, not pointers, because that vector may move its entries when a late
        // group is added. Entry k belongs with events[k].
        std::vector<int> groups;
        std::vector<GroupEvent> events;
        // Each entity once, in the order first collected. Every entry adds one to that entity's
        // retain count.
        std::vector<const Entity*> held;
        bool active = true;
    };

    void AddGroup(const Rule& rule, bool observed) {
        ModelGroup g{rule, &_ctx.GetGroup(rule.Build()), {}, nullptr, {}};
        // A group asked for late starts with whatever the framework lists; it must be exactly
        // the matching entities.
        for (Entity* e : g.group->members()) {
            g.members.push_back(e);
        }
        if (observed) {
            // Allocated on its own so that its address, which the group keeps, stays the same when
            // _groups moves its entries.
            g.recorder = std::make_unique<Recorder>(*this);
            g.group->AddObserver(g.recorder.get());
        }
        _groups.push_back(std::move(g));
    }
    // Each group must already be in _groups and have an event at the same position; the loop turns
    // the pointers into indices.
    void AddCollector(std::vector<Group*> groups, std::vector<GroupEvent> events) {
        ModelCollector c;
        for (Group* group : groups) {
            for (size_t i = 0; i < _groups.size(); ++i) {
                if (_groups[i].group == group) {
                    c.groups.push_back(static_cast<int>(i));
                }
            }
        }
        c.events = events;
        c.collector = std::make_unique<Collector>(std::span<Group* const>(groups),
                                                  std::span<const GroupEvent>(events));
        _collectors.push_back(std::move(c));
    }

    // Null when there is nothing to pick from, which also avoids a modulo by zero. Destroyed
    // entities that are still held can be picked too, and that is how the refusals on them get
    // tried.
    ModelEntity* Pick(uint8_t which) {
        if (_entities.empty()) {
            return nullptr;
        }
        return &_entities[which % _entities.size()];
    }
    ModelEntity& Of(const Entity* e) {
        for (auto& m : _entities) {
            if (m.e == e) {
                return m;
            }
        }
        Fail("an entity the model does not know");
    }

    // --- the model's rules -------------------------------------------------------------------

    void Collect(ModelCollector& c, const Entity* e) {
        // An entity already held is not added again, so it keeps its first place and its single
        // hold.
        if (c.active && std::find(c.held.begin(), c.held.end(), e) == c.held.end()) {
            c.held.push_back(e);
        }
    }
    void HeardByGroup(int g, char kind, const Entity* e, int index, const IComponent* previous,
                      const IComponent* current) {
        ModelGroup& group = _groups[static_cast<size_t>(g)];
        if (group.recorder) {
            group.expected.push_back({kind, e, index, previous, current});
        }
        for (auto& c : _collectors) {
            for (size_t k = 0; k < c.groups.size(); ++k) {
                // Collectors have no event for an update. A replace reaches them through the 'r'
                // and 'a' that come before it, and one listening for both keeps the entity just
                // once.
                if (c.groups[k] != g || kind == 'u') {
                    continue;
                }
                const GroupEvent ev = c.events[k];
                if (ev == GroupEvent::AddedOrRemoved || (kind == 'a' && ev == GroupEvent::Added) ||
                    (kind == 'r' && ev == GroupEvent::Removed)) {
                    Collect(c, e);
                }
            }
        }
    }
    // Membership after a component at index was added or removed on m (already applied).
    void UpdateGroups(ModelEntity& m, int index, const IComponent* component) {
        const auto held = m.Held();
        for (size_t g = 0; g < _groups.size(); ++g) {
            ModelGroup& group = _groups[g];
            // This is also why adding Position to a new entity does not bring it into a group
            // whose only condition is none of Name.
            if (!group.rule.Involves(index)) {
                continue;
            }
            auto& members = group.members;
            auto at = std::find(members.begin(), members.end(), m.e);
            const bool was = at != members.end();
            const bool now = m.enabled && group.rule.Matches(held);
            if (!was && now) {
                members.push_back(m.e);
                HeardByGroup(static_cast<int>(g), 'a', m.e, index, nullptr, component);
            } else if (was && !now) {
                *at = members.back();
                // With [A, B, C, D] and B leaving, D has been copied into B's place and the last
                // slot goes, which gives [A, D, C].
                members.pop_back();
                HeardByGroup(static_cast<int>(g), 'r', m.e, index, nullptr, component);
            }
        }
    }
    void Replaced(ModelEntity& m, int index, const IComponent* previous,
                  const IComponent* current) {
        // Membership stays as it is, so no vector changes; only groups that list the entity and
        // name the index are told. Replacing Health 1 by 2 gives 'r' with the old instance, 'a'
        // with the new one, then 'u' with both.
        for (size_t g = 0; g < _groups.size(); ++g) {
            ModelGroup& group = _groups[g];
            if (!group.rule.Involves(index) ||
                std::find(group.members.begin(), group.members.end(), m.e) == group.members.end()) {
                continue;
            }
            HeardByGroup(static_cast<int>(g), 'r', m.e, index, nullptr, previous);
            HeardByGroup(static_cast<int>(g), 'a', m.e, index, nullptr, current);
            HeardByGroup(static_cast<int>(g), 'u', m.e, index, previous, current);
        }
    }
    int CollectorsHolding(const Entity* e) const {
        int n = 0;
        for (const auto& c : _collectors) {
            n += std::count(c.held.begin(), c.held.end(), e) > 0 ? 1 : 0;
        }
        return n;
    }
    // An entity that is alive, retained by tokens 0 and 2 and held by one collector comes to 1 + 2
    // + 1 = 4.
    int RetainCount(const ModelEntity& m) const {
        return (m.heldByContext ? 1 : 0) + static_cast<int>(m.owners.size()) +
               CollectorsHolding(m.e);
    }
    // A destroyed entity nobody holds goes back to the free list; the model forgets it.
    void FreeIfUnheld() {
        // The index stays put after an erase, because the next entry slides into its place.
        // Erasing also shifts entries, so a caller must not use a ModelEntity reference after this
        // call.
        for (size_t i = 0; i < _entities.size();) {
            if (!_entities[i].enabled && RetainCount(_entities[i]) == 0) {
                _free.push_back(_entities[i].e);
                _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // The entity must be in the list. The last one takes its place, the same order rule as for
    // groups.
    void RemoveFromAlive(const Entity* e) {
        auto at = std::find(_alive.begin(), _alive.end(), e);
        *at = _alive.back();
        _alive.pop_back();
    }
    // The framework takes a value component's instance from the top of its index's stack.
    IComponent* ExpectedInstance(int index) {
        auto& pool = _pools[static_cast<size_t>(index)];
        if (pool.empty()) {
            return nullptr;  // a new one: any address the stack does not hold
        }
        IComponent* top = pool.back();
        // Taken off the model's stack here, so this is to be called exactly once for each add or
        // replace that succeeds.
        pool.pop_back();
        return top;
    }
    // Stores the instance the entity really has, so it must run before UpdateGroups or the new
    // component would not count as held.
    void CheckInstance(ModelEntity& m, int index, IComponent* expected) {
        IComponent* got = m.e->GetComponent(index);
        if (expected != nullptr && got != expected) {
            Fail("component " + std::to_string(index) + " is not the instance on top of its stack");
        }
        // A new instance has no address to predict, so all that can be checked is that it is not
        // one still lying on the stack. The flag is left out because no stack is modelled for it.
        if (expected == nullptr && index != kMarked) {
            const auto& pool = _pools[static_cast<size_t>(index)];
            if (std::find(pool.begin(), pool.end(), got) != pool.end()) {
                Fail("a new component " + std::to_string(index) + " is one still on the stack");
            }
        }
        m.comps[static_cast<size_t>(index)] = got;
    }
    // A refused add or replace puts the instance it was handed back on the stack: one taken
    // from there goes back, a new one joins it.
    void KeepRefusedInstance(int index) {
        auto& model = _pools[static_cast<size_t>(index)];
        const ComponentPool& pool = _ctx.GetComponentPool(index);
        // From a stack [A, B] the refused call takes B and puts it back, so the model needs no
        // change. With an empty stack the new instance's address is unknown, so it is adopted from
        // the framework; more than one there is left for Compare to report.
        if (model.empty() && pool.size() == 1) {
            model.push_back(pool.back());
        }
    }
    void Recycle(int index, IComponent* instance) {
        if (index != kMarked) {
            _pools[static_cast<size_t>(index)].push_back(instance);
        }
    }

    // --- operations ----------------------------------------------------------------------------

    template <class F>
    void ExpectRefused(const char* what, F&& f) {
        // Only EcsError counts as a refusal; anything else passes through. That the refused call
        // changed nothing is found by the Compare after the step.
        try {
            f();
        } catch (const EcsError&) {
            return;
        }
        Fail(std::string(what) + " was not refused");
    }

    void Step(uint8_t op, uint8_t a, uint8_t b) {
        // The operations in this first switch need no picked entity, so they run even when there
        // is none. An operation byte of 38 gives 18, which is not among them and goes on to the
        // second switch.
        switch (op % 20) {
            case 0:
            case 1:
                return Create();
            case 12:
                // The constructor makes collectors and none is ever taken out during a run, so the
                // modulo never meets zero.
                return ClearCollector(_collectors[b % _collectors.size()]);
            case 13:
                return Walk();
            case 14:
                return LateGroup(b);
            case 16:
                return ToggleCollector(_collectors[b % _collectors.size()]);
            case 17:
                return DestroyThroughSnapshot(b);
            default:
                break;
        }
        ModelEntity* m = Pick(a);
        if (m == nullptr) {
            return;
        }
        // Maps the byte 0..255 to -128..127, so negative values are tried as well.
        const int value = static_cast<int>(b) - 128;
        switch (op % 20) {
            case 2:
            case 18:
                return AddValue(*m, kPosition, value);
            case 3:
                return AddValue(*m, kHealth, value);
            case 4:
                return AddValue(*m, kName, value);
            case 5:
                return SetMarked(*m, (b & 1U) != 0);
            case 6:
                return ReplaceValue(*m, kPosition, value);
            case 7:
                return ReplaceValue(*m, kHealth, value);
            case 8:
                return Remove(*m, static_cast<int>(b % kTotal));
            case 9:
                return Destroy(*m);
            case 10:
                return Retain(*m, b % 3);
            case 11:
                return Release(*m, b % 3);
            case 15:
                return RemoveAll(*m);
            default:
                // Only 19 ends up here. It flips the flag; on a destroyed entity, which holds
                // nothing, it asks for on and has to be refused.
                return SetMarked(*m, !m->e->HasComponent(kMarked));
        }
    }

    void Create() {
        // Bounds the live entities, as the model searches its vectors one by one. Destroyed
        // entities that are still held do not count towards this.
        if (_alive.size() >= 48) {
            return;
        }
        TestEntity* e = _ctx.Create();
        // Which freed object comes back is left open; it only has to be one of them as long as
        // there are any.
        if (!_free.empty()) {
            auto at = std::find(_free.begin(), _free.end(), e);
            if (at == _free.end()) {
                Fail("a new entity object was made while freed ones were waiting");
            }
            _free.erase(at);
        }
        // Entries here are alive or still retained, so handing one out again would give two users
        // the same object.
        for (const auto& known : _entities) {
            if (known.e == e) {
                Fail("an entity still held was handed out again");
            }
        }
        ModelEntity made;
        made.e = e;
        // Counts every creation, so a reused object gets a fresh number and is not taken for its
        // former self in messages.
        made.creationIndex = _creationIndex++;
        _entities.push_back(std::move(made));
        _alive.push_back(e);
        // A new entity joins no group, not even one of "none of" alone: a change of its own
        // brings it in.
    }
    void AddValue(ModelEntity& m, int index, int value) {
        if (!m.enabled || m.comps[static_cast<size_t>(index)] != nullptr) {
            ExpectRefused("adding to a destroyed entity or a held component",
                          [&] { DoAdd(m, index, value); });
            KeepRefusedInstance(index);
            return;
        }
        // An empty stack gives null, which tells CheckInstance to expect a new instance.
        IComponent* expected = ExpectedInstance(index);
        DoAdd(m, index, value);
        // Fills in comps first; UpdateGroups then matches on it and passes the stored instance on
        // to the expected notices.
        CheckInstance(m, index, expected);
        SetValue(m, index, value);
        UpdateGroups(m, index, m.comps[static_cast<size_t>(index)]);
    }
    // Any index other than kPosition and kHealth is treated as a name, so kMarked must never be
    // passed here or to SetValue.
    static void DoAdd(ModelEntity& m, int index, int value) {
        if (index == kPosition) {
            m.e->AddPosition(static_cast<float>(value), 0);
        } else if (index == kHealth) {
            m.e->AddHealth(value);
        } else {
            m.e->AddName(std::to_string(value));
        }
    }
    static void SetValue(ModelEntity& m, int index, int value) {
        if (index == kPosition) {
            m.x = static_cast<float>(value);
        } else if (index == kHealth) {
            m.health = value;
        } else {
            m.name = std::to_string(value);
        }
    }
    void ReplaceValue(ModelEntity& m, int index, int value) {
        // Knows only Position and Health; any other index would be replaced as Health.
        auto doReplace = [&] {
            if (index == kPosition) {
                m.e->ReplacePosition(static_cast<float>(value), 0);
            } else {
                m.e->ReplaceHealth(value);
            }
        };
        if (!m.enabled) {
            ExpectRefused("replacing on a destroyed entity", doReplace);
            KeepRefusedInstance(index);
            return;
        }
        // Read before CheckInstance overwrites the entry, since the old instance is needed for
        // recycling and for the notices.
        IComponent* previous = m.comps[static_cast<size_t>(index)];
        IComponent* expected = ExpectedInstance(index);
        doReplace();
        CheckInstance(m, index, expected);
        SetValue(m, index, value);
        IComponent* current = m.comps[static_cast<size_t>(index)];
        if (previous == nullptr) {
            UpdateGroups(m, index, current);  // a replace of nothing adds
        } else {
            // Comes after the new instance was taken from the stack. With [A] on the stack and B
            // on the entity, A is put on the entity and B goes on the stack, so a replace never
            // gets back the instance it replaces.
            Recycle(index, previous);
            Replaced(m, index, previous, current);
        }
    }
    void SetMarked(ModelEntity& m, bool on) {
        const bool held = m.comps[kMarked] != nullptr;
        if (!m.enabled) {
            // A destroyed entity holds no flag, so turning it on must be refused. Turning it off
            // would change nothing and is not tried.
            if (on != held) {
                ExpectRefused("a flag on a destroyed entity", [&] { m.e->SetMarked(on); });
            }
            return;
        }
        m.e->SetMarked(on);
        if (on == held) {
            return;  // nothing changes, nobody hears
        }
        if (on) {
            // Null here only means that there is no stack to compare with; the call is made to
            // store the instance.
            CheckInstance(m, kMarked, nullptr);
            UpdateGroups(m, kMarked, m.comps[kMarked]);
        } else {
            IComponent* previous = m.comps[kMarked];
            m.comps[kMarked] = nullptr;
            UpdateGroups(m, kMarked, previous);
        }
    }
    void Remove(ModelEntity& m, int index) {
        if (!m.enabled || m.comps[static_cast<size_t>(index)] == nullptr) {
            ExpectRefused("removing from a destroyed entity or an absent component",
                          [&] { m.e->RemoveComponent(index); });
            return;
        }
        // Kept because the entry is cleared before the groups are updated, while the removed
        // notice still has to name this instance.
        IComponent* previous = m.comps[static_cast<size_t>(index)];
        m.e->RemoveComponent(index);
        m.comps[static_cast<size_t>(index)] = nullptr;
        Recycle(index, previous);
        UpdateGroups(m, index, previous);
    }
    // Every component in index order, each removal heard as it happens.
    void RemoveEach(ModelEntity& m) {
        // Groups are updated after each single removal, so passing states count. With a group for
        // none of Name, an entity holding Name joins at the moment Name goes, even if everything
        // else is being stripped as well.
        for (int index = 0; index < kTotal; ++index) {
            IComponent* previous = m.comps[static_cast<size_t>(index)];
            if (previous != nullptr) {
                m.comps[static_cast<size_t>(index)] = nullptr;
                Recycle(index, previous);
                UpdateGroups(m, index, previous);
            }
        }
    }
    void RemoveAll(ModelEntity& m) {
        if (!m.enabled) {
            return;  // what the framework does with a destroyed entity here is not a rule
        }
        // The framework runs first and its recorders hear the removals; RemoveEach then works out
        // what they should have heard.
        m.e->RemoveAllComponents();
        RemoveEach(m);
    }
    void Destroy(ModelEntity& m) {
        if (!m.enabled) {
            ExpectRefused("destroying a destroyed entity", [&] { m.e->Destroy(); });
            return;
        }
        m.e->Destroy();
        RemoveFromAlive(m.e);
        // The entity stays enabled in the model during this loop. If it were disabled first,
        // UpdateGroups would make it leave at the first index a group names and would miss joins
        // such as the one into none of Name.
        RemoveEach(m);
        m.enabled = false;
        // Groups that match no component at all let it go last.
        for (size_t g = 0; g < _groups.size(); ++g) {
            auto& members = _groups[g].members;
            auto at = std::find(members.begin(), members.end(), m.e);
            if (at != members.end()) {
                *at = members.back();
                members.pop_back();
                // No component caused this departure, hence index -1 and two nulls. Collectors
                // listening for removals take the entity in here too.
                HeardByGroup(static_cast<int>(g), 'r', m.e, -1, nullptr, nullptr);
            }
        }
        // Collectors may have picked the entity up during the removals above, and owners may still
        // retain it; then it stays in _entities as destroyed but held, and otherwise it is freed
        // at once.
        m.heldByContext = false;
        FreeIfUnheld();
    }
    static const void* Owner(int k) {
        // Only the addresses are used: three distinct tokens that stay the same between calls
        // because the array is static.
        static const int owners[3] = {};
        return &owners[k];
    }
    void Retain(ModelEntity& m, int k) {
        // There is no check for enabled, since an entity that is destroyed but still held may be
        // retained too. A token counts once per entity.
        if (std::find(m.owners.begin(), m.owners.end(), k) != m.owners.end()) {
            ExpectRefused("retaining twice", [&] { m.e->Retain(Owner(k)); });
            return;
        }
        m.e->Retain(Owner(k));
        m.owners.push_back(k);
    }
    void Release(ModelEntity& m, int k) {
        auto at = std::find(m.owners.begin(), m.owners.end(), k);
        if (at == m.owners.end()) {
            ExpectRefused("releasing without retaining", [&] { m.e->Release(Owner(k)); });
            return;
        }
        m.owners.erase(at);
        m.e->Release(Owner(k));
        // Frees the entity only if it was destroyed and this was its last hold; a live one is
        // still held by the context. The reference m may be stale afterwards.
        FreeIfUnheld();
    }
    void ClearCollector(ModelCollector& c) {
        c.collector->ClearCollectedEntities();
        c.held.clear();
        // The collector's hold may have been the last one on a destroyed entity.
        FreeIfUnheld();
    }
    void ToggleCollector(ModelCollector& c) {
        if (c.active) {
            c.collector->Deactivate();
            // Switching off lets go of everything collected. Switching on again starts empty and
            // does not take in the group's present members.
            c.held.clear();
            c.active = false;
            FreeIfUnheld();
        } else {
            c.collector->Activate();
            c.active = true;
        }
    }
    void Walk() {
        const ModelGroup& group = _groups[1];  // all of Position and Health
        std::vector<const Entity*> seen;
        TypedGroup<TestEntity>(*group.group)
            .Each<Position, Health>([&](TestEntity* e, const Position& p, const Health& h) {
                // Compares with the model's values, which were recorded when each operation was
                // made and not read back from the framework.
                const ModelEntity& m = Of(e);
                if (p.x != m.x || h.value != m.health) {
                    Fail("a walk handed out other values than the entity holds");
                }
                seen.push_back(e);
            });
        if (seen != group.members) {
            Fail("a walk visited other members or in another order than the group lists");
        }
    }
    void LateGroup(uint8_t b) {
        const std::vector<Rule> late = LateRules();
        // Each late rule is used once; after that the operation does nothing.
        if (_lateMade >= late.size()) {
            return;
        }
        // Bit 0 of b decides on a recorder and bit 1, further down, on the collector's event: b =
        // 3 gives a recorder and a collector for Removed.
        AddGroup(late[_lateMade++], (b & 1U) != 0);
        ModelGroup& g = _groups.back();
        // Exactly the matching live entities, whatever their order.
        std::vector<const Entity*> expected;
        for (const auto& m : _entities) {
            // Entities that already exist are taken in by matching alone, even for none of Name,
            // unlike a new entity, which must change first.
            if (m.enabled && g.rule.Matches(m.Held())) {
                expected.push_back(m.e);
            }
        }
        // Sorted as a copy, because g.members has to keep the framework's order for later
        // comparisons.
        auto got = g.members;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        if (got != expected) {
            Fail("a group asked for late does not hold exactly the matching entities");
        }
        AddCollector({g.group}, {(b & 2U) != 0 ? GroupEvent::Removed : GroupEvent::Added});
    }
    // Walking the context's snapshot while destroying every other entity of it.
    void DestroyThroughSnapshot(uint8_t b) {
        // Held by value for the whole walk, and it must keep its contents while Destroy shortens
        // the context's list.
        EntitySnapshot snapshot = _ctx.GetEntities();
        std::vector<const Entity*> visited;
        int i = 0;
        for (Entity* e : snapshot) {
            visited.push_back(e);
            // An even b destroys positions 0, 2, 4 and so on, an odd b positions 1, 3, 5. Of looks
            // the entry up anew each time, since freeing an entity shifts the others.
            if ((i++ + b) % 2 == 0 && e->isEnabled()) {
                Destroy(Of(e));
            }
        }
        if (visited.size() != snapshot.size()) {
            Fail("a snapshot walk did not visit each entity once");
        }
    }

    // --- comparing -----------------------------------------------------------------------------

    [[noreturn]] void Fail(const std::string& what) const {
        std::ostringstream out;
        // Steps count from 0, and the number goes up only after a step has been compared.
        out << "step " << _step << ": " << what << "; the last operations (entity, byte):";
        for (const std::string& r : _recent) {
            out << ' ' << r;
        }
        throw ModelMismatch(out.str());
    }
    static std::string Describe(uint8_t op) { return "after operation " + std::to_string(op % 20); }

    // Called from inside a notice of a change at index: every group that involves it already
    // reflects the change.
    void CheckGroupsUpToDate(const Entity* e, int index) {
        // A departure through destroying has index -1, which names no component and so no groups
        // to look at.
        if (index < 0) {
            return;
        }
        const ModelEntity* m = nullptr;
        for (const auto& known : _entities) {
            if (known.e == e) {
                m = &known;
            }
        }
        if (m == nullptr) {
            return;
        }
        // Taken from the framework, because the model applies the change only after the call that
        // is sending this notice.
        const auto held = ActualHeld(*m);
        for (const auto& g : _groups) {
            if (!g.rule.Involves(index)) {
                continue;
            }
            // For the 'r' of a replace the entity still holds the component and matches, so it
            // must still be listed.
            const bool should = m->e->isEnabled() && g.rule.Matches(held);
            if (g.group->ContainsEntity(e) != should) {
                Fail("an observer heard of a change before every group was up to date");
            }
        }
    }
    static std::array<bool, kTotal> ActualHeld(const ModelEntity& m) {
        std::array<bool, kTotal> held{};
        for (int i = 0; i < kTotal; ++i) {
            held[static_cast<size_t>(i)] = m.e->HasComponent(i);
        }
        return held;
    }

    void Compare(const std::string& when) {
        for (size_t g = 0; g < _groups.size(); ++g) {
            ModelGroup& group = _groups[g];
            std::vector<const Entity*> got(group.group->members().begin(),
                                           group.group->members().end());
            if (got != group.members) {
                Fail(when + ": group " + std::to_string(g) + " lists " + List(got) +
                     ", the model " + List(group.members));
            }
            std::vector<const Entity*> snapshot;
            // Checked apart from members() because snapshots are cached: one that was not renewed
            // after a change would differ only here.
            for (Entity* e : group.group->GetEntities()) {
                snapshot.push_back(e);
            }
            if (snapshot != group.members) {
                Fail(when + ": group " + std::to_string(g) + "'s snapshot is not its members");
            }
            if (group.recorder && group.recorder->heard != group.expected) {
                Fail(when + ": group " + std::to_string(g) + "'s observer heard " +
                     List(group.recorder->heard) + ", the model " + List(group.expected));
            }
        }
        for (size_t c = 0; c < _collectors.size(); ++c) {
            auto got = _collectors[c].collector->collectedEntities();
            // The form with both ends also compares the lengths, so a missing or extra entity at
            // the end is found.
            if (!std::equal(got.begin(), got.end(), _collectors[c].held.begin(),
                            _collectors[c].held.end())) {
                Fail(when + ": collector " + std::to_string(c) + " holds " +
                     List(std::vector<const Entity*>(got.begin(), got.end())) + ", the model " +
                     List(_collectors[c].held));
            }
        }
        std::vector<const Entity*> alive;
        for (Entity* e : _ctx.GetEntities()) {
            alive.push_back(e);
        }
        if (alive != _alive) {
            Fail(when + ": the context lists " + List(alive) + ", the model " + List(_alive));
        }
        int retained = 0;
        for (const auto& m : _entities) {
            // Entries that are not enabled are exactly the destroyed entities someone still holds,
            // which is what the context's retained count is checked against.
            retained += m.enabled ? 0 : 1;
            if (m.e->isEnabled() != m.enabled || m.e->creationIndex() != m.creationIndex) {
                Fail(when + ": entity " + std::to_string(m.creationIndex) +
                     " is enabled or numbered otherwise than the model");
            }
            if (m.e->retainCount() != RetainCount(m)) {
                Fail(when + ": entity " + std::to_string(m.creationIndex) + " retain count " +
                     std::to_string(m.e->retainCount()) + ", the model " +
                     std::to_string(RetainCount(m)));
            }
            for (int i = 0; i < kTotal; ++i) {
                if (m.e->HasComponent(i) != (m.comps[static_cast<size_t>(i)] != nullptr) ||
                    (m.e->HasComponent(i) &&
                     m.e->GetComponent(i) != m.comps[static_cast<size_t>(i)])) {
                    Fail(when + ": entity " + std::to_string(m.creationIndex) + " component " +
                         std::to_string(i) + " differs");
                }
            }
            // Each value is read only while its component is held, since the model's copy is out
            // of date after a removal.
            if ((m.comps[kPosition] && m.e->position().x != m.x) ||
                (m.comps[kHealth] &&
                 static_cast<const Health*>(m.e->GetComponent(kHealth))->value != m.health) ||
                (m.comps[kName] &&
                 static_cast<const Name*>(m.e->GetComponent(kName))->value != m.name)) {
                Fail(when + ": entity " + std::to_string(m.creationIndex) + " values differ");
            }
        }
        if (_ctx.count() != static_cast<int>(_alive.size()) ||
            _ctx.retainedEntitiesCount() != retained ||
            _ctx.reusableEntitiesCount() != static_cast<int>(_free.size())) {
            Fail(when + ": the context's live, retained or free counts differ");
        }
        for (int i = 0; i < kTotal; ++i) {
            // The flag's instances are not tracked by the model, so there is nothing to compare
            // with.
            if (i == kMarked) {
                continue;
            }
            const ComponentPool& pool = _ctx.GetComponentPool(i);
            const auto& model = _pools[static_cast<size_t>(i)];
            // Compared from bottom to top, so the same instances in another order are a difference
            // too; the order decides which one is handed out next.
            if (!std::equal(pool.begin(), pool.end(), model.begin(), model.end())) {
                Fail(when + ": the recycling stack of component " + std::to_string(i) + " is " +
                     List(std::vector<const IComponent*>(pool.begin(), pool.end())) +
                     ", the model " +
                     List(std::vector<const IComponent*>(model.begin(), model.end())));
            }
        }
    }

    template <class T>
    static std::string List(const std::vector<T>& items) {
        std::ostringstream out;
        out << '[';
        for (const auto& item : items) {
            // Heard has no output operator, so its fields are written one by one; other items
            // print as they are, which for pointers is the address.
            if constexpr (std::is_same_v<T, Heard>) {
                out << ' ' << item.kind << ':' << item.entity << '@' << item.index << ':'
                    << item.previous << '>' << item.current;
            } else {
                out << ' ' << item;
            }
        }
        out << " ]";
        return out.str();
    }

    // Declared first and so destroyed last, after the groups, recorders and collectors that refer
    // to it.
    TestContext _ctx;
    std::vector<ModelGroup> _groups;
    std::vector<ModelCollector> _collectors;
    std::vector<ModelEntity> _entities;  // alive, and destroyed but still held
    std::vector<const Entity*> _alive;
    std::vector<const Entity*> _free;
    // The back of each vector is the top of the stack. The slot for kMarked stays empty.
    std::array<std::vector<IComponent*>, kTotal> _pools;
    int _creationIndex = 0;
    size_t _lateMade = 0;
    int _step = 0;
    std::vector<std::string> _recent;
};

inline void Recorder::OnEntityAdded(Group&, Entity* e, int index, IComponent* c) {
    // Written down before the check, so the notice is on record even if the check throws out of
    // the framework call.
    heard.push_back({'a', e, index, nullptr, c});
    _checker.CheckGroupsUpToDate(e, index);
}
inline void Recorder::OnEntityRemoved(Group&, Entity* e, int index, IComponent* c) {
    heard.push_back({'r', e, index, nullptr, c});
    _checker.CheckGroupsUpToDate(e, index);
}
inline void Recorder::OnEntityUpdated(Group&, Entity* e, int index, IComponent* previous,
                                      IComponent* current) {
    heard.push_back({'u', e, index, previous, current});
    _checker.CheckGroupsUpToDate(e, index);
}

// The first byte chooses which groups have a recording observer; the rest are operations.
inline void Check(const uint8_t* data, size_t size) {
    // Without a first byte there is no choice of observers, and data[0] may not be read.
    if (size == 0) {
        return;
    }
    Checker checker(data[0]);
    // With a single byte nothing is left to run, and only the comparison at the start takes place.
    checker.Run(data + 1, size - 1);
}

}  // namespace EcsModel
