// Walking a group's members by their components, without going through the entity objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TestContext.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/TypedGroup.h"

using namespace EcsTest;

namespace {

using TestGroup = TypedGroup<TestEntity>;

struct Seen {
    TestEntity* entity;
    int health;
    float x;
};

std::vector<Seen> Walk(const TestGroup& group) {
    std::vector<Seen> seen;
    group.Each<Health, Position>([&](TestEntity* e, const Health& h, const Position& p) {
        seen.push_back({e, h.value, p.x});
    });
    return seen;
}

}  // namespace

TEST(Walk, HandsEveryMemberItsOwnComponentsInMemberOrderAfterMembersLeftAndJoined) {
    TestContext ctx;
    TestGroup group(ctx.GetGroup(Matcher::AllOf({kHealth, kPosition})));
    // Across more than one block of slots, with members leaving from the middle and recycled
    // entities joining: the walk must stay in step with members(), both when the group is first
    // walked after all that and when it was walked early on and then kept changing.
    auto expectInStep = [&group] {
        std::vector<Seen> seen = Walk(group);
        auto members = group.group().members();
        ASSERT_EQ(seen.size(), members.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].entity, members[i]);
            const auto* health = static_cast<const Health*>(seen[i].entity->GetComponent(kHealth));
            EXPECT_EQ(seen[i].health, health->value);
            EXPECT_EQ(seen[i].x, seen[i].entity->position().x);
            EXPECT_EQ(static_cast<float>(seen[i].health), seen[i].x);
        }
    };
    TestGroup walkedEarly(ctx.GetGroup(Matcher::AllOf({kHealth, kPosition}).NoneOf({kName})));
    std::vector<TestEntity*> made;
    for (int i = 0; i < 600; ++i) {
        if (i == 10) {
            EXPECT_EQ(Walk(walkedEarly).size(), 10U);
        }
        TestEntity* e = ctx.Create();
        e->AddHealth(i);
        e->AddPosition(static_cast<float>(i), 0);
        made.push_back(e);
    }
    for (int i = 0; i < 600; i += 3) {
        made[static_cast<size_t>(i)]->Destroy();
    }
    for (int i = 1; i < 600; i += 7) {
        if (i % 3 != 0) {
            made[static_cast<size_t>(i)]->RemoveComponent(kPosition);
        }
    }
    for (int i = 0; i < 50; ++i) {
        TestEntity* e = ctx.Create();
        e->AddPosition(static_cast<float>(1000 + i), 0);
        e->AddHealth(1000 + i);
    }

    expectInStep();
    std::vector<Seen> early = Walk(walkedEarly);
    std::vector<Seen> late = Walk(group);
    ASSERT_EQ(early.size(), late.size());
    // The same entities in the same order: both groups saw the same changes in the same order.
    for (size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(early[i].entity, late[i].entity);
        EXPECT_EQ(early[i].health, late[i].health);
    }

    int fromComponentsOnly = 0;
    group.Each<Health>([&](const Health& h) { fromComponentsOnly += h.value >= 1000 ? 1 : 0; });
    EXPECT_EQ(fromComponentsOnly, 50);
}

TEST(Walk, AStepMayReplaceAWalkedComponentAndReadsTheNewOne) {
    TestContext ctx;
    TestGroup group(ctx.GetGroup(Matcher::AllOf({kHealth})));
    for (int i = 0; i < 5; ++i) {
        ctx.Create()->AddHealth(i);
    }
    std::vector<int> before;
    group.Each<Health>([&](TestEntity* e, const Health& h) {
        before.push_back(h.value);
        e->ReplaceHealth(h.value * 10);
    });
    EXPECT_EQ(before, (std::vector<int>{0, 1, 2, 3, 4}));
    std::vector<int> after;
    group.Each<Health>([&](const Health& h) { after.push_back(h.value); });
    EXPECT_EQ(after, (std::vector<int>{0, 10, 20, 30, 40}));
}

