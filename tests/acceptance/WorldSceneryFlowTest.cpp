// Every world's scenery in the headless game: each one moves with the music, and the fireworks
// launch clear of what the player reads.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/config/Configs.h"
#include "game/effects/FireworkParticlesView.h"
#include "game/effects/SpriteFramePulserView.h"
#include "game/entities/Contexts.h"
#include "game/score/ScoreboardView.h"
#include "tools/lab/Autoplay.h"

namespace {

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;
using Tessellon::Lab::Autoplay;
using Tessellon::Lab::AutoplayOptions;

// Null while no entity holds a world view. The pointer belongs to the world shown now, so look it
// up again after each Show.
Engine::SceneObject* Scenery(GameContext& game) {
    GameEntity* world = game.GetGroup(GameMatcher::WorldView()).GetSingleEntity();
    return world == nullptr ? nullptr : world->worldView().value;
}

// A level in play with the given world.
class Sceneries : public ::testing::Test {
protected:
    // Waits for the beat reference as well as one second of play, because the scenery tests count
    // what moves with the music. GoogleTest builds a fresh fixture for each test, so a world shown
    // in one does not carry into the next.
    Sceneries() : run(AutoplayOptions{}) {
        run.RunUntil([&] { return game().hasBeatReferenceTime() && run.game().time() > 1.0; });
    }
    GameContext& game() { return run.game().contexts().game; }
    void Show(const std::string& world) {
        // Replacing the component only asks for the change; the tenth of a second of frames after
        // it lets the game swap the scenery before the caller looks.
        game().ReplaceCurrentWorld(world);
        run.RunTo(run.game().time() + 0.1);
    }

