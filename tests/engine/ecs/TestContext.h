/*
 * Gives framework tests a ready context whose entities have typed helpers over the index-based
 * component calls. Each helper obtains an instance for its index, fills it and hands it to the
 * entity, while the flag goes through one shared instance. The enum ties the parts together: its
 * values pick the index in the helpers, in the type-to-index lookup and in the lists that describe
 * the context.
 */
#pragma once

#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/ecs/Context.h"
#include "engine/ecs/Entity.h"

// A small context for framework tests: three value components and one flag.
namespace EcsTest {

using namespace Brindlewood::Engine;

// Plain: walks keep copies of it. The others are walked by their instances.
struct Position final : IComponent {
    float x = 0;
    float y = 0;
    // Worked out from the types listed, so a new field counts only once its type is added here.
    static constexpr bool kPlain = kPlainFields<decltype(x), decltype(y)>;
};
struct Health final : IComponent {
    int value = 0;
};
struct Name final : IComponent {
    std::string value;
};
struct Marked final : IComponent {
    bool IsSharedInstance() const override { return true; }
};

// The values are positions in the lists of TestInfo, so both must change together; kTotal stays
// last to equal the number of components.
enum Index { kPosition = 0, kHealth = 1, kName = 2, kMarked = 3, kTotal = 4 };

// The index of each component type, as the access layer gives it for walks over groups.
template <class T>
struct IndexOf;
template <>
struct IndexOf<Position> {
    static constexpr int value = kPosition;
};
template <>
struct IndexOf<Health> {
    static constexpr int value = kHealth;
};
template <>
struct IndexOf<Name> {
    static constexpr int value = kName;
};

class TestEntity final : public Entity {
public:
    template <class T>
    static constexpr int kIndexOf = IndexOf<T>::value;

    void AddPosition(float x, float y) {
        auto* c = CreateComponent<Position>(kPosition);
        c->x = x;
        c->y = y;
        AddComponent(kPosition, c);
    }
    // Fills another instance instead of writing to the held one, so a reference from position()
    // taken earlier does not show the new values.
    void ReplacePosition(float x, float y) {
        auto* c = CreateComponent<Position>(kPosition);
        c->x = x;
        c->y = y;
        ReplaceComponent(kPosition, c);
    }
    const Position& position() const {
        return *static_cast<const Position*>(GetComponent(kPosition));
    }
    void AddHealth(int v) {
        auto* c = CreateComponent<Health>(kHealth);
        c->value = v;
        AddComponent(kHealth, c);
    }
    void ReplaceHealth(int v) {
        auto* c = CreateComponent<Health>(kHealth);
        c->value = v;
        ReplaceComponent(kHealth, c);
    }
    void AddName(std::string v) {
        auto* c = CreateComponent<Name>(kName);
        c->value = std::move(v);
        AddComponent(kName, c);
    }
    // As the access layer writes a flag.
    void SetMarked(bool on) {
        // One instance serves every entity, which works because Marked has no data and reports
        // itself as shared.
        static Marked shared;
        SetFlagAt<kMarked>(on, &shared);
    }
};

inline ContextInfo TestInfo() {
    return ContextInfo{"Test",
                       {"Position", "Health", "Name", "Marked"},
                       {{"Position", typeid(Position)},
                        {"Health", typeid(Health)},
                        {"Name", typeid(Name)},
                        {"Marked", typeid(Marked)}}};
}

class TestContext final : public Context {
public:
    TestContext()
        : Context(kTotal, 0, TestInfo(), &MakeSafeRetainTracker, EntityFactory::For<TestEntity>()) {
    }
    TestEntity* Create() { return static_cast<TestEntity*>(CreateEntity()); }
};

// Unchecked, so e must really be a TestEntity, such as one made by a TestContext.
inline TestEntity* As(Entity* e) {
    return static_cast<TestEntity*>(e);
}

}  // namespace EcsTest