TEST(Walk, RefusesComponentsTheMembersNeedNotHoldAndMembersChangingUnderIt) {
    TestContext ctx;
    TestGroup anyOf(ctx.GetGroup(Matcher::AnyOf({kHealth, kPosition})));
    TestGroup healthy(ctx.GetGroup(Matcher::AllOf({kHealth})));
    for (int i = 0; i < 3; ++i) {
        ctx.Create()->AddHealth(i);
    }

    int steps = 0;
    try {
        anyOf.Each<Health>([&](const Health&) { ++steps; });
        FAIL() << "walking a component that an any-of group's members may lack";
    } catch (const EcsError& e) {
        EXPECT_NE(std::string(e.what()).find("Health"), std::string::npos) << e.what();
    }
    EXPECT_THROW(healthy.Each<Position>([&](const Position&) { ++steps; }), EcsError);
    EXPECT_EQ(steps, 0) << "refused before the first step";

    // A step that makes its own member leave: the walk stops with an error right after it.
    EXPECT_THROW(healthy.Each<Health>([&](TestEntity* e, const Health&) {
        ++steps;
        e->RemoveComponent(kHealth);
    }),
                 EcsError);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(healthy.count(), 2);
    // One that makes another entity join.
    steps = 0;
    EXPECT_THROW(healthy.Each<Health>([&](const Health&) {
        ++steps;
        ctx.Create()->AddHealth(9);
    }),
                 EcsError);
    EXPECT_EQ(steps, 1);
}

// A walk reads each member's instances from lists its group keeps beside the members, one per
// kind of walk; a replace must reach the lists of every group the entity is a member of, whenever
// they were first walked, and only those.
TEST(Walk, AReplaceIsSeenByTheWalksOfEveryGroupTheEntityIsIn) {
    TestContext ctx;
    TestGroup both(ctx.GetGroup(Matcher::AllOf({kHealth, kPosition})));
    TestGroup healthy(ctx.GetGroup(Matcher::AllOf({kHealth})));
    TestGroup unnamed(ctx.GetGroup(Matcher::AllOf({kHealth}).NoneOf({kName})));
    std::vector<TestEntity*> made;
    for (int i = 0; i < 40; ++i) {
        TestEntity* e = ctx.Create();
        e->AddHealth(i);
        if (i % 2 == 0) {
            e->AddPosition(static_cast<float>(i), 0);
        }
        if (i % 3 == 0) {
            e->AddName("named");
        }
        made.push_back(e);
    }
    // The instances a walk hands over are the members' own, in member order.
    auto expectInStep = [](const TestGroup& group, const char* name) {
        std::vector<const Health*> walked;
        group.Each<Health>([&](const Health& h) { walked.push_back(&h); });
        auto members = group.group().members();
        ASSERT_EQ(walked.size(), members.size()) << name;
        for (size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i], members[i]->GetComponent(kHealth)) << name << " member " << i;
        }
    };
    expectInStep(healthy, "healthy");  // walked before the replaces
    expectInStep(unnamed, "unnamed");
    for (TestEntity* e : made) {
        e->ReplaceHealth(static_cast<const Health*>(e->GetComponent(kHealth))->value + 100);
    }
    // Walked for the first time only now, and then replaced again.
    both.Each<Health, Position>([](const Health&, const Position&) {});
    for (size_t i = 0; i < made.size(); i += 4) {
        made[i]->ReplaceHealth(-1);
        made[i]->ReplacePosition(-1, 0);
    }
    expectInStep(healthy, "healthy");
    expectInStep(unnamed, "unnamed");
    expectInStep(both, "both");
    both.Each<Health, Position>([](const Health& h, const Position& p) {
        EXPECT_EQ(h.value == -1, p.x == -1.0f);
    });
    int replacedOnce = 0;
    healthy.Each<Health>([&](const Health& h) { replacedOnce += h.value >= 100 ? 1 : 0; });
    EXPECT_EQ(replacedOnce, 30);
}

