#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/ScriptedInput.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

namespace UiTest {

using namespace Brindlewood::Engine;

// A headless scene with one canvas, on fresh services whose screen is 1080 × 1920, so scripted
// touch positions are canvas pixels. The resources are the build's assets.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        scene = std::make_unique<Scene>(services);
        loop = std::make_unique<FrameLoop>(*scene);
        loop->SetScriptedInput(&script);
        canvas = &scene->CreateObject("Canvas");
        canvas->AddBehaviour<Canvas>();
    }
    ~UiFixture() override {
        loop.reset();
        scene.reset();
    }

    // An image of `size` at `centre` under `parent` (the canvas unless given).
    UIImage& Image(const char* name, Vector2 centre, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene->CreateObject(name, parent != nullptr ? parent : canvas);
        o.SetPosition({centre.x, centre.y, 0});
        auto& image = o.AddBehaviour<UIImage>();
        image.SetSize(size);
        return image;
    }

    // A 200 × 100 button that counts its clicks.
    Button& CountingButton(const char* name, Vector2 centre, int& clicks,
                           SceneObject* parent = nullptr) {
        UIImage& image = Image(name, centre, {200, 100}, parent);
        auto& button = image.object().AddBehaviour<Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Runs frames of 0.1 s until `seconds` of them have passed.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            loop->RunFrame(0.1f);
        }
    }

    ScriptedInput script;
    HeadlessServices services{HeadlessServicesOptions::WithResources(TESSELLON_TEST_ASSETS_DIR)};
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
    SceneObject* canvas = nullptr;
};

}  // namespace UiTest
