/*
 * Pins down the generated-style accessors of entities and contexts: component tables, matchers,
 * unique components, flags, shared interfaces and listener lists. Tests that need entities build
 * their own Contexts, so no state passes from one test to another. A typical test writes through
 * an entity or a context, then reads the result back through an accessor, a group or a collector.
 * Collectors are set up before the writes they are meant to see. The exact wording of the errors
 * is checked too, so a change of text breaks these tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;
using Engine::EcsError;

TEST(AccessLayer, EveryContextHasItsComponentsInCatalogueOrder) {
    // Component constants are positions in the componentNames and componentTypes tables, so adding
    // or dropping a component shifts those behind it. The totals make such a change show up here
    // first.
    EXPECT_EQ(ActionComponentsLookup::TotalComponents, 14);
    EXPECT_EQ(CommandComponentsLookup::TotalComponents, 13);
    EXPECT_EQ(GameComponentsLookup::TotalComponents, 97);
    EXPECT_EQ(InputComponentsLookup::TotalComponents, 1);
    EXPECT_EQ(MetaComponentsLookup::TotalComponents, 2);
    EXPECT_EQ(SignalComponentsLookup::TotalComponents, 6);

    // Ties a constant to a literal position and to the name stored at that position. For Score the
    // constant must equal 46 and componentNames[46] must read "Score"; a component inserted before
    // it would break both checks.
    struct Case {
        int index;
        int expected;
        std::string_view name;
    };
    const Case cases[] = {
        {GameComponentsLookup::AnyCurrentWorldListener, 0, GameComponentsLookup::componentNames[0]},
        {GameComponentsLookup::Score, 46, GameComponentsLookup::componentNames[46]},
        {GameComponentsLookup::Wait, 75, GameComponentsLookup::componentNames[75]},
        {GameComponentsLookup::WorldsConfig, 91, GameComponentsLookup::componentNames[91]},
        {CommandComponentsLookup::Wait, 12, CommandComponentsLookup::componentNames[12]},
        {SignalComponentsLookup::StartTutorial, 5, SignalComponentsLookup::componentNames[5]},
    };
    EXPECT_EQ(cases[0].name, "AnyCurrentWorldListener");
    EXPECT_EQ(cases[1].name, "Score");
    EXPECT_EQ(cases[2].name, "Wait");
    EXPECT_EQ(cases[3].name, "WorldsConfig");
    EXPECT_EQ(cases[4].name, "Wait");
    EXPECT_EQ(cases[5].name, "StartTutorial");
    for (const auto& c : cases) {
        EXPECT_EQ(c.index, c.expected) << c.name;
    }
    EXPECT_EQ(GameComponentsLookup::componentTypes[46].fullName,
              "Brindlewood.Tessellon.ScoreComponent");
    // The full name here has no namespace, although the type itself lives in Tessellon. The error
    // text for a second SetGameConfig, tested below, shows the same short form.
    EXPECT_EQ(GameComponentsLookup::componentTypes[5].fullName, "GameConfigComponent");
    EXPECT_EQ(GameComponentsLookup::componentTypes[5].type, typeid(Tessellon::GameConfigComponent));
    // The component holds the designers' record, which has a name of its own.
    EXPECT_TRUE((std::is_same_v<decltype(GameConfigComponent::value), GameConfig*>));
    EXPECT_EQ(GameComponentsLookup::componentTypes[4].fullName, "AnyScoreListenerComponent");
}

TEST(AccessLayer, ContextsAreMadeInOrder) {
    Contexts contexts;
    std::vector<std::string> names;
    // The order of this list is part of the contract, so the names are compared as a sequence and
    // not as a set.
    for (auto* c : contexts.allContexts) {
        names.push_back(c->name());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Action", "Command", "Game", "Input", "Meta", "Signal"}));
    // Addresses are compared, not contents: two calls have to return the very same matcher object.
    EXPECT_EQ(&GameMatcher::Score(), &GameMatcher::Score()) << "matchers are cached";
    EXPECT_EQ(GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::TouchDownHit()}).ToString(),
              "AllOf(TileView, TouchDownHit)");
}

TEST(AccessLayer, SettingAUniqueTwiceFailsWithItsOwnTextAndChangesNothing) {
    Contexts contexts;
    GameContext& game = contexts.game;
    game.SetScore(7);
    try {
        // The second value differs from the first, so the final check can tell a refused write (7)
        // from one that went through before the throw (0).
        game.SetScore(0);
        FAIL() << "no error";
    } catch (const EcsError& error) {
        // The full text is the message, a line break and the hint. The GameConfig half of the test
        // reads the two parts separately through message() and hint().
        EXPECT_EQ(std::string(error.what()),
                  "Could not set Score!\nGame already has an entity with "
                  "Brindlewood.Tessellon.ScoreComponent!\nYou should check if the context "
                  "already has a scoreEntity before setting it or use context.ReplaceScore().");
    }
    EXPECT_EQ(game.score().value, 7);

    Tessellon::GameConfig config{};
    game.SetGameConfig(&config);
    try {
        // Even the same pointer is refused: what counts is that an entity already holds the
        // component, not whether the value would change.
        game.SetGameConfig(&config);
        FAIL() << "no error";
    } catch (const EcsError& error) {
        EXPECT_EQ(error.message(),
                  "Could not set GameConfig!\nGame already has an entity with "
                  "GameConfigComponent!");
        EXPECT_EQ(error.hint(),
                  "You should check if the context already has a gameConfigEntity before "
                  "setting it or use context.ReplaceGameConfig().");
    }
}

TEST(AccessLayer, UniqueReplaceCreatesAndRemoveDestroysTheWholeEntity) {
    Contexts contexts;
    GameContext& game = contexts.game;
    EXPECT_FALSE(game.hasScore());
    // With no holder yet, Replace creates the entity, where Set would be the stricter way to do
    // it.
    game.ReplaceScore(0);
    ASSERT_TRUE(game.hasScore());
    GameEntity* e = game.scoreEntity();
    e->AddTapScore(3);
    // The extra retain keeps e available for questions after RemoveScore() has destroyed it. The
    // address serves only as an owner key that differs from &game, and Release() must be given the
    // same one.
    e->Retain(&game + 1);
    game.RemoveScore();
    EXPECT_FALSE(game.hasScore());
    EXPECT_FALSE(e->hasTapScore()) << "the other components went with the entity";
    EXPECT_FALSE(e->isEnabled());
    e->Release(&game + 1);
    // A second removal finds no entity with a score and throws instead of passing silently.
    EXPECT_THROW(game.RemoveScore(), EcsError);
}

TEST(AccessLayer, ReadingAUniqueThatNoEntityHoldsIsAnErrorNamingTheComponent) {
    Contexts contexts;
    const GameContext& game = contexts.game;
    // The read is wrapped in a function so that it runs inside the try block of the loop and not
    // while the table is being built.
    struct Case {
        const char* component;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"Score", [&] { (void)game.score(); }},
        {"CurrentSong", [&] { (void)game.currentSong(); }},
        {"GameConfig", [&] { (void)game.gameConfig(); }},
        {"BeatTime", [&] { (void)game.beatTime(); }},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // ADD_FAILURE lets the loop go on to the remaining components, where FAIL would leave
            // the test at the first one.
            ADD_FAILURE() << c.component << ": no error";
        } catch (const EcsError& error) {
            EXPECT_EQ(error.message(), std::string("Cannot get component '") + c.component +
                                           "' of context Game: no entity of the context has it.");
            // For Score this gives "Check hasScore before reading it.", which names the accessor
            // to call first.
            EXPECT_EQ(error.hint(), std::string("Check has") + c.component + " before reading it.");
        }
    }
    // The write goes through the mutable context, and the const reference sees it because both
    // name the same object.
    contexts.game.ReplaceScore(4);
    EXPECT_EQ(game.score().value, 4);
}

TEST(AccessLayer, ValueComponentsAreReadOnlyThroughEveryReader) {
    // Writes go through Add, Replace and Remove only, so every change reaches groups and
    // collectors.
    using Score = Tessellon::ScoreComponent;
    using Wait = Tessellon::WaitComponent;
    Contexts contexts;
    GameEntity* e = contexts.game.CreateEntity();
    const GameEntity* constEntity = e;
    IWaitEntity* shared = e;
    // decltype of a call keeps const and the reference, so an accessor that returned a copy or a
    // mutable reference would fail here. The call is never evaluated, which is why the entity
    // needs no Score component. The extra parentheses keep the comma in the template arguments
    // from splitting the macro argument.
    EXPECT_TRUE((std::is_same_v<decltype(e->score()), const Score&>));
    EXPECT_TRUE((std::is_same_v<decltype(constEntity->score()), const Score&>));
    EXPECT_TRUE((std::is_same_v<decltype(contexts.game.score()), const Score&>));
    EXPECT_TRUE((std::is_same_v<decltype(shared->wait()), const Wait&>));
    EXPECT_TRUE(
        (std::is_same_v<decltype(e->viewEnabledListener()), const ViewEnabledListenerComponent&>));
}

TEST(AccessLayer, UniqueFlagWrittenTwiceMakesOneEntityAndNotifiesOnce) {
    Contexts contexts;
    GameContext& game = contexts.game;
    Engine::Collector collector(game.GetGroup(GameMatcher::LevelFinished()).group(),
                                Engine::GroupEvent::Added);
    game.isLevelFinished(true);
    game.isLevelFinished(true);
    EXPECT_EQ(game.GetGroup(GameMatcher::LevelFinished()).count(), 1);
    EXPECT_EQ(collector.count(), 1);
    // The entity is fetched while the flag is still set, since the context finds it through that
    // flag.
    GameEntity* e = game.levelFinishedEntity();
    game.isLevelFinished(false);
    EXPECT_FALSE(game.isLevelFinished());
    EXPECT_FALSE(e->isEnabled());
}

TEST(AccessLayer, FlagWritesOfTheCurrentStateDoNothingAndEqualReplacesAreStillCollected) {
    Contexts contexts;
    GameContext& game = contexts.game;
    // Listening for both directions means that a stray add or a stray remove would be noticed.
    Engine::Collector flags(game.GetGroup(GameMatcher::TapFailed()).group(),
                            Engine::GroupEvent::AddedOrRemoved);
    Engine::Collector beats(game.GetGroup(GameMatcher::BeatTime()).group(),
                            Engine::GroupEvent::Added);
    GameEntity* e = game.CreateEntity();
    e->isTapFailed(false);
    EXPECT_EQ(flags.count(), 0);
    e->isTapFailed(true);
    // Emptying the collector between the two writes makes the next count speak for the second
    // write alone.
    flags.ClearCollectedEntities();
    e->isTapFailed(true);
    EXPECT_EQ(flags.count(), 0);

    game.ReplaceBeatTime(Tessellon::BeatTime(3, 2, 1));
    beats.ClearCollectedEntities();
    // The value equals the one already stored. Unlike a flag write, a replace does not compare, so
    // the entity is collected again.
    game.ReplaceBeatTime(Tessellon::BeatTime(3, 2, 1));
    EXPECT_EQ(beats.count(), 1) << "a replace always notifies";
}

TEST(AccessLayer, SharedComponentsHaveOneTypeAndOneInterfaceForBothContexts) {
    Contexts contexts;
    GameEntity* g = contexts.game.CreateEntity();
    CommandEntity* c = contexts.command.CreateEntity();
    int runs = 0;
    for (IWaitEntity* e : std::vector<IWaitEntity*>{g, c}) {
        e->AddWait(0.5f, [&] { ++runs; });
        EXPECT_FLOAT_EQ(e->wait().secondsRemaining, 0.5f);
        // No wait system runs in this test, so the callback is called by hand. One call per entity
        // brings runs to 2.
        e->wait().onFinish();
    }
    EXPECT_EQ(runs, 2);
    static_assert(std::is_same_v<decltype(g->wait()), decltype(c->wait())>);

    SignalEntity* s = contexts.signal.CreateEntity();
    ILoadNextLevelEntity* signal = s;
    // The flag is written through the interface and read through the concrete entity, which shows
    // that both reach the same state.
    signal->isLoadNextLevel(true);
    EXPECT_TRUE(s->isLoadNextLevel());
}

namespace {
// Does nothing when called; the test needs only two distinct addresses to put in the list.
struct ViewListener final : IViewEnabledListener {
    void OnViewEnabled(GameEntity*, bool) override {}
};
}  // namespace

TEST(AccessLayer, ListenerRegistrationAppendsAndRemovesTheFirstOccurrence) {
    Contexts contexts;
    GameEntity* e = contexts.game.CreateEntity();
    ViewListener a, b;
    EXPECT_THROW(e->RemoveViewEnabledListener(&a, true), EcsError)
        << "the entity must hold the listener component";
    e->AddViewEnabledListener(&a);
    e->AddViewEnabledListener(&b);
    e->AddViewEnabledListener(&a);
    EXPECT_EQ(e->viewEnabledListener().value, (std::vector<IViewEnabledListener*>{&a, &b, &a}));
    // The second argument decides what happens to the component once its list is empty: true
    // removes it, false keeps it with an empty list. Here entries remain, so true takes out just
    // the first &a and {a, b, a} becomes {b, a}.
    e->RemoveViewEnabledListener(&a, true);
    EXPECT_EQ(e->viewEnabledListener().value, (std::vector<IViewEnabledListener*>{&b, &a}));
    e->RemoveViewEnabledListener(&b, false);
    e->RemoveViewEnabledListener(&a, false);
    EXPECT_TRUE(e->hasViewEnabledListener()) << "kept, empty";
    // Adding to the kept, empty component works as before. The removal that follows empties the
    // list again, this time with true, and the component goes.
    e->AddViewEnabledListener(&a);
    e->RemoveViewEnabledListener(&a, true);
    EXPECT_FALSE(e->hasViewEnabledListener());
}
