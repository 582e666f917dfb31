// Which machines the window draws on with OpenGL: those with a graphics device. Elsewhere OpenGL
// would be a software rasterizer, and the window draws with the engine's own rasterizer, shown
// through the window's surface (the tests' video driver keeps that surface in memory).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/engine/storage/TempFolder.h"

using namespace Brindlewood::Engine;

namespace {

// Makes each of `files` under `devices`: a folder where the name ends in '/', a link to nothing
// (a device that cannot be opened, whoever runs the tests) where it ends in '@', else a file.
void MakeDevices(const std::filesystem::path& devices, const std::vector<const char*>& files) {
    for (const char* file : files) {
        std::string name = file;
        if (name.ends_with('/')) {
            std::filesystem::create_directories(devices / name);
            continue;
        }
        const bool unopenable = name.ends_with('@');
        if (unopenable) {
            name.pop_back();
        }
        const std::filesystem::path path = devices / name;
        std::filesystem::create_directories(path.parent_path());
        if (unopenable) {
            std::filesystem::create_symlink(devices / "gone", path);
        } else {
            std::ofstream(path).put('\0');
        }
    }
}

TEST(WindowDevices, OpenGLIsChosenOnlyWhereThereIsAGraphicsDevice) {
    struct Case {
        std::vector<const char*> files;  // under the devices folder
        bool expected;
    };
    const Case cases[] = {
        {{}, false},                        // a container or a server: no /dev/dri at all
        {{"dri/"}, false},                  // the folder, but no device in it
        {{"dri/by-path/"}, false},          // only the links' folder
        {{"null", "dri0"}, false},          // names that only look alike
        {{"dri/renderD128"}, true},         // a render node
        {{"dri/card0"}, false},             // a card node only (a virtual machine's display)
        {{"dri/card0", "dri/renderD128"}, true},
        {{"dri/renderD128@"}, false},       // a node this process cannot open
        {{"nvidia0"}, true},                // NVIDIA's own driver
    };
    for (const Case& c : cases) {
        TempFolder devices;
        MakeDevices(devices.path(), c.files);
        SCOPED_TRACE(c.files.empty() ? "(nothing)" : c.files.back());
        EXPECT_EQ(Window::HasGraphicsDevice(devices.path()), c.expected);
    }
}

TEST(WindowDevices, ThePlayersSettingDecidesOverTheMachine) {
    struct Case {
        const char* setting;
        bool withDevice;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, true, true},   {nullptr, false, false},  // by the machine
        {"raster", true, false}, {"raster", false, false},
        {"gpu", false, true},    {"gpu", true, true},
        {"", true, true},        {"opengl", false, false},  // no known choice: by the machine
    };
    for (const Case& c : cases) {
        TempFolder devices;
        if (c.withDevice) {
            MakeDevices(devices.path(), {"dri/renderD128"});
        }
        SCOPED_TRACE(c.setting == nullptr ? "(unset)" : c.setting);
        EXPECT_EQ(Window::DrawsWithGraphicsDevice(devices.path(), c.setting), c.expected);
    }
}

TEST(WindowDevices, AFolderThatCannotBeReadCountsAsNoDevice) {
    EXPECT_FALSE(Window::HasGraphicsDevice("/nonexistent/tessellon/dev"));
}

class RasterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = std::make_unique<Renderer>(Window::RasterBackend(window));
    }
    void TearDown() override {
        renderer.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // What the window shows at (x, y), as 8-bit R, G, B.
    std::vector<int> Shown(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    sizeof pixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return {r, g, b};
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RasterWindow, EachFrameIsShownInTheWindowAsDrawn) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0;
        rgba[i + 2] = 0;  // green
    }
    const Image green(4, 4, std::move(rgba), "green");
    renderer->BeginFrame({0, 0, 1, 1});
    renderer->FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    renderer->DrawImage(green, {20, 20, 10, 10}, Color::White());
    renderer->DrawImage(green, {40, 40, 10, 10}, {1, 1, 1, 0.5f});  // half over the blue
    renderer->EndFrame();

    EXPECT_EQ(renderer->outputWidth(), 90);
    EXPECT_EQ(renderer->width(), 90);
    EXPECT_EQ(Shown(5, 5), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Shown(25, 25), (std::vector<int>{0, 255, 0}));
    const std::vector<int> half = Shown(45, 45);
    EXPECT_EQ(half[0], 0);
    EXPECT_NEAR(half[1], 128, 1);
    EXPECT_NEAR(half[2], 128, 1);
    EXPECT_EQ(Shown(80, 150), (std::vector<int>{0, 0, 255}));
    // The drawn frame is the one read back.
    EXPECT_EQ(renderer->PixelAt(5, 5), (Color{1, 0, 0, 1}));
}

TEST_F(RasterWindow, CannotWaitForTheDisplaySoTheFrameLoopPacesIt) {
    EXPECT_FALSE(renderer->SetVSync(true));
    EXPECT_FALSE(renderer->SetVSync(false));
}

TEST_F(RasterWindow, FramesFollowTheWindowsSizeAndAResolutionOfTheirOwn) {
    SDL_SetWindowSize(window, 120, 200);
    renderer->BeginFrame({1, 1, 1, 1});
    renderer->FillRect({0, 0, 60, 200}, {1, 0, 0, 1});
    renderer->EndFrame();
    EXPECT_EQ(renderer->width(), 120);
    EXPECT_EQ(renderer->height(), 200);
    EXPECT_EQ(Shown(110, 190), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Shown(50, 190), (std::vector<int>{255, 0, 0}));

    // Drawn at half the size, shown stretched over the whole window.
    renderer->SetResolution(60, 100);
    renderer->BeginFrame({1, 1, 1, 1});
    renderer->FillRect({0, 0, 30, 100}, {0, 0, 1, 1});
    renderer->EndFrame();
    EXPECT_EQ(renderer->width(), 60);
    EXPECT_EQ(renderer->outputWidth(), 120);
    EXPECT_EQ(Shown(50, 190), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Shown(70, 10), (std::vector<int>{255, 255, 255}));

    renderer->SetResolution(0, 0);
    renderer->BeginFrame({0, 1, 0, 1});
    renderer->EndFrame();
    EXPECT_EQ(renderer->width(), 120);
    EXPECT_EQ(Shown(110, 190), (std::vector<int>{0, 255, 0}));
}

}  // namespace
