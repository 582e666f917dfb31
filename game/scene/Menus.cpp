/*
 * Builds the canvas's menus and the templates some of them use. Small helpers make a child, an
 * image, a text, a button with a caption and a full-screen panel; the builders place these, gather
 * pointers to the parts and add the view to the menu's root last. Positions are offsets from the
 * parent's centre, so a screen's child at y -560 is at 400 on the canvas. Order counts: a template
 * has to be registered before the menu that asks for it by name. The shapes come from the scene's
 * shared shape service.
 */
#include "game/scene/Menus.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/menu/BreadcrumbView.h"
#include "game/menu/CalibrationMenuView.h"
#include "game/menu/NextLevelMenuView.h"
#include "game/menu/NoAdsMenuView.h"
#include "game/menu/PrizeProgressView.h"
#include "game/menu/StartMenuView.h"
#include "game/menu/UnlockedNewWorldMenuView.h"
#include "game/menu/WorldButtonView.h"
#include "game/menu/WorldMenuView.h"
#include "game/scene/CanvasText.h"
#include "game/scene/Worlds.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down). Buttons are at least 130 px tall: a thumb's width.
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// Opaque: nothing of the game behind a menu shows through its texts.
constexpr Color kPanel{0.10f, 0.11f, 0.17f, 1.0f};
constexpr Color kPrimary{0.20f, 0.80f, 0.75f, 1.0f};
constexpr Color kSecondary{0.30f, 0.33f, 0.48f, 1.0f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDimText{0.70f, 0.74f, 0.88f, 1.0f};
constexpr Color kGold{1.00f, 0.76f, 0.25f, 1.0f};

Engine::SceneObject& Child(Engine::SceneObject& parent, const char* name, Vector3 at) {
    Engine::SceneObject& object = parent.scene().CreateObject(name, &parent);
    object.SetLocalPosition(at);
    return object;
}

// Takes no touches unless asked: a decoration with `raycast` on would swallow taps meant for the
// button or screen it lies on.
Engine::UIImage& Image(Engine::SceneObject& parent, const char* name, Vector3 at, Vector2 size,
                       const Engine::Image& image, Color color, bool raycast = false) {
    auto& ui = Child(parent, name, at).AddBehaviour<Engine::UIImage>();
    ui.SetImage(&image);
    ui.SetSize(size);
    ui.SetColor(color);
    ui.SetRaycastTarget(raycast);
    return ui;
}

// An empty `text` is for labels whose words come from a view. Like every label from AddCanvasText
// it lets touches through.
Engine::Label& Text(Engine::SceneObject& parent, const char* name, Vector3 at, Vector2 size,
                    float fontSize, Color color, std::string text = {}) {
    Engine::Label& label = AddCanvasText(parent, name, at, size, fontSize, color);
    label.SetText(std::move(text));
    return label;
}

// The background image takes the touch, which is why it is made with raycast on, and the Button
// sits on that same object. The caption is its child, so moving, hiding or fading the button's
// object takes the caption along.
Engine::Button& TextButton(Engine::SceneObject& parent, const char* name, Vector3 at, Vector2 size,
                           Color color, const char* text, float fontSize = 64.0f) {
    Engine::UIImage& back = Image(
        parent, name, at, size, parent.scene().services().shapes.RoundedSquare(0.25f), color, true);
    Text(back.object(), "Text", {0.0f, 0.0f, 0.0f}, size, fontSize, kText, text);
    return back.object().AddBehaviour<Engine::Button>();
}

// A full-screen panel that takes every touch, so nothing behind it can be tapped.
Engine::SceneObject& Screen(Engine::SceneObject& canvas, const char* name) {
    // The middle of the 1080 × 1920 canvas, so a backdrop of that size reaches exactly to its
    // edges and the screen's children are placed from the centre.
    Engine::SceneObject& root = Child(canvas, name, {540.0f, 960.0f, 0.0f});
    Image(root, "Backdrop", {0.0f, 0.0f, 0.0f}, {1080.0f, 1920.0f},
          root.scene().services().shapes.Solid(), kPanel, true);
    return root;
}

void BuildStartMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = Screen(canvas, "Start Menu");
    Text(root, "Title", {0.0f, -520.0f, 0.0f}, {1000.0f, 200.0f}, 130.0f, kText, "TESSELLON");
    Text(root, "Subtitle", {0.0f, -380.0f, 0.0f}, {1000.0f, 80.0f}, 48.0f, kDimText,
         "tap every tile on its beat");
    StartMenuView::Fields fields;
    fields.playButton =
        &TextButton(root, "Play", {0.0f, 120.0f, 0.0f}, {560.0f, 200.0f}, kPrimary, "PLAY", 96.0f);
    // Worlds and No Ads share a row: centres at -180 and 180, 320 px wide, so they run from -340
    // to -20 and from 20 to 340, with 40 px between. Sync's top edge at 580 - 70 = 510 keeps the
    // same gap below the row, which ends at 470.
    fields.worldButton = &TextButton(root, "Worlds", {-180.0f, 400.0f, 0.0f}, {320.0f, 140.0f},
                                     kSecondary, "WORLDS", 52.0f);
    fields.noAdsButton = &TextButton(root, "No Ads", {180.0f, 400.0f, 0.0f}, {320.0f, 140.0f},
                                     kSecondary, "NO ADS", 52.0f);
    fields.syncButton = &TextButton(root, "Sync", {0.0f, 580.0f, 0.0f}, {320.0f, 140.0f},
                                    kSecondary, "SYNC", 52.0f);
    root.AddBehaviour<StartMenuView>(fields, contexts);
}

