// How components are kept: side by side per index, found through the context's columns, and
// matched against groups by their bits, for contexts of any size.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestContext.h"
#include "engine/ecs/Collector.h"
#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Matcher.h"

using namespace EcsTest;

namespace {

// A context of any number of components, all of one type holding a string (so a component
// whose destructor never ran shows as a leak in the sanitizer build).
struct Tag final : IComponent {
    std::string text;
};
// A Tag's text plus four doubles, so an instance needs more room than a Tag does at the same
// index.
struct WideTag final : IComponent {
    std::string text;
    double extra[4] = {};
};

class WideEntity final : public Entity {
public:
    // The text is filled in before AddComponent hands the instance over, so the entity does not
    // hold a half-written component.
    void Add(int index, const std::string& text) {
        auto* c = CreateComponent<Tag>(index);
        c->text = text;
        AddComponent(index, c);
    }
    void Replace(int index, const std::string& text) {
        auto* c = CreateComponent<Tag>(index);
        c->text = text;
        ReplaceComponent(index, c);
    }
    // The cast is unchecked, so the index must hold a Tag, as Add and Replace put there, and not a
    // WideTag.
    const std::string& text(int index) const {
        return static_cast<const Tag*>(GetComponent(index))->text;
    }
};

// The caller owns names, and the tests declare it ahead of the context so that it outlives it. It
// is filled completely before info reads from it, because a push_back that grows the vector moves
// the strings already in it.
ContextInfo WideInfo(int total, std::vector<std::string>& names) {
    ContextInfo info{"Wide", {}, {}};
    names.clear();
    for (int i = 0; i < total; ++i) {
        names.push_back(fmt::format("C{}", i));
    }
    for (const auto& n : names) {
        info.componentNames.push_back(n);
        info.componentTypes.push_back({"Tag", typeid(Tag)});
    }
    return info;
}

class WideContext final : public Context {
public:
    WideContext(int total, std::vector<std::string>& names)
        : Context(total, 0, WideInfo(total, names), &MakeSafeRetainTracker,
                  EntityFactory::For<WideEntity>()) {}
    // The downcast holds because the factory given to the base class makes WideEntity objects.
    WideEntity* Create() { return static_cast<WideEntity*>(CreateEntity()); }
};

// An entity type that counts how many of its objects were made and ended.
class CountedEntity final : public Entity {
public:
    // The counters are static, so they carry over between contexts and a test has to zero them
    // before it counts.
    CountedEntity() { ++made; }
    ~CountedEntity() override { ++ended; }
    static inline int made = 0;
    static inline int ended = 0;
};

class CountedContext final : public Context {
public:
    CountedContext()
        : Context(kTotal, 0, TestInfo(), &MakeSafeRetainTracker,
                  EntityFactory::For<CountedEntity>()) {}
};

}  // namespace

TEST(Storage, ComponentsStayWhereTheyAreWhileHeldAcrossManyEntitiesAndTheirReuse) {
    std::vector<std::string> names;
    WideContext ctx(3, names);
    // More entity objects than one block of columns holds, some destroyed and made again.
    std::vector<WideEntity*> entities;
    // Addresses are noted right after each Add, to be compared once other entities have come and
    // gone.
    std::vector<const IComponent*> addresses;
    for (int i = 0; i < 300; ++i) {
        WideEntity* e = ctx.Create();
        e->Add(i % 3, fmt::format("e{}", i));
        entities.push_back(e);
        addresses.push_back(e->GetComponent(i % 3));
    }
    // Destroys i = 0, 7, ..., 294, which is 43 entities and leaves 257 of the first 300.
    for (int i = 0; i < 300; i += 7) {
        entities[static_cast<size_t>(i)]->Destroy();
    }
    // These can take over the objects just destroyed, so a pointer kept in entities at a multiple
    // of 7 may now stand for a "late" entity. The check below skips those positions for that
    // reason.
    for (int i = 0; i < 100; ++i) {
        ctx.Create()->Add(1, fmt::format("late{}", i));
    }
    int keptWithOne = 0;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 0) {
            continue;
        }
        // Of the 100 values of i with i % 3 == 1, the 14 that are also multiples of 7 (7, 28, ...,
        // 280) were destroyed, so this ends at 86. With the 100 late entities, the group for index
        // 1 must count 186.
        keptWithOne += i % 3 == 1 ? 1 : 0;
        WideEntity* e = entities[static_cast<size_t>(i)];
        EXPECT_EQ(e->text(i % 3), fmt::format("e{}", i));
        EXPECT_EQ(e->GetComponent(i % 3), addresses[static_cast<size_t>(i)]);
        EXPECT_EQ(e->componentCount(), 1);
    }
    EXPECT_EQ(ctx.count(), 300 - 43 + 100);
    EXPECT_EQ(ctx.GetGroup(Matcher::AllOf({1})).count(), keptWithOne + 100);
}

