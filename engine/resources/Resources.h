#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/MappedBytes.h"

namespace Brindlewood::Engine {

// A resource that is missing, unreadable, or named by a path that would leave the resource root.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text, fonts and audio files by path relative to one resource root. Every path is checked
// before it touches the disk: empty paths, absolute paths, ".." segments, back slashes and
// paths that resolve (through links) outside the root are refused with a ResourceError.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }

    // The file a relative resource path names, after the checks above. Throws ResourceError.
    std::filesystem::path Resolve(std::string_view relativePath) const;
    // Whether the resource exists. A refused path throws like every other call.
    bool Exists(std::string_view relativePath) const;

    std::string LoadText(std::string_view relativePath) const;
    std::vector<uint8_t> LoadBytes(std::string_view relativePath) const;
    // The same bytes without copying them: a read-only mapping of the file where the platform
    // has one (read as LoadBytes does elsewhere). The mapping follows the file: bytes written
    // over in place are seen, a part cut off reads as zeros; a file renamed over it or deleted
    // leaves what it held when it was opened.
    MappedBytes MapBytes(std::string_view relativePath) const;

    // The resource root the game uses: the "assets" folder beside or above the executable.
    static std::filesystem::path DefaultRoot();

private:
    // Opens the file a resource path names, checked as above; its size in `size`.
    int OpenRegularFile(std::string_view relativePath, size_t& size) const;

    std::filesystem::path _root;
};

}  // namespace Brindlewood::Engine