// A padlock: a ring for the shackle, half hidden behind the body, and a keyhole.
Engine::UIImage& Padlock(Engine::SceneObject& parent, Vector3 at) {
    // A fully transparent image serves as the handle: the three visible parts are its children, so
    // whoever holds the returned lock can show or hide the whole padlock through one object.
    Engine::UIImage& lock =
        Image(parent, "Lock", at, {84.0f, 96.0f}, parent.scene().services().shapes.Solid(),
              Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The ring reaches down to -22 + 27 = 5 and the body starts at 16 - 31 = -15, so the lowest 20
    // px of the shackle are covered; the body has to come after it.
    Image(lock.object(), "Shackle", {0.0f, -22.0f, 0.0f}, {54.0f, 54.0f},
          parent.scene().services().shapes.Ring(0.2f), kGold);
    Image(lock.object(), "Body", {0.0f, 16.0f, 0.0f}, {80.0f, 62.0f},
          parent.scene().services().shapes.RoundedSquare(0.2f), kGold);
    Image(lock.object(), "Keyhole", {0.0f, 14.0f, 0.0f}, {18.0f, 18.0f},
          parent.scene().services().shapes.Disc(), Color(0.25f, 0.17f, 0.04f, 1.0f));
    return lock;
}

// The template for one entry of the world menu. The lambda captures nothing and works from the
// root it is given, so it does not depend on anything that lives only as long as this call.
void RegisterWorldButton(Engine::Scene& scene) {
    scene.RegisterTemplate("World Button", [](Engine::SceneObject& root) {
        WorldButtonView::Fields fields;
        // The outline is the touch area: it is the one part of the template with raycast on.
        fields.outline =
            &Image(root, "Outline", {0.0f, 0.0f, 0.0f}, {260.0f, 260.0f},
                   root.scene().services().shapes.RoundedSquareOutline(0.2f, 0.05f), kText, true);
        fields.icon = &Image(root, "Icon", {0.0f, 0.0f, 0.0f}, {150.0f, 150.0f},
                             root.scene().services().shapes.Disc(), kText);
        fields.lockIcon = &Padlock(root, {0.0f, 0.0f, 0.0f});
        // Reaches from 150 to 220, 20 px below the outline's edge at 130, and its 290 px width
        // stays under the 300 px from one button to the next.
        fields.caption =
            &Text(root, "Caption", {0.0f, 185.0f, 0.0f}, {290.0f, 70.0f}, 42.0f, kText);
        fields.button = &root.AddBehaviour<Engine::Button>();
        // The Button is on the root, which has no image of its own, so it must be told which
        // graphic to tint.
        fields.button->SetTargetGraphic(fields.outline);
        // The tints say it all: a current or locked world must not look greyed as well.
        fields.button->disabledTint = Color::White();
        fields.unlockedTint = Color(0.55f, 0.85f, 1.0f, 1.0f);
        fields.lockedTint = Color(0.35f, 0.36f, 0.45f, 1.0f);
        root.AddBehaviour<WorldButtonView>(fields);
    });
}

void BuildWorldMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::Scene& scene = canvas.scene();
    // Has to precede the TemplateObject call for "World Button" below.
    RegisterWorldButton(scene);
    Engine::SceneObject& root = Screen(canvas, "World Menu");
    Text(root, "Title", {0.0f, -560.0f, 0.0f}, {1000.0f, 140.0f}, 96.0f, kText, "WORLDS");
    WorldMenuView::Fields fields;
    fields.currentWorldLabel =
        &Text(root, "Current World", {0.0f, -400.0f, 0.0f}, {1000.0f, 100.0f}, 64.0f, kGold);
    fields.worldButtonContainer = &Child(root, "Buttons", {0.0f, 0.0f, 0.0f});
    // Must be at least 1, or the view throws. A full page needs 2 × 300 + 260 = 860 px, which fits
    // the canvas; a fourth button would need 1160.
    fields.buttonsPerPage = 3;
    fields.buttonSpacing = 300.0f;
    fields.leftButton = &TextButton(root, "Left", {-330.0f, 340.0f, 0.0f}, {160.0f, 140.0f},
                                    kSecondary, "<", 80.0f);
    fields.rightButton = &TextButton(root, "Right", {330.0f, 340.0f, 0.0f}, {160.0f, 140.0f},
                                     kSecondary, ">", 80.0f);
    fields.closeButton =
        &TextButton(root, "Close", {0.0f, 560.0f, 0.0f}, {420.0f, 150.0f}, kPrimary, "BACK", 64.0f);
    fields.buttonPrefab = &scene.TemplateObject("World Button");
    fields.lockedCaption = "LOCKED";
    fields.nameColor = kText;
    fields.nextPrizeColor = kGold;
    fields.lockedColor = kDimText;
    root.AddBehaviour<WorldMenuView>(fields, contexts);
}

void BuildNoAdsMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = Screen(canvas, "No Ads Menu");
    Text(root, "Title", {0.0f, -300.0f, 0.0f}, {1000.0f, 140.0f}, 88.0f, kText, "NO ADS");
    Text(root, "Text", {0.0f, -120.0f, 0.0f}, {1000.0f, 90.0f}, 52.0f, kDimText,
         "Play without adverts.");
    Text(root, "Soon", {0.0f, -30.0f, 0.0f}, {1000.0f, 90.0f}, 52.0f, kDimText, "Coming soon.");
    Engine::Button& close =
        TextButton(root, "Close", {0.0f, 360.0f, 0.0f}, {420.0f, 150.0f}, kPrimary, "CLOSE", 64.0f);
    // This view takes its one part, the close button, straight instead of through a Fields.
    root.AddBehaviour<NoAdsMenuView>(&close, contexts);
}

// The SYNC screen: the backdrop itself is the tap area, the buttons lie on top of it.
void BuildCalibrationMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    // Made without Screen, which returns the root and not its backdrop: here the backdrop itself
    // is needed, to carry a Button.
    Engine::SceneObject& root = Child(canvas, "Calibration Menu", {540.0f, 960.0f, 0.0f});
    CalibrationMenuView::Fields fields;
    Engine::UIImage& backdrop = Image(root, "Tap Area", {0.0f, 0.0f, 0.0f}, {1080.0f, 1920.0f},
                                      canvas.scene().services().shapes.Solid(), kPanel, true);
    fields.tapArea = &backdrop.object().AddBehaviour<Engine::Button>();
    // The texts take no touches, so a tap on the words still reaches the tap area; a tap on Retry,
    // Save or Close goes to that button instead.
    Text(root, "Title", {0.0f, -560.0f, 0.0f}, {1000.0f, 140.0f}, 96.0f, kText, "SYNC");
    Text(root, "Help", {0.0f, -420.0f, 0.0f}, {1000.0f, 80.0f}, 44.0f, kDimText,
         "Your speaker or headphones may be late.");
    fields.promptLabel =
        &Text(root, "Prompt", {0.0f, -200.0f, 0.0f}, {1000.0f, 90.0f}, 52.0f, kText);
    fields.resultLabel =
        &Text(root, "Result", {0.0f, 0.0f, 0.0f}, {1000.0f, 200.0f}, 150.0f, kGold);
    fields.retryButton = &TextButton(root, "Retry", {-200.0f, 340.0f, 0.0f}, {360.0f, 150.0f},
                                     kSecondary, "RETRY", 60.0f);
    fields.saveButton = &TextButton(root, "Save", {200.0f, 340.0f, 0.0f}, {360.0f, 150.0f},
                                    kPrimary, "SAVE", 60.0f);
    fields.closeButton = &TextButton(root, "Close", {0.0f, 600.0f, 0.0f}, {420.0f, 150.0f},
                                     kSecondary, "BACK", 64.0f);
    root.AddBehaviour<CalibrationMenuView>(fields, contexts);
}

