// The game started where there is no display to show it on.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(GameStart, WithoutARealDisplayItSaysSoInOneLineAndExits1) {
    // No X or Wayland display, and SDL left to choose (or told to use a driver that draws
    // nowhere): either way the window refuses to run unseen. (XDG_RUNTIME_DIR only keeps the
    // Wayland library from adding a complaint of its own.)
    for (const char* video : {"", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
        SCOPED_TRACE(video);
        const std::string command =
            std::string(
                "env -u DISPLAY -u WAYLAND_DISPLAY -u "
                "SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=/tmp ") +
            video + " \"" + TESSELLON_APP_PATH + "\" 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 256> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) {
            output.append(chunk.data(), n);
        }
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_EQ(output.rfind("tessellon: no display to show the game on", 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
}

}  // namespace
