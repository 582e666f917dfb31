#pragma once

#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Shapes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Services.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/KeyValueStore.h"

namespace Brindlewood::Engine {

struct HeadlessServicesOptions {
    // The defaults with another resource root.
    static HeadlessServicesOptions WithResources(std::filesystem::path root) {
        HeadlessServicesOptions options;
        options.resources = std::move(root);
        return options;
    }

    std::filesystem::path resources;  // empty: the build's assets
    // Where the saved data go. Empty: a fresh folder of its own under the system's temporary
    // folder, removed with the services.
    std::filesystem::path saveFolder;
    // How far saves into the chosen folder go. A folder of its own goes with the services, so
    // its saves never wait for the disk.
    SaveDurability saveDurability = SaveDurability::PowerCut;
    uint64_t seed = 1;
    // Analytics events: appended to Analytics::kFileName beside the saved data (and the log), or
    // kept in `analyticsEvents` for reading.
    bool analyticsToFile = false;
    AudioDeviceKind audioDevice = AudioDeviceKind::Offline;
    int audioBufferFrames = 512;
};

// Every service of one game without a window or a sound card, owned in one place: a fresh
// clock, input, random generator seeded as asked, a 1080 × 1920 plain screen, the application
// state, the offline sound device, a store in its own folder, the resources and their fonts,
// the generated shapes and an analytics sink. Two of them in one process share nothing; the log is
// the process's (whoever runs the game installs its sink).
class HeadlessServices {
public:
    explicit HeadlessServices(const HeadlessServicesOptions& options = {});
    ~HeadlessServices();
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    const Services& services() const { return _services; }
    // A scene may be given the services themselves; never a temporary, which would leave it
    // holding references into services that are gone.
    operator const Services&() const& { return _services; }
    operator const Services&() const&& = delete;

    Time time;
    Input input;
    Random random;
    PlainScreen screen;
    Application application;
    AudioEngine audio;
    Resources resources;
    FontLibrary fonts{resources};
    Shapes shapes;
    KeyValueStore store;
    // The game's analytics events, when they do not go to a file.
    AnalyticsCapture analyticsEvents;

private:
    bool _ownsFolder;
    AnalyticsFileSink _analyticsFile;
    Services _services;
};

}  // namespace Brindlewood::Engine