void RegisterPrizeTemplates(Engine::Scene& scene) {
    scene.RegisterTemplate("Breadcrumb", [](Engine::SceneObject& root) {
        BreadcrumbView::Fields fields;
        // Starts as the hollow ring, the same shape and thickness as outlineSprite, so a new
        // breadcrumb looks unfilled.
        fields.image = &Image(root, "Image", {0.0f, 0.0f, 0.0f}, {64.0f, 64.0f},
                              root.scene().services().shapes.Ring(0.14f), kPrimary);
        fields.filledSprite = &root.scene().services().shapes.Disc();
        fields.outlineSprite = &root.scene().services().shapes.Ring(0.14f);
        fields.scaleAmount = 0.6f;
        fields.scaleDelay = 0.0f;
        fields.scaleDuration = 0.35f;
        root.AddBehaviour<BreadcrumbView>(fields);
    });
    scene.RegisterTemplate("Prize", [](Engine::SceneObject& root) {
        Image(root, "Chest", {0.0f, 0.0f, 0.0f}, {96.0f, 80.0f},
              root.scene().services().shapes.RoundedSquare(0.2f), kGold);
    });
    scene.RegisterTemplate("Chest Burst", [](Engine::SceneObject& root) {
        // No steady emission and no play on awake: nothing comes out until the system is played,
        // and then 60 particles burst out at once.
        auto& burst = root.AddBehaviour<Engine::ParticleSystem>();
        burst.SetPlayOnAwake(false);
        burst.SetStartSpeed(Engine::MinMaxFloat::Between(300.0f, 900.0f));
        burst.SetStartLifetime(Engine::MinMaxFloat::Between(0.4f, 0.9f));
        burst.SetStartSize(Engine::MinMaxFloat::Between(14.0f, 30.0f));
        burst.SetStartColor(Engine::MinMaxColor::Between(kGold, Color(1.0f, 1.0f, 0.8f, 1.0f)));
        burst.SetEmissionRate(0.0f);
        burst.SetBurstCount(60);
        burst.SetFadeOut(true);
    });
}

void BuildNextLevelMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::Scene& scene = canvas.scene();
    Engine::SceneObject& root = Screen(canvas, "Next Level Menu");
    NextLevelMenuView::Fields fields;
    // A starting text; the view holds the label.
    fields.label = &Text(root, "Stage Clear", {0.0f, -360.0f, 0.0f}, {1040.0f, 140.0f}, 92.0f,
                         kText, "STAGE 1 CLEAR!");
    Text(root, "Prize Hint", {0.0f, -160.0f, 0.0f}, {1000.0f, 70.0f}, 44.0f, kDimText,
         "a new world at the chest");
    PrizeProgressView::Fields prize;
    // The progress view goes on this container, below the menu's root, and gets the same object as
    // its own `container`. The menu's view is not handed it.
    prize.container = &Child(root, "Prize Progress", {0.0f, -40.0f, 0.0f});
    prize.breadcrumbPrefab = &scene.TemplateObject("Breadcrumb");
    prize.prizePrefab = &scene.TemplateObject("Prize");
    prize.showProgressDelay = 0.5f;
    // Breadcrumbs are 64 px wide, so 110 px between centres leaves 46 px between two of them; the
    // 96 px chest next to one leaves 110 - 32 - 48 = 30 px.
    prize.spacing = 110.0f;
    prize.container->AddBehaviour<PrizeProgressView>(prize, contexts);
    fields.playButton =
        &TextButton(root, "Play", {0.0f, 300.0f, 0.0f}, {560.0f, 200.0f}, kPrimary, "PLAY", 96.0f);
    root.AddBehaviour<NextLevelMenuView>(fields, contexts);
}