    Autoplay run;
};

TEST_F(Sceneries, EveryWorldPulsesOnTheCount) {
    for (const WorldConfig& world : game().worldsConfig().value->worlds) {
        SCOPED_TRACE(world.name);
        Show(world.name);
        ASSERT_NE(Scenery(game()), nullptr);
        EXPECT_TRUE(game().GetGroup(GameMatcher::WorldView()).GetSingleEntity()->hasPulser());

        // The embers' own cameras jolt on the counts and stay near their stage.
        if (world.name == "embers") {
            Engine::SceneObject* camera = Scenery(game())->FindChild("Ember Camera 2");
            ASSERT_NE(camera, nullptr);
            const Engine::Vector3 stage = camera->position();
            // Records x only when it differs from the last entry, so a camera that stands still
            // for the 120 frames (two seconds) leaves one entry, and two mean it moved at least
            // once.
            std::vector<float> xs;
            for (int frame = 0; frame < 120; ++frame) {
                run.game().RunFrame(1.0 / 60.0);
                const Engine::Vector3 at = camera->position();
                EXPECT_LE(std::fabs(at.x - stage.x) + std::fabs(at.y - stage.y), 4.0f);
                if (xs.empty() || xs.back() != at.x) {
                    xs.push_back(at.x);
                }
            }
            EXPECT_GE(xs.size(), 2u) << "jolted on the counts";
        }
        // A flip-book scenery shows other pictures over a bar of counts.
        std::vector<SpriteFramePulserView*> books;
        Scenery(game())->GetBehavioursInChildren(books);
        // Fireworks has no flip-book to sample, so the check is turned round and the rest of the
        // body is skipped.
        if (world.name == "fireworks") {
            EXPECT_TRUE(books.empty()) << "its own bursts on every count";
            continue;
        }
        ASSERT_FALSE(books.empty());
        // Counts changes, not distinct pictures: indices 0, 0, 1, 0 store 0, 1, 0. Eight entries
        // therefore mean at least seven page turns in two seconds, seen on the first book alone.
        std::vector<int> seen;
        for (int frame = 0; frame < 120; ++frame) {
            run.game().RunFrame(1.0 / 60.0);
            const int index = books.front()->currentFrameIndex();
            if (seen.empty() || seen.back() != index) {
                seen.push_back(index);
            }
        }
        EXPECT_GE(seen.size(), 8u) << "steps with the music";
    }
}

// The flip-books' pictures of the worlds: none is made until it is drawn, and a hidden world's
// never.
TEST_F(Sceneries, OnlyTheShownWorldsPicturesAreMadeAndOnlyOnceDrawn) {
    const Engine::Shapes& pictures = run.game().services().shapes;
    // Adds up the makings of the six pictures named like "Twinkle 0" to "Twinkle 5"; made once
    // each they give 6. A missing picture fails the test and adds 0.
    auto madeOf = [&](const std::string& book) {
        int made = 0;
        for (int frame = 0; frame < 6; ++frame) {
            const Engine::Image* picture = pictures.FindPicture(book + " " + std::to_string(frame));
            EXPECT_NE(picture, nullptr) << book << " " << frame;
            made += picture == nullptr ? 0 : picture->timesMade();
        }
        return made;
    };
    // The fixture has already run over a second of frames without a Draw, so a picture made by
    // stepping alone would show up here.
    EXPECT_EQ(pictures.makes(), 0) << "a game that is not drawn makes no picture";

    // Over a bar of counts the stars' flip-book is drawn through, each picture made once.
    for (int frame = 0; frame < 120; ++frame) {
        // Both calls are needed: RunFrame turns the page and Draw makes the picture it lands on.
        run.game().RunFrame(1.0 / 60.0);
        run.game().Draw();
    }
    EXPECT_EQ(madeOf("Twinkle"), 6);
    EXPECT_EQ(madeOf("Ping"), 0);
    EXPECT_EQ(madeOf("Breath"), 0);

    Show("deep_sea");
    for (int frame = 0; frame < 120; ++frame) {
        run.game().RunFrame(1.0 / 60.0);
        run.game().Draw();
    }
    EXPECT_EQ(madeOf("Ping"), 6) << "the sea's scenery shares the pictures its template named";
    EXPECT_EQ(madeOf("Twinkle"), 6);
    EXPECT_EQ(madeOf("Breath"), 0);
}

TEST_F(Sceneries, FireworksLaunchClearOfEveryTextDuringPlay) {
    Show("fireworks");
    Engine::Scene& scene = run.game().scene();
    // The widest score the board can show.
    scene.Find("Canvas/Scoreboard")->GetBehaviour<ScoreboardView>()->DisplayScore(999999);
    std::vector<Engine::Label*> texts;
    for (const char* root : {"Canvas/Score Panel", "Canvas/Scoreboard", "Canvas/Points Labels",
                             "Canvas/Perfect Streak Labels", "Canvas/Level Progress"}) {
        Engine::SceneObject* object = scene.Find(root);
        ASSERT_NE(object, nullptr) << root;
        object->GetBehavioursInChildren(texts, true);
    }
    ASSERT_NE(Scenery(game())->GetBehaviour<FireworkParticlesView>(), nullptr);
    std::vector<Engine::ParticleSystem*> launchers;
    Scenery(game())->GetBehavioursInChildren(launchers, true);
    ASSERT_FALSE(launchers.empty());
    const Engine::Camera& camera = run.game().camera();
    for (Engine::ParticleSystem* launcher : launchers) {
        // Launchers stand in the world and labels on the canvas, so the position is converted
        // before the two are compared.
        const Engine::Vector2 at = camera.WorldToCanvas(launcher->object().position());
        for (Engine::Label* text : texts) {
            // Only blank labels directly under the scoreboard are skipped; an empty points or
            // streak label is still checked, as its place may fill with text during play.
            if (text->text().empty() && text->object().parent()->name() == "Scoreboard") {
                continue;  // a blank leading digit
            }
            const Engine::Rect r = text->canvasRect();
            EXPECT_FALSE(at.x > r.x && at.x < r.x + r.width && at.y > r.y && at.y < r.y + r.height)
                << "a launcher at (" << at.x << ", " << at.y << ") under " << text->object().name();
        }
    }
}

}  // namespace