// Walks of more than four components are told apart by their indices, order included.
TEST(Walk, WalksOfManyComponentsEachReadTheirOwnInstancesInTheirOwnOrder) {
    TestContext ctx;
    TestGroup group(ctx.GetGroup(Matcher::AllOf({kHealth, kPosition, kName})));
    for (int i = 0; i < 3; ++i) {
        TestEntity* e = ctx.Create();
        e->AddHealth(i);
        e->AddPosition(static_cast<float>(10 + i), 0);
        e->AddName("n" + std::to_string(i));
    }
    for (int pass = 0; pass < 2; ++pass) {  // made, then found again
        std::vector<std::string> seen;
        group.Each<Health, Position, Name, Health, Position>(
            [&](const Health& h, const Position& p, const Name& n, const Health& h2,
                const Position& p2) {
                seen.push_back(std::to_string(h.value) + "/" + std::to_string(int(p.x)) + "/" +
                               n.value + "/" + std::to_string(h2.value + int(p2.x)));
            });
        group.Each<Position, Health, Name, Position, Health>(
            [&](const Position& p, const Health& h, const Name& n, const Position& p2,
                const Health& h2) {
                seen.push_back(std::to_string(int(p.x)) + "/" + std::to_string(h.value) + "/" +
                               n.value + "/" + std::to_string(h2.value + int(p2.x)));
            });
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::string>{"0/10/n0/10", "1/11/n1/12", "10/0/n0/10",
                                                  "11/1/n1/12", "12/2/n2/14", "2/12/n2/14"}))
            << "pass " << pass;
    }
}

// Entities made during a walk, however many, need room in every group of the context; the
// members and rows a walk is reading must stay where they are while they do.
TEST(Walk, StepsThatMakeManyOtherEntitiesWalkOnOverTheSameMembers) {
    TestContext ctx;
    TestGroup group(ctx.GetGroup(Matcher::AllOf({kHealth, kPosition})));
    TestGroup named(ctx.GetGroup(Matcher::AllOf({kName})));
    for (int i = 0; i < 4; ++i) {
        TestEntity* e = ctx.Create();
        e->AddHealth(i);
        e->AddPosition(static_cast<float>(i), 0);
    }
    auto makeMany = [&] {
        for (int k = 0; k < 300; ++k) {
            ctx.Create()->AddName("spawned");
        }
    };
    std::vector<int> walked;
    group.Each<Health, Position>([&](const Health& h, const Position& p) {
        walked.push_back(h.value + static_cast<int>(p.x));
        makeMany();
    });
    EXPECT_EQ(walked, (std::vector<int>{0, 2, 4, 6}));
    std::vector<int> iterated;
    for (TestEntity* e : group) {
        iterated.push_back(static_cast<const Health*>(e->GetComponent(kHealth))->value);
        makeMany();
    }
    EXPECT_EQ(iterated, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(named.count(), 8 * 300);
}

// A plain component is walked as a copy kept beside the members; it must always hold what the
// member's instance holds, also when the member replaces it during its own step.
TEST(Walk, PlainComponentsAreHandedAsCopiesThatFollowEveryReplace) {
    TestContext ctx;
    TestGroup group(ctx.GetGroup(Matcher::AllOf({kPosition, kHealth})));
    for (int i = 0; i < 3; ++i) {
        TestEntity* e = ctx.Create();
        e->AddPosition(static_cast<float>(i), 1);
        e->AddHealth(i);
    }
    std::vector<float> during;
    group.Each<Position, Health>([&](TestEntity* e, const Position& p, const Health& h) {
        EXPECT_NE(&p, &e->position()) << "a copy, not the instance";
        EXPECT_EQ(&h, e->GetComponent(kHealth)) << "not plain: the instance itself";
        EXPECT_EQ(p.x, e->position().x);
        e->ReplacePosition(p.x + 10, p.y);
        during.push_back(p.x);  // the copy now holds the new one
    });
    EXPECT_EQ(during, (std::vector<float>{10, 11, 12}));
    std::vector<float> after;
    group.Each<Position>([&](const Position& p) { after.push_back(p.x + p.y); });
    EXPECT_EQ(after, (std::vector<float>{11, 12, 13}));
}
