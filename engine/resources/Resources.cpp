#include "engine/resources/Resources.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <fmt/format.h>

namespace Brindlewood::Engine {

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto c = candidate.begin();
    for (const fs::path& part : root) {
        if (part.empty()) {
            continue;  // a trailing separator
        }
        if (c == candidate.end() || part != *c) {
            return false;
        }
        ++c;
    }
    return true;
}

fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

// weakly_canonical stops at the first part that does not exist, and a broken link is such a
// part: follow broken links by hand, so that a link out of the root is refused whether or not
// its target exists yet.
fs::path FollowBrokenLinks(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        fs::path prefix;
        auto it = path.begin();
        for (; it != path.end(); ++it) {
            prefix /= *it;
            std::error_code ec;
            if (!fs::exists(fs::status(prefix, ec))) {
                break;
            }
        }
        std::error_code ec;
        if (it == path.end() || !fs::is_symlink(fs::symlink_status(prefix, ec))) {
            return path;
        }
        fs::path target = fs::read_symlink(prefix, ec);
        if (ec) {
            return path;
        }
        fs::path next = target.is_absolute() ? target : prefix.parent_path() / target;
        for (++it; it != path.end(); ++it) {
            next /= *it;
        }
        path = Canonical(next.lexically_normal());
    }
    return path;
}

std::string Printable(std::string_view text) {
    std::string printable;
    for (char c : text) {
        if (c == '\0') {
            printable += "\\0";
        } else {
            printable += c;
        }
    }
    return printable;
}

std::unique_ptr<Resources>& SharedSlot() {
    static std::unique_ptr<Resources> shared;
    return shared;
}

}  // namespace

Resources::Resources(fs::path root) {
    _root = Canonical(fs::absolute(root));
    if (!_root.has_filename() && _root.has_relative_path()) {
        _root = _root.parent_path();  // no trailing separator, so root() reads as a folder
    }
}

fs::path Resources::Resolve(std::string_view relativePath) const {
    if (relativePath.empty()) {
        throw ResourceError("resource path is empty");
    }
    if (relativePath.find('\0') != std::string_view::npos) {
        throw ResourceError(
            fmt::format("resource path \"{}\" contains a NUL character", Printable(relativePath)));
    }
    if (relativePath.find('\\') != std::string_view::npos) {
        throw ResourceError(
            fmt::format("resource path \"{}\" uses a back slash; use /", relativePath));
    }
    fs::path relative(relativePath);
    if (relative.is_absolute() || relative.has_root_path() || relativePath.front() == '/') {
        throw ResourceError(
            fmt::format("resource path \"{}\" is absolute; resources are named relative to {}",
                        relativePath, _root.string()));
    }
    for (const auto& part : relative) {
        if (part == "..") {
            throw ResourceError(fmt::format(
                "resource path \"{}\" climbs out of the resource root with \"..\"", relativePath));
        }
    }
    fs::path resolved = FollowBrokenLinks(Canonical((_root / relative).lexically_normal()));
    if (!IsInside(_root, resolved)) {
        throw ResourceError(fmt::format("resource path \"{}\" leads outside the resource root {}",
                                        relativePath, _root.string()));
    }
    return resolved;
}

bool Resources::Exists(std::string_view relativePath) const {
    fs::path path = Resolve(relativePath);
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<uint8_t> Resources::LoadBytes(std::string_view relativePath) const {
    fs::path path = Resolve(relativePath);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        throw ResourceError(
            fmt::format("resource \"{}\" not found (looked for {})", relativePath, path.string()));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ResourceError(fmt::format("resource \"{}\" could not be opened", relativePath));
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ResourceError(fmt::format("resource \"{}\" could not be read", relativePath));
    }
    return bytes;
}

std::string Resources::LoadText(std::string_view relativePath) const {
    std::vector<uint8_t> bytes = LoadBytes(relativePath);
    return std::string(bytes.begin(), bytes.end());
}

fs::path Resources::DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets", ec)) {
                return dir / "assets";
            }
            if (dir == dir.root_path()) {
                break;
            }
        }
    }
#ifdef TESSELLON_DEFAULT_ASSETS_DIR
    return fs::path(TESSELLON_DEFAULT_ASSETS_DIR);
#else
    return fs::current_path() / "assets";
#endif
}

Resources& Resources::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        slot = std::make_unique<Resources>(DefaultRoot());
    }
    return *slot;
}

void Resources::SetSharedRoot(fs::path root) {
    SharedSlot() = std::make_unique<Resources>(root);
}

}  // namespace Brindlewood::Engine