TEST(Storage, AReplaceTakesARecycledInstanceAndTheOldOneIsReusedNext) {
    TestContext ctx;
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    const IComponent* first = e->GetComponent(kHealth);
    e->ReplaceHealth(2);
    const IComponent* second = e->GetComponent(kHealth);
    EXPECT_NE(first, second) << "a replace hands the entity another instance";
    // Reading through first still works after the replace because the context keeps the instance
    // for reuse, and nothing has written to it yet.
    EXPECT_EQ(static_cast<const Health*>(first)->value, 1) << "the old one is left as it was";
    e->ReplaceHealth(3);
    // Only the address is compared: the instance behind first now carries the value 3.
    EXPECT_EQ(e->GetComponent(kHealth), first) << "and is the next one reused";
}

TEST(Storage, AnIndexFirstUsedWithOneTypeStillTakesAnotherOfADifferentSize) {
    std::vector<std::string> names;
    WideContext ctx(2, names);
    WideEntity* a = ctx.Create();
    a->Add(0, "small");
    WideEntity* b = ctx.Create();
    // Made directly because Add only makes Tags. Index 0 has already served a Tag for entity a, so
    // the larger type arrives second.
    auto* wide = b->CreateComponent<WideTag>(0);
    wide->text = "wide";
    // The last double lies beyond the size of a Tag, so reading 2.5 back, with a's text unchanged,
    // shows that the instance got room of its own size.
    wide->extra[3] = 2.5;
    b->AddComponent(0, wide);
    EXPECT_EQ(static_cast<const WideTag*>(b->GetComponent(0))->extra[3], 2.5);
    EXPECT_EQ(a->text(0), "small");
    // Both types are given up at index 0 while the context is still alive.
    b->Destroy();
    a->Destroy();
    // Components made outside the context are freed with it, too.
    ctx.Create()->AddComponent(1, new Tag());
}

