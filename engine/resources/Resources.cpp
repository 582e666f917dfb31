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
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) {
            continue;
        }
        if (c == candidate.end() || *r != *c) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<Resources>& SharedSlot() {
    static std::unique_ptr<Resources> shared;
    return shared;
}

}  // namespace

Resources::Resources(fs::path root) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(root), ec);
    _root = ec ? fs::absolute(root).lexically_normal() : canonical;
}

fs::path Resources::Resolve(std::string_view relativePath) const {
    if (relativePath.empty()) {
        throw ResourceError("resource path is empty");
    }
    if (relativePath.find('\0') != std::string_view::npos) {
        throw ResourceError("resource path contains a NUL character");
    }
    if (relativePath.find('\\') != std::string_view::npos) {
        throw ResourceError(
            fmt::format("resource path \"{}\" uses a back slash; use /", relativePath));
    }
    fs::path relative(relativePath);
    if (relative.is_absolute() || relative.has_root_path() || relativePath.front() == '/') {
        throw ResourceError(fmt::format(
            "resource path \"{}\" is absolute; resources are named relative to {}", relativePath,
            _root.string()));
    }
    for (const auto& part : relative) {
        if (part == "..") {
            throw ResourceError(fmt::format(
                "resource path \"{}\" climbs out of the resource root with \"..\"", relativePath));
        }
    }
    fs::path joined = (_root / relative).lexically_normal();
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) {
        resolved = joined;
    }
    if (!IsInside(_root, resolved)) {
        throw ResourceError(fmt::format(
            "resource path \"{}\" leads outside the resource root {}", relativePath,
            _root.string()));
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
        throw ResourceError(fmt::format("resource \"{}\" not found (looked for {})", relativePath,
                                        path.string()));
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

void Resources::SetSharedRoot(fs::path root) { SharedSlot() = std::make_unique<Resources>(root); }

}  // namespace Brindlewood::Engine
