/*
 * Checks that a set of headless services stands on its own: its saved data, its clock and its
 * input are not shared with another set in the same process. The store tests follow a save folder
 * past the life of its services, since a folder made by the services goes with them and a chosen
 * one stays. The last test runs two scenes side by side, each with its own services and loop, and
 * looks for leaks between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

// A scene keeps references into its services: it can be made from services that live on, never
// from a temporary that is gone by the next line.
static_assert(std::is_constructible_v<Scene, HeadlessServices&>);
// A constructor that took a const reference would accept a temporary as well and fail this check.
static_assert(!std::is_constructible_v<Scene, HeadlessServices&&>);

namespace {

TEST(HeadlessServices, AStoreOfItsOwnLivesInAFreshFolderThatGoesWithTheServices) {
    fs::path folder;
    {
        HeadlessServices services;
        folder = services.store.folder();
        // fs::exists is false for an empty path, so without this check the last line of the test
        // could pass for no reason.
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(services.store.Keys().empty()) << "nothing saved before";
        services.store.SetInt("HighScore", 1250);
        ASSERT_TRUE(services.store.Save());
        EXPECT_TRUE(fs::exists(folder / KeyValueStore::kFileName));

        HeadlessServices other;
        EXPECT_NE(other.store.folder(), folder);
        EXPECT_FALSE(other.store.HasKey("HighScore"));
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST(HeadlessServices, AChosenFolderIsKept) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("tessellon-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run may have left under the same name; otherwise an old "Reef" could
    // satisfy the check.
    fs::remove_all(folder);
    {
        HeadlessServicesOptions options;
        options.saveFolder = folder;
        HeadlessServices services(options);
        services.store.SetString("CurrentWorld", "Reef");
        ASSERT_TRUE(services.store.Save());
    }
    // The services are gone by now, so a new store can know the value only from the file.
    EXPECT_EQ(KeyValueStore(folder).GetString("CurrentWorld"), "Reef");
    fs::remove_all(folder);
}

// Counts its frames on the clock of its own scene.
class FrameCounter final : public Behaviour {
public:
    int64_t seen = 0;

protected:
    void Update() override { seen = scene().services().time.frameCount(); }
};

TEST(HeadlessServices, TwoGamesInOneProcessKeepTheirOwnClockAndInput) {
    HeadlessServices first;
    HeadlessServices second;
    // The scenes are declared after the services they refer to, and so are destroyed before them.
    Scene firstScene(first);
    Scene secondScene(second);
    FrameLoop firstLoop(firstScene);
    FrameLoop secondLoop(secondScene);
    auto& firstCounter = firstScene.CreateObject("Counter").AddBehaviour<FrameCounter>();
    auto& secondCounter = secondScene.CreateObject("Counter").AddBehaviour<FrameCounter>();

    // Uneven frame counts and deltas tell the clocks apart: on a shared one the second counter
    // would read 4 and both times 1.75.
    for (int i = 0; i < 3; ++i) {
        firstLoop.RunFrame(0.5f);
    }
    secondLoop.RunFrame(0.25f);
    EXPECT_EQ(firstCounter.seen, 3);
    EXPECT_EQ(secondCounter.seen, 1);
    EXPECT_DOUBLE_EQ(first.time.timeAsDouble(), 1.5);
    EXPECT_DOUBLE_EQ(second.time.timeAsDouble(), 0.25);

    first.input.KeyPressed(Key::Space);
    firstLoop.RunFrame(0.5f);
    secondLoop.RunFrame(0.5f);
    EXPECT_TRUE(first.input.GetKey(Key::Space));
    EXPECT_FALSE(second.input.GetKey(Key::Space));
}

}  // namespace
