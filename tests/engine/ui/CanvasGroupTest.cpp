/*
 * Checks how a group's alpha, interactable and touch-blocking settings decide where a tap goes
 * when a menu covers a game button. Both buttons share one centre, so a single tap can reach the
 * menu button, the game button or neither, and the two counters tell which. Nested groups are
 * checked without input, through the static queries on CanvasGroup.
 */
#include "UiFixture.h"
#include "engine/ui/InterfaceInput.h"

namespace UiTest {
namespace {

class CanvasGroupTest : public UiFixture {
protected:
    // A menu: a group with a full-screen backdrop and a button on it, over a button of the
    // game underneath.
    CanvasGroupTest() {
        CountingButton("Game button", {540, 960}, gameClicks);
        // Created after the game button under the same canvas, which puts the menu and its
        // children on top.
        menu = &scene->CreateObject("Menu", canvas);
        group = &menu->AddBehaviour<CanvasGroup>();
        // Made before the menu button, so it lies behind that button but in front of the game's.
        Image("Backdrop", {540, 960}, {1080, 1920}, menu);
        CountingButton("Menu button", {540, 960}, menuClicks, menu);
    }

    void TapCentre() {
        // The time is taken from the clock, so the helper can be called repeatedly in one test.
        // The run of 0.3 s leaves room for the whole tap.
        script.Tap(services.time.timeAsDouble() + 0.05, {540, 960});
        RunFor(0.3f);
    }

    int gameClicks = 0;
    int menuClicks = 0;
    SceneObject* menu = nullptr;
    CanvasGroup* group = nullptr;
};

struct GroupCase {
    const char* name;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
    int menuClicks;
    int gameClicks;
};

TEST_F(CanvasGroupTest, InteractableAndTouchBlockingDecideWhatATapReaches) {
    const GroupCase cases[] = {
        {"shown", 1.0f, true, true, 1, 0},
        // Invisible but still in the way, as a group at alpha 0 is.
        {"transparent", 0.0f, true, true, 1, 0},
        {"not interactable: the menu swallows the tap", 1.0f, false, true, 0, 0},
        {"hidden: touches pass through to the game", 0.0f, false, false, 0, 1},
        {"letting touches through, even when interactable", 1.0f, true, false, 0, 1},
    };
    for (const GroupCase& c : cases) {
        group->SetAlpha(c.alpha);
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        // Both counters start again at zero, because the expected numbers are for one tap, not a
        // running total.
        menuClicks = gameClicks = 0;
        TapCentre();
        EXPECT_EQ(menuClicks, c.menuClicks) << c.name;
        EXPECT_EQ(gameClicks, c.gameClicks) << c.name;
    }
}

TEST_F(CanvasGroupTest, NestedGroupsCombineAndAnInnerOneCanIgnoreThoseAbove) {
    SceneObject& panel = scene->CreateObject("Panel", menu);
    auto& inner = panel.AddBehaviour<CanvasGroup>();
    group->SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    group->SetInteractable(false);
    // Alphas multiply down the tree: 0.5 × 0.5 = 0.25. The outer group's interactable setting also
    // reaches the panel, although the inner group never changed its own.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(panel), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(panel));

    inner.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(panel), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(panel));

    group->SetEnabled(false);  // a disabled group counts for nothing
    inner.SetIgnoreParentGroups(false);
    // The inner group listens to its parents again, yet only its own 0.5 counts. The menu is
    // interactable for the same reason, although its group is still set not to be.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(panel), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*menu));
}

TEST_F(CanvasGroupTest, AnInactiveMenuTakesNoTouches) {
    menu->SetActive(false);
    TapCentre();
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(menuClicks, 0);
}

}  // namespace
}  // namespace UiTest