// A group on the button's object covers its background and its caption together, so the two fade
// as one.
Engine::CanvasGroup& Fading(Engine::Button& button) {
    return button.object().AddBehaviour<Engine::CanvasGroup>();
}

void BuildUnlockedWorldMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::Scene& scene = canvas.scene();
    Engine::SceneObject& root = Screen(canvas, "Unlocked World Menu");
    UnlockedNewWorldMenuView::Fields fields;
    fields.worldUnlockedLabel = &Text(root, "World Unlocked", {0.0f, -480.0f, 0.0f},
                                      {1040.0f, 140.0f}, 84.0f, kGold, "NEW WORLD!");
    // The chest and the world's frame have the same centre: the world takes the chest's place
    // instead of standing beside it.
    fields.chestIcon = &Image(root, "Chest", {0.0f, -80.0f, 0.0f}, {300.0f, 240.0f},
                              scene.services().shapes.RoundedSquare(0.2f), kGold);
    Engine::UIImage& frame =
        Image(root, "World", {0.0f, -80.0f, 0.0f}, {360.0f, 360.0f},
              scene.services().shapes.RoundedSquareOutline(0.2f, 0.05f), kText, true);
    // The frame is the button's face and takes the touch; the icon, a child with raycast off, lets
    // taps through to it.
    fields.worldButton = &frame.object().AddBehaviour<Engine::Button>();
    fields.worldIcon = &Image(frame.object(), "Icon", {0.0f, 0.0f, 0.0f}, {220.0f, 220.0f},
                              scene.services().shapes.Disc(), Color(0.55f, 0.85f, 1.0f, 1.0f));
    fields.worldNameLabel =
        &Text(root, "World Name", {0.0f, 200.0f, 0.0f}, {1000.0f, 110.0f}, 72.0f, kText);
    fields.claimButton = &TextButton(root, "Claim", {0.0f, 440.0f, 0.0f}, {560.0f, 180.0f},
                                     kPrimary, "CLAIM", 84.0f);
    fields.claimButtonGroup = &Fading(*fields.claimButton);
    fields.skipButton = &TextButton(root, "Skip", {0.0f, 660.0f, 0.0f}, {360.0f, 130.0f},
                                    kSecondary, "SKIP", 56.0f);
    fields.skipButtonGroup = &Fading(*fields.skipButton);
    // The template's burst does not play by itself, so the moment is the view's to choose.
    fields.explodeChestParticlesPrefab = &scene.TemplateObject("Chest Burst");
    fields.chestShakeDuration = 1.2f;
    fields.explodeParticlesDuration = 1.5f;
    fields.zoomWorldDuration = 0.45f;
    fields.fadeElementsInterval = 0.15f;
    fields.fadeElementsDuration = 0.3f;
    root.AddBehaviour<UnlockedNewWorldMenuView>(fields, contexts);
}

}  // namespace

void BuildMenus(Engine::SceneObject& canvas, WorldsConfig& worlds, Contexts& contexts) {
    // Gets the caller's records by reference, ahead of the menus that deal with worlds.
    BuildWorlds(canvas.scene(), worlds);
    // Next Level and Unlocked World ask for Breadcrumb, Prize and Chest Burst by name while they
    // are built, so the registration cannot come later. World Button is registered inside
    // BuildWorldMenu.
    RegisterPrizeTemplates(canvas.scene());
    BuildNextLevelMenu(canvas, contexts);
    BuildUnlockedWorldMenu(canvas, contexts);
    BuildWorldMenu(canvas, contexts);
    BuildNoAdsMenu(canvas, contexts);
    BuildCalibrationMenu(canvas, contexts);
    BuildStartMenu(canvas, contexts);
}

}  // namespace Brindlewood::Tessellon
