/*
 * Checks what the player sees of a tile: fill steps, the flash of a hit, the blinking of a miss
 * and the effect of the cell. The tests change components on a tile entity, run frames so that the
 * render systems pass the change to the views, and then look at which sprites are drawn and in
 * what colour. A change is not visible before the next frame, so every check follows one. Two
 * further tests build a tile view directly to check its settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../grid/GridScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/SceneError.h"

using namespace GridTest;

namespace {

constexpr Engine::Color kTeal{0.20f, 0.80f, 0.75f, 1.0f};

// The shipped grid, shown, with the render systems of the tiles.
class TilePresentation : public GridScene, public ::testing::Test {
protected:
    // The grid is shown and a frame run before the tile is looked up, so every test starts from a
    // tile at rest.
    TilePresentation() {
        AddTileRenderSystems();
        ShowGrid();
        Frame();
        tile = Tile(1, 2);
    }

    // Which of the fill steps or failure frames are drawn.
    std::vector<int> Visible(const char* prefix, int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            if (Sprite(tile, prefix + std::to_string(i)).isActiveAndEnabled()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // A row of failure frames is correct only if exactly one is drawn; none or several give -1,
    // which no expected frame equals.
    int FailFrame() {
        std::vector<int> shown = Visible("Fail ", 5);
        return shown.size() == 1 ? shown[0] : -1;
    }
    // Gives -1 if no frame is drawn and -2 if more than one is, so an overlap cannot pass for a
    // valid frame.
    int EffectFrame(GameEntity* effect) {
        int frame = -1;
        for (int i = 0; i < 5; ++i) {
            if (Sprite(effect, "Frame " + std::to_string(i)).isActiveAndEnabled()) {
                frame = frame == -1 ? i : -2;
            }
        }
        return frame;
    }
    Engine::SpriteRenderer& Success() { return Sprite(tile, "Success"); }
    Engine::SpriteRenderer& Outline() { return Sprite(tile, "Outline"); }
    // Sets the alpha to 1 so that colours can be compared while a sprite is fading or keeps an
    // alpha of its own.
    static Engine::Color Rgb(Engine::Color c) { return c.WithAlpha(1.0f); }

    GameEntity* tile;
};

// The cells' tap effects, with the same grid.
class TapSuccessEffect : public TilePresentation {};

}  // namespace

TEST_F(TilePresentation, FillStepsShowOneSpriteAtATimeInTheTargetsColour) {
    EXPECT_EQ(Visible("Fill ", 6), std::vector<int>{0});
    tile->AddTileFillColor(kTeal);
    for (int step = 1; step <= 5; ++step) {
        tile->ReplaceTileFill(step);
        Frame();
        EXPECT_EQ(Visible("Fill ", 6), std::vector<int>{step});
        EXPECT_EQ(Sprite(tile, "Fill " + std::to_string(step)).color(), kTeal);
    }
    // The tapped or expired target: the fill goes, its colour stays until the next one.
    tile->RemoveTileFillColor();
    tile->RemoveTileFill();
    Frame();
    EXPECT_EQ(Visible("Fill ", 6), std::vector<int>{0});
    EXPECT_EQ(Sprite(tile, "Fill 5").color(), kTeal);
}

TEST_F(TilePresentation, AHitFlashesTheTileAndFadesOutOverTheSuccessDuration) {
    tile->ReplaceTapSuccess(0.01f, kTeal);
    Frame();
    ASSERT_TRUE(GridScene::Drawn(Success()));
    EXPECT_EQ(Rgb(Success().color()), kTeal);
    // The fade starts at full alpha in the frame that shows the hit; that frame's own length is
    // not taken off it.
    EXPECT_FLOAT_EQ(Success().alpha(), 1.0f);

    float previous = 1.0f;
    for (int i = 0; i < 7; ++i) {  // 0.125 s: half the flash
        Frame(1.0f / 56.0f);
        EXPECT_LT(Success().alpha(), previous);
        previous = Success().alpha();
    }
    EXPECT_NEAR(Success().alpha(), 0.5f, 0.08f);
    // Together with the 0.125 s above this makes 0.275 s, past the flash of 0.25 s, after which
    // the sprite is switched off and not just transparent.
    RunFor(0.15f);
    EXPECT_FALSE(Success().isActiveAndEnabled());
}

TEST_F(TapSuccessEffect, AHitFiresTheTapEffectOfItsOwnCellOnly) {
    tile->ReplaceTapSuccess(0.01f, kTeal);
    Frame();
    EXPECT_FALSE(tile->hasRequestTapSuccessEffect()) << "the request is used up";
    GameEntity* own = Effect(1, 2);
    // Frame 0 is the resting picture, so an effect starts at frame 1 and an untouched cell shows
    // 0.
    EXPECT_EQ(EffectFrame(own), 1);
    EXPECT_EQ(Sprite(own, "Frame 1").color(), kTeal);
    for (GameEntity* other : game.GetGroup(GameMatcher::TapSuccessEffectView()).GetEntities()) {
        if (other != own) {
            EXPECT_EQ(EffectFrame(other), 0);
        }
    }
    // Frames of 0.05 s: one frame each, then back to rest.
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        Frame(0.05f);
        frames.push_back(EffectFrame(own));
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 0, 0}));
}

TEST_F(TapSuccessEffect, ASecondHitOnTheCellRestartsItsEffectFromTheFirstFrame) {
    tile->ReplaceTapSuccess(0.01f, kTeal);
    Frame();
    Frame(0.05f);
    Frame(0.05f);
    ASSERT_EQ(EffectFrame(Effect(1, 2)), 3);
    const Engine::Color amber{1.0f, 0.76f, 0.25f, 1.0f};
    tile->ReplaceTapSuccess(0.0f, amber);
    Frame(0.01f);
    EXPECT_EQ(EffectFrame(Effect(1, 2)), 1);
    // Frame 3 is not drawn at this moment, so the new colour has to reach the hidden frames as
    // well.
    EXPECT_EQ(Sprite(Effect(1, 2), "Frame 3").color(), amber);
}

TEST_F(TapSuccessEffect, AFinishedLevelsBurstFiresTheCellsEffectWithoutAHit) {
    GameEntity* corner = Tile(2, 0);
    // The request is set directly, without a tap success, so the cell's effect plays while the
    // tile's own flash stays off.
    corner->ReplaceRequestTapSuccessEffect(kTeal);
    Frame();
    EXPECT_EQ(EffectFrame(Effect(2, 0)), 1);
    EXPECT_FALSE(GridScene::Drawn(Sprite(corner, "Success")));
}

TEST_F(TilePresentation, AMissBlinksTheFailureFramesWithATintedOutline) {
    const Engine::Color outline = Outline().color();
    tile->isTapFailed(true);
    Frame(0.05f);
    EXPECT_EQ(Rgb(Outline().color()), Rgb(GridLook::kFail));
    EXPECT_FLOAT_EQ(Outline().alpha(), outline.a) << "the outline keeps its alpha";
    // Six fill steps share 0.5 s out: 0.1 s for each of the five frames. Sampled mid-frame.
    std::vector<int> frames;
    // The samples fall 0.05, 0.15, 0.25 s and so on after the start, clear of the changes at each
    // 0.1 s. The sixth, at 0.55 s, is past the end and finds the tile at rest on frame 0.
    for (int i = 0; i < 6; ++i) {
        Frame(0.05f);
        frames.push_back(FailFrame());
        Frame(0.05f);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(Outline().color(), outline);
    EXPECT_EQ(Sprite(tile, "Fail 1").color(), GridLook::kFail);
}

TEST_F(TilePresentation, AnExpiryFailsTheTileExceptInTheTutorialWhereOnlyAMissDoes) {
    struct Case {
        const char* what;
        bool tutorial;
        bool expired;  // else a tap on the idle tile
        bool fails;
    };
    const Case cases[] = {{"expiry", false, true, true},
                          {"expiry in the tutorial", true, true, false},
                          {"miss in the tutorial", true, false, true}};
    for (const Case& c : cases) {
        game.isTutorial(c.tutorial);
        // The failure lasts 0.5 s, so its tint is gone from the outline before the next case looks
        // for it.
        RunFor(1.0f);  // any earlier failure is over
        c.expired ? tile->isTargetExpired(true) : tile->isTapFailed(true);
        Frame();
        EXPECT_EQ(Rgb(Outline().color()) == Rgb(GridLook::kFail), c.fails) << c.what;
        // Lowering the flag makes setting it in the next case a real change again.
        tile->isTargetExpired(false);
    }
}

TEST_F(TilePresentation, AHiddenTileTakesTheColourButPlaysNothing) {
    Engine::LogCapture log;
    tile->ReplaceViewEnabled(false);
    // The tile is hidden in a frame of its own, so the hit and the miss reach a view that is
    // already off.
    Frame();
    tile->ReplaceTapSuccess(0.0f, kTeal);
    tile->isTapFailed(true);
    Frame();
    EXPECT_EQ(Rgb(Success().color()), kTeal);
    EXPECT_FALSE(Success().enabled());
    EXPECT_EQ(Rgb(Outline().color()), Rgb(GridLook::kOutline));
    // The message after the arrow is evaluated only if the check fails, so indexing the first
    // error is fine when the list is empty.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(TilePresentation, HidingATileMidFlashBringsItBackAtRest) {
    tile->ReplaceTapSuccess(0.0f, kTeal);
    tile->isTapFailed(true);
    Frame();
    // The flash has 0.1 s left and the failure 0.35 s, so both are interrupted halfway by the
    // hiding.
    RunFor(0.15f);
    ASSERT_TRUE(Success().isActiveAndEnabled());
    tile->ReplaceViewEnabled(false);  // the level is over: the tile bursts and hides
    Frame();
    tile->ReplaceViewEnabled(true);
    Frame();
    EXPECT_FALSE(Success().isActiveAndEnabled());
    EXPECT_EQ(FailFrame(), 0);
    EXPECT_EQ(Outline().color(), GridLook::kOutline);
    RunFor(1.0f);
    EXPECT_EQ(Outline().color(), GridLook::kOutline) << "no sequence left running";
}

TEST(TileViewSettings, ATileNeedsTwoFillStepsToTimeItsFailure) {
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    auto& sprite = scene.CreateObject("Sprite").AddBehaviour<Engine::SpriteRenderer>();
    // One sprite can fill every role because only the number of fill sprites matters here. With
    // six fills the failure frames last 0.5 / 5 = 0.1 s, one less than the fills; a single fill
    // would leave a divisor of zero.
    TileView::Fields fields{.outlineSprite = &sprite,
                            .fillSprites = {&sprite},
                            .successSprite = &sprite,
                            .failSprites = {&sprite},
                            .successDuration = 0.25f,
                            .failDuration = 0.5f,
                            .failColor = GridLook::kFail};
    // The exception is caught by hand because its message is checked too: it has to name the
    // minimum and the number found.
    try {
        scene.CreateObject("Tile").AddBehaviour<TileView>(fields);
        ADD_FAILURE() << "accepted one fill sprite";
    } catch (const Engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("at least two fill sprites, has 1"), std::string::npos)
            << e.what();
    }
}

TEST(TileViewSettings, ATileWithoutFailureFramesKeepsItsOutlineColourOnAMiss) {
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop(scene);
    // The return type is spelled out because a deduced one would drop the reference and return a
    // copy, and the fields below need the addresses of the sprites in the scene.
    auto sprite = [&](const char* name) -> Engine::SpriteRenderer& {
        return scene.CreateObject(name).AddBehaviour<Engine::SpriteRenderer>();
    };
    Engine::SpriteRenderer& outline = sprite("Outline");
    outline.SetColor(GridLook::kOutline);
    TileView::Fields fields{.outlineSprite = &outline,
                            .fillSprites = {&sprite("Fill 0"), &sprite("Fill 1")},
                            .successSprite = &sprite("Success"),
                            .failSprites = {},
                            .successDuration = 0.25f,
                            .failDuration = 0.5f,
                            .failColor = GridLook::kFail};
    auto& view = scene.CreateObject("Tile").AddBehaviour<TileView>(fields);
    view.ShowFail();
    // One second in all, twice the failure's duration, so a tint that was applied and never taken
    // back would still be there at the end.
    for (int frame = 0; frame < 60; ++frame) {
        loop.RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(outline.color(), GridLook::kOutline);
}