TEST(Matcher, MatchesByBitsAcrossWordsAndByIndicesBeyond128) {
    struct Case {
        int total;
        std::vector<int> held;
        std::vector<int> allOf;  // a case has all-of or any-of indices, not both
        std::vector<int> anyOf;
        std::vector<int> noneOf;
        bool matches;
    };
    // Indices 0 to 63 fall in the first 64-bit word, 64 to 127 in the second, and 128 upwards are
    // matched by index. Holding {127, 128} with all-of {127} and none-of {128} passes the word
    // test and must still fail on the index beyond it.
    const std::vector<Case> cases = {
        {4, {0, 2}, {0, 2}, {}, {}, true},
        {4, {0, 2}, {0, 1}, {}, {}, false},
        {70, {63, 64}, {63, 64}, {}, {}, true},
        {70, {63}, {63, 64}, {}, {}, false},
        {70, {63}, {}, {64, 65}, {}, false},
        {70, {65}, {}, {1, 65}, {}, true},
        {70, {0, 69}, {0}, {}, {69}, false},
        {130, {127, 128}, {127}, {}, {}, true},
        {130, {127, 128}, {127}, {}, {128}, false},
        {130, {129}, {}, {3, 129}, {}, true},
        {130, {129}, {}, {3, 128}, {}, false},
        {130, {5}, {5}, {}, {64, 128}, true},
        // All of and none of in both words at once, any of beside none of, and an index
        // both required and excluded (nothing can match).
        {70, {0, 64, 65}, {0, 64}, {}, {1, 65}, false},
        {70, {0, 64}, {0, 64}, {}, {1, 65}, true},
        {70, {2, 64}, {}, {2, 3}, {64}, false},
        {70, {2, 65}, {}, {2, 3}, {64}, true},
        {4, {0}, {0}, {}, {0}, false},
        {4, {}, {0}, {}, {0}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        WideContext ctx(c.total, names);
        WideEntity* e = ctx.Create();
        for (int i : c.held) {
            e->Add(i, "x");
        }
        Matcher m = !c.allOf.empty() ? Matcher::AllOf(std::span<const int>(c.allOf))
                    : !c.anyOf.empty() ? Matcher::AnyOf(std::span<const int>(c.anyOf))
                                       : Matcher::AllOf(std::span<const int>());
        // NoneOf returns the extended matcher, so the result is assigned back; {1, 65} is built up
        // in two calls.
        for (int i : c.noneOf) {
            m = m.NoneOf({i});
        }
        SCOPED_TRACE(m.ToString() + " of " + std::to_string(c.total));
        EXPECT_EQ(m.Matches(*e), c.matches);
        // The group is asked for after the entity has its components, so it has to find existing
        // entities and not just follow later changes.
        Group& g = ctx.GetGroup(m);
        EXPECT_EQ(g.ContainsEntity(e), c.matches);
        // Changes are followed the same way.
        for (int i : c.held) {
            e->Replace(i, "y");
        }
        // A replace leaves the set of held indices as it was, so membership must not change
        // either.
        EXPECT_EQ(g.ContainsEntity(e), c.matches);
        e->Destroy();
        EXPECT_FALSE(g.ContainsEntity(e));
    }
}

// A walk over components asks the group whether its members are sure to hold them: by the
// matcher's bits for indices below 128, in either word, and index by index beyond.
TEST(Group, TellsWhetherItsMembersAreSureToHoldComponentsInEitherWordAndBeyond128) {
    struct Case {
        int total;
        std::vector<int> allOf;
        std::vector<int> anyOf;
        std::vector<int> walked;
        bool sure;
    };
    // Sure means that each walked index is among the all-of indices. Any-of {0, 64} does not vouch
    // for index 0, since a member may hold only 64; all-of {0, 64} vouches for 64 alone.
    const std::vector<Case> cases = {
        {70, {0, 64}, {}, {0, 64}, true},
        {70, {0, 64}, {}, {64}, true},
        {70, {0}, {}, {0, 64}, false},
        {70, {64}, {}, {0}, false},
        {70, {}, {0, 64}, {0}, false},
        {130, {5, 128}, {}, {5, 128}, true},
        {130, {5}, {}, {5, 128}, false},
        {130, {}, {127, 128}, {128}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        WideContext ctx(c.total, names);
        Group& g = ctx.GetGroup(!c.allOf.empty() ? Matcher::AllOf(std::span<const int>(c.allOf))
                                                 : Matcher::AnyOf(std::span<const int>(c.anyOf)));
        SCOPED_TRACE(g.ToString());
        // No entity is ever created here, so the answer comes from the matcher and not from
        // looking at members.
        const IndexBits bits = IndexBits::Of(c.walked);
        if (c.sure) {
            EXPECT_NO_THROW(g.CheckMembersHold(bits));
        } else {
            EXPECT_THROW(g.CheckMembersHold(bits), EcsError);
        }
    }
}

namespace {
// A tracker that only counts, so that owners may retain more than once.
struct CountingTracker final : IRetainTracker {
    // Static because the context is given a plain function to make trackers with, which has no
    // state of its own to count in.
    static inline int made = 0;
    int count = 0;
    [[nodiscard]] int retainCount() const override { return count; }
    void Retain(const Entity&, const void*) override { ++count; }
    void Release(const Entity&, const void*) override { --count; }
    // Owners are not told apart: while the count is above zero, the answer is yes for whoever is
    // asked about.
    [[nodiscard]] bool IsRetainedBy(const void*) const override { return count > 0; }
    void Reset() override { count = 0; }
};
std::unique_ptr<IRetainTracker> MakeCountingTracker() {
    ++CountingTracker::made;
    return std::make_unique<CountingTracker>();
}
class CountingContext final : public Context {
public:
    CountingContext()
        : Context(kTotal, 0, TestInfo(), &MakeCountingTracker, EntityFactory::For<TestEntity>()) {}
    TestEntity* Create() { return static_cast<TestEntity*>(CreateEntity()); }
};
}  // namespace

TEST(Storage, AContextsOwnKindOfTrackerDecidesWhoMayRetain) {
    CountingTracker::made = 0;
    CountingContext ctx;
    TestEntity* e = ctx.Create();
    int owner = 0;
    e->Retain(&owner);
    e->Retain(&owner);  // allowed by this tracker
    // A new entity starts at 1, held by its context, and the two retains by the same owner bring
    // it to 3.
    EXPECT_EQ(e->retainCount(), 3);
    e->Destroy();
    // Destroy drops the context's own hold, leaving 2, so the object waits among the retained ones
    // and cannot be reused yet.
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1);
    e->Release(&owner);
    e->Release(&owner);
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1) << "recycled once the count reached zero";
    EXPECT_EQ(ctx.Create(), e);
    EXPECT_EQ(e->retainCount(), 1);
    EXPECT_EQ(CountingTracker::made, 1) << "one tracker per entity object, kept across reuse";
}

