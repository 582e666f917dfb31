/*
 * Checks what listeners hear from GameEventSystems, and when. A test changes components, Frame()
 * executes the event systems, and these call the listeners registered on entities; a Recorder
 * turns each call into a line of the shared Journal. Frame() empties the journal first, so a
 * comparison covers exactly one run of the systems. Recorders can also make changes from inside a
 * callback, which exposes the order of systems and of listener lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/entities/EventSystems.h"

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;

namespace {

// One recorder for every listener interface; it writes what it hears to a shared journal and
// may run extra work inside a callback.
struct Journal {
    // All recorders of a test append to this one list, so the order of calls between different
    // listeners can be compared as well.
    std::vector<std::string> lines;
};

// Entities keep plain pointers to a recorder, so it has to live until the last Frame() of its
// test.
class Recorder final : public IAnyScoreListener,
                       public IAnyHighScoreListener,
                       public IAnyNewHighScoreListener,
                       public IAnyNewHighScoreRemovedListener,
                       public IAnyCurrentWorldListener,
                       public ITileFillListener,
                       public ITileFillRemovedListener,
                       public ITileFillColorListener,
                       public IViewEnabledListener,
                       public IWorldMenuDataListener {
public:
    Recorder(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    // Runs once, after the next line is noted, and is then gone; a test sets it again if it needs
    // more.
    std::function<void()> onCall;

    // Includes the creation index, so a test can tell which entity the score was delivered for.
    void OnAnyScore(GameEntity* e, int32_t value) override {
        Note("score " + std::to_string(value) + " on " + std::to_string(e->creationIndex()));
    }
    void OnAnyHighScore(GameEntity*, int32_t value) override {
        Note("high " + std::to_string(value));
    }
    void OnAnyNewHighScore(GameEntity*) override { Note("new high"); }
    void OnAnyNewHighScoreRemoved(GameEntity*) override { Note("new high removed"); }
    void OnAnyCurrentWorld(GameEntity*, const std::string& name) override { Note("world " + name); }
    void OnTileFill(GameEntity*, int32_t index) override { Note("fill " + std::to_string(index)); }
    void OnTileFillRemoved(GameEntity*) override { Note("fill removed"); }
    void OnTileFillColor(GameEntity*, Engine::Color c) override {
        Note("color " + std::to_string(c.r));
    }
    void OnViewEnabled(GameEntity*, bool on) override { Note(on ? "shown" : "hidden"); }
    void OnWorldMenuData(GameEntity*, const std::vector<Tessellon::WorldButtonData>& b) override {
        Note("menu " + std::to_string(b.size()));
    }

private:
    // The line is written before the extra work runs, so anything heard as a result comes after
    // it. The function is moved to a local and the member cleared before the call: a callback
    // reached from within cannot start it again, and it may set a new onCall without destroying
    // the one that is running.
    void Note(const std::string& what) {
        _journal.lines.push_back(_name + ": " + what);
        if (onCall) {
            auto call = std::move(onCall);
            onCall = nullptr;
            call();
        }
    }

    Journal& _journal;
    std::string _name;
};

class ListenerDelivery : public ::testing::Test {
protected:
    Contexts contexts;
    // Built from contexts, so it must be declared after it. It exists before any test body runs,
    // and so before the first change a test makes.
    GameEventSystems events{contexts};
    Journal journal;

    void Frame() {
        journal.lines.clear();
        events.Execute();
    }
    // The new entity takes a creation index of its own. Called first in a test it gets 0, so a
    // score entity made next is reported as "on 1".
    GameEntity* Listening(Recorder& r) {
        GameEntity* e = contexts.game.CreateEntity();
        e->AddAnyScoreListener(&r);
        e->AddAnyNewHighScoreListener(&r);
        e->AddAnyNewHighScoreRemovedListener(&r);
        return e;
    }
    using Lines = std::vector<std::string>;
};

}  // namespace

TEST_F(ListenerDelivery, OneCallPerChangedEntityPerFrameWithTheValueAtDelivery) {
    Recorder r(journal, "r");
    Listening(r);
    contexts.game.ReplaceScore(0);
    Frame();
    EXPECT_EQ(journal.lines, Lines{"r: score 0 on 1"});

    contexts.game.ReplaceScore(0);  // unchanged value: still a change
    Frame();
    EXPECT_EQ(journal.lines, Lines{"r: score 0 on 1"});

    // Three replaces in one frame give one call, and the value is read at delivery: of 5, 9 and 6
    // only the 6 is heard.
    contexts.game.ReplaceScore(5);
    contexts.game.ReplaceScore(9);
    contexts.game.ReplaceScore(6);
    Frame();
    EXPECT_EQ(journal.lines, Lines{"r: score 6 on 1"});

    Frame();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(ListenerDelivery, SelfListenersHearOnlyTheirEntityAndFollowTheFinalValue) {
    Recorder tile(journal, "tile");
    GameEntity* a = contexts.game.CreateEntity();
    GameEntity* b = contexts.game.CreateEntity();
    // Set before the listener is registered. The listeners are looked up at delivery, so the
    // change is still heard.
    a->AddViewEnabled(false);
    a->AddViewEnabledListener(&tile);
    Frame();
    EXPECT_EQ(journal.lines, Lines{"tile: hidden"})
        << "a change made once the systems exist is delivered, even before registration";

    // The step through false leaves no trace, as the final value is true. A second "shown" line
    // would mean that the change on b had reached the listener of a.
    a->ReplaceViewEnabled(false);
    a->ReplaceViewEnabled(true);
    b->AddViewEnabled(true);  // no listener on b
    Frame();
    EXPECT_EQ(journal.lines, Lines{"tile: shown"});
}

TEST_F(ListenerDelivery, AddedAndRemovedVariants) {
    Recorder r(journal, "r");
    Listening(r);
    GameEntity* tile = contexts.game.CreateEntity();
    tile->AddTileFillListener(&r);
    tile->AddTileFillRemovedListener(&r);
    GameEntity* high = contexts.game.CreateEntity();
    // No listener for high scores is registered in this test, so this adds no line to the first
    // case.
    high->AddHighScore(10);

    // The cases run in order on the same two entities, each starting from the state the last one
    // left: "remove fill" needs the fill set by the cases before it. Reordering them changes what
    // is heard.
    struct Case {
        const char* change;
        std::function<void()> act;
        Lines heard;
    };
    const Case cases[] = {
        {"replace fill with the same index", [&] { tile->ReplaceTileFill(2); }, {"r: fill 2"}},
        {"again", [&] { tile->ReplaceTileFill(2); }, {"r: fill 2"}},
        {"remove fill", [&] { tile->RemoveTileFill(); }, {"r: fill removed"}},
        {"add and remove in one frame",
         [&] {
             // By the time of delivery the fill is gone, so the add is not reported and only the
             // removal is heard.
             tile->AddTileFill(1);
             tile->RemoveTileFill();
         },
         {"r: fill removed"}},
        {"set new high", [&] { high->isNewHighScore(true); }, {"r: new high"}},
        {"clear new high", [&] { high->isNewHighScore(false); }, {"r: new high removed"}},
        {"clear it again", [&] { high->isNewHighScore(false); }, {}},
    };
    for (const auto& c : cases) {
        c.act();
        Frame();
        EXPECT_EQ(journal.lines, c.heard) << c.change;
    }
}

TEST_F(ListenerDelivery, AnyListenersHearEveryEntityAndDuplicatesAreCalledTwice) {
    Recorder r(journal, "r");
    GameEntity* listener = Listening(r);
    // Listening() has already registered this recorder for scores, so it is now in the same list
    // twice and is called once for each entry.
    listener->AddAnyScoreListener(&r);
    GameEntity* other = contexts.game.CreateEntity();
    other->AddScore(3);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"r: score 3 on 1", "r: score 3 on 1"}));
}

TEST_F(ListenerDelivery, AListenerAddedDuringADeliveryIsHeardByListsCopiedLater) {
    Recorder first(journal, "first");
    Recorder second(journal, "second");
    Recorder late(journal, "late");
    Listening(first);
    GameEntity* secondEntity = Listening(second);
    // Runs while the first entity is being served. The list of the second entity is copied only
    // when its turn comes, so late is already in it and hears the score in the same frame.
    first.onCall = [&] { secondEntity->AddAnyScoreListener(&late); };
    contexts.game.ReplaceScore(1);
    Frame();
    EXPECT_EQ(journal.lines,
              (Lines{"first: score 1 on 2", "second: score 1 on 2", "late: score 1 on 2"}));
}

TEST_F(ListenerDelivery, ChangesInsideACallbackReachLaterSystemsThisFrameAndEarlierOnesNext) {
    Recorder r(journal, "r");
    GameEntity* panel = Listening(r);
    // This first value is never heard: the callback replaces it with true before the view system
    // gets its turn, which leaves "shown" as the only view line.
    panel->AddViewEnabled(false);
    panel->AddViewEnabledListener(&r);
    r.onCall = [&] {
        panel->ReplaceViewEnabled(true);     // delivered later in this frame
        contexts.game.ReplaceHighScore(99);  // its system already ran: next frame
    };
    GameEntity* world = contexts.game.CreateEntity();
    world->AddAnyHighScoreListener(&r);
    contexts.game.ReplaceScore(4);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"r: score 4 on 2", "r: shown"}));
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"r: high 99"}));
}

TEST_F(ListenerDelivery, SystemsRunWorldAndScoreFirstThenFillsThenViewsThenMenus) {
    std::vector<std::string> order;
    for (auto* s : events.executeSystems()) {
        // The text of a type name depends on the compiler and may be mangled, so the loop below
        // searches for a part of it instead of comparing it whole.
        std::string name = typeid(*s).name();
        order.push_back(name);
    }
    // Stops the test on a mismatch, because the loop uses the same index for the ten expected
    // entries.
    ASSERT_EQ(order.size(), 10u);
    // Two entries carry the EventSystem suffix because their short forms also occur in other
    // names: "TileFill" alone would match TileFillRemoved and TileFillColor too.
    const char* expected[] = {
        "AnyCurrentWorld",        "AnyHighScore",  "AnyNewHighScoreEventSystem",
        "AnyNewHighScoreRemoved", "AnyScore",      "TileFillEventSystem",
        "TileFillRemoved",        "TileFillColor", "ViewEnabled",
        "WorldMenuData"};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_NE(order[i].find(expected[i]), std::string::npos) << i << ": " << order[i];
    }
}
