#include "engine/resources/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/FileDescriptor.h"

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
    std::error_code missing;
    if (fs::exists(fs::status(path, missing))) {
        return path;  // every part exists, so canonical has followed every link already
    }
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

// Opens `relative` beneath the folder `root`: links are followed only while they stay inside,
// so a link swapped in after the path was checked still cannot lead out. -1 and errno on
// failure; EXDEV when the path would leave the root.
int OpenBeneath(const fs::path& root, const fs::path& relative) {
#ifdef __EMSCRIPTEN__
    // The page's own packed files, which nothing else can change: check where the path leads,
    // then open it.
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(root / relative, ec);
    if (ec || !IsInside(root, target)) {
        errno = EXDEV;
        return -1;
    }
    return ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
#else
    FileDescriptor rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) {
        return -1;
    }
    open_how how{};
    // Never wait on a pipe someone left among the resources.
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        long fd = ::syscall(SYS_openat2, rootFd.get(), relative.c_str(), &how, sizeof how);
        if (fd < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;  // EAGAIN: a rename raced the lookup
        }
        if (fd >= 0 || errno != ENOSYS) {
            return static_cast<int>(fd);
        }
        break;
    }
    // A kernel without openat2: open, then check where the opened file really is.
    int fd = ::openat(rootFd.get(), relative.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    std::error_code ec;
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec || !IsInside(root, opened)) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
#endif
}

[[noreturn]] void ThrowUnreadable(std::string_view relativePath, const std::system_error& e) {
    throw ResourceError(fmt::format("resource \"{}\" could not be read: {}", relativePath,
                                    std::strerror(e.code().value())));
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

int Resources::OpenRegularFile(std::string_view relativePath, size_t& size) const {
    const fs::path path = Resolve(relativePath);
    // The checks above named the file; what is read is opened once, beneath the root, so
    // nothing swapped in since can lead out of it.
    const int opened = OpenBeneath(_root, path.lexically_relative(_root));
    if (opened < 0) {
        const int error = errno;
        if (error == EXDEV || error == ELOOP) {
            throw ResourceError(
                fmt::format("resource path \"{}\" leads outside the resource root {}", relativePath,
                            _root.string()));
        }
        if (error == ENOENT || error == ENOTDIR) {
            throw ResourceError(fmt::format("resource \"{}\" not found (looked for {})",
                                            relativePath, path.string()));
        }
        throw ResourceError(fmt::format("resource \"{}\" could not be opened: {}", relativePath,
                                        std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        throw ResourceError(
            fmt::format("resource \"{}\" not found (looked for {})", relativePath, path.string()));
    }
    size = static_cast<size_t>(info.st_size);
    return opened;
}

MappedBytes Resources::MapBytes(std::string_view relativePath) const {
    size_t size = 0;
    FileDescriptor fd(OpenRegularFile(relativePath, size));
    try {
        return MappedBytes::FromFile(fd.get(), size);
    } catch (const std::system_error& e) {
        ThrowUnreadable(relativePath, e);
    }
}

std::vector<uint8_t> Resources::LoadBytes(std::string_view relativePath) const {
    // One read of the whole file; what the file held when it was opened is what is loaded.
    size_t size = 0;
    FileDescriptor fd(OpenRegularFile(relativePath, size));
    try {
        return MappedBytes::ReadWhole(fd.get(), size);
    } catch (const std::system_error& e) {
        ThrowUnreadable(relativePath, e);
    }
}

std::string Resources::LoadText(std::string_view relativePath) const {
    std::vector<uint8_t> bytes = LoadBytes(relativePath);
    return std::string(bytes.begin(), bytes.end());
}

fs::path Resources::DefaultRoot() {
#ifdef __EMSCRIPTEN__
    // The page packs the assets into its virtual file system there.
    return fs::path("/assets");
#endif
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

}  // namespace Brindlewood::Engine
