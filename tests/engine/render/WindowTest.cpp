// Which machines the window draws on with OpenGL: those with a graphics device. Elsewhere OpenGL
// would be a software rasterizer, and the window draws in software itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/Window.h"
#include "tests/engine/storage/TempFolder.h"

using Brindlewood::Engine::Window;

namespace {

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
        {{"dri/card0"}, true},              // a card node only (older kernels)
        {{"nvidia0"}, true},                // NVIDIA's own driver
    };
    for (const Case& c : cases) {
        TempFolder devices;
        for (const char* file : c.files) {
            const std::filesystem::path path = devices.path() / file;
            if (path.filename().empty()) {
                std::filesystem::create_directories(path);
            } else {
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path).put('\0');
            }
        }
        SCOPED_TRACE(c.files.empty() ? "(nothing)" : c.files.front());
        EXPECT_EQ(Window::HasGraphicsDevice(devices.path()), c.expected);
    }
}

TEST(WindowDevices, AFolderThatCannotBeReadCountsAsNoDevice) {
    EXPECT_FALSE(Window::HasGraphicsDevice("/nonexistent/tessellon/dev"));
}

}  // namespace