TEST(Storage, AContextsOwnKindOfTrackerAlsoCountsWhatCollectorsHold) {
    CountingContext ctx;
    // The collector has to exist before Health is added, since it gathers entities on the group's
    // Added event.
    Collector collector(ctx.GetGroup(Matcher::AllOf({kHealth})), GroupEvent::Added);
    TestEntity* e = ctx.Create();
    e->AddHealth(1);
    // One hold is the context's and one is the collector's. After Destroy the collector's remains,
    // and clearing it is what lets the object be recycled.
    EXPECT_EQ(e->retainCount(), 2);
    e->Destroy();
    EXPECT_EQ(ctx.retainedEntitiesCount(), 1);
    collector.ClearCollectedEntities();
    EXPECT_EQ(ctx.reusableEntitiesCount(), 1);
}

TEST(Storage, EntityObjectsAreMadeSideBySideAndEndWithTheirContext) {
    CountedEntity::made = CountedEntity::ended = 0;
    {
        // The inner block ends the context before the last check, so that the destructors have run
        // by then.
        CountedContext ctx;
        ctx.PrewarmEntities(3);
        std::vector<Entity*> made;
        for (int i = 0; i < 600; ++i) {
            made.push_back(ctx.CreateEntity());
        }
        // Gives up 300 objects, of which the 100 creations below take some again, so 200 are still
        // waiting for reuse when the context ends.
        for (size_t i = 0; i < made.size(); i += 2) {
            made[i]->Destroy();
        }
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(ctx.CreateEntity()->isEnabled());
        }
        EXPECT_EQ(CountedEntity::made, 600) << "the three made ready come first; recycled "
                                               "objects are not made again";
        EXPECT_EQ(CountedEntity::ended, 0);
        // Objects made one after another are neighbours (here within the second batch of
        // objects), each on its own cache lines.
        for (size_t i = 9; i < 20; ++i) {
            // Subtracting the addresses as integers gives a distance in bytes; subtracting Entity
            // pointers would count in units of sizeof(Entity).
            EXPECT_EQ(
                reinterpret_cast<uintptr_t>(made[i]) - reinterpret_cast<uintptr_t>(made[i - 1]),
                sizeof(CountedEntity));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(made[i]) % 64, 0u);
        }
    }
    // Covers the 400 entities still alive as well as the 200 objects waiting for reuse.
    EXPECT_EQ(CountedEntity::ended, 600) << "every object ends with its context";
}

TEST(Storage, AContextOfMoreComponentsThanAnEntityCanCountIsRefused) {
    std::vector<std::string> names;
    try {
        // The info for all 65536 components is built first, as an argument, and then the base
        // constructor throws. The failure after it is reached only if the context was accepted.
        WideContext ctx(Entity::kMaxComponents + 1, names);
        ADD_FAILURE() << "made";
    } catch (const EcsError& error) {
        EXPECT_NE(std::string(error.what()).find("Context Wide was given 65536 components"),
                  std::string::npos)
            << error.what();
    }
}
