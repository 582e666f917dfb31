/*
 * Builds the complete set of services for a game without a window and hands them out as one bundle
 * of references. The options decide the resource root, the save folder and where analytics go.
 * When no save folder is named, a temporary one is made, and the destructor deletes it.
 */
#include "engine/runtime/HeadlessServices.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace Brindlewood::Engine {

namespace fs = std::filesystem;

namespace {

fs::path ResourceRoot(const HeadlessServicesOptions& options) {
    return options.resources.empty() ? Resources::DefaultRoot() : options.resources;
}

// The folder asked for, or a new private one ("tessellon-XXXXXX" in the temporary folder).
fs::path SaveFolder(const HeadlessServicesOptions& options) {
    if (!options.saveFolder.empty()) {
        return options.saveFolder;
    }
    std::string pattern = (fs::temp_directory_path() / "tessellon-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the name of the
    // folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a saved-data folder from " + pattern + ": " +
                                 std::strerror(errno));
    }
    return pattern;
}

}  // namespace

// Members are built in the header's order, not this list's: the store must come before
// _analyticsFile, which asks for its folder, and _services comes last because it refers to the
// others.
HeadlessServices::HeadlessServices(const HeadlessServicesOptions& options)
    : random(options.seed),
      audio(options.audioDevice, options.audioBufferFrames),
      resources(ResourceRoot(options)),
      store(SaveFolder(options),
            options.saveFolder.empty() ? SaveDurability::Process : options.saveDurability),
      _ownsFolder(options.saveFolder.empty()),
      _analyticsFile(Analytics::FileIn(store.folder())),
      _services{time,
                input,
                random,
                screen,
                application,
                audio,
                store,
                resources,
                fonts,
                shapes,
                options.analyticsToFile ? static_cast<IAnalyticsSink&>(_analyticsFile)
                                        : analyticsEvents} {}

HeadlessServices::~HeadlessServices() {
    if (_ownsFolder) {
        // The error code keeps a failed removal from throwing out of the destructor. A folder the
        // caller named is left alone.
        std::error_code ignored;
        fs::remove_all(store.folder(), ignored);
    }
}

}  // namespace Brindlewood::Engine
