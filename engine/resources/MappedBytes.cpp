#include "engine/resources/MappedBytes.h"

#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <sys/mman.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>

namespace Brindlewood::Engine {

std::vector<uint8_t> MappedBytes::ReadWhole(int fd, size_t size) {
    std::vector<uint8_t> bytes(size);
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw std::system_error(errno, std::generic_category());
        }
        if (n == 0) {
            break;  // the file is shorter than it was: what it holds is what is read
        }
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return bytes;
}

namespace {

#ifndef __EMSCRIPTEN__

// Reads past the end of a mapped file that was shortened raise SIGBUS. The handler looks the
// address up among the mappings made here and puts a page of zeros in its place, so the read
// starts over and finds silence; any other SIGBUS goes on to whoever handled it before.
// The table is fixed storage read with atomics only: the handler may run on any thread,
// the audio device's included.
constexpr int kGuardedMappings = 1024;

struct GuardedRange {
    std::atomic<uintptr_t> begin{0};  // 0: a free slot
    std::atomic<uintptr_t> end{0};
};

GuardedRange gGuarded[kGuardedMappings];
std::mutex gGuardedChange;  // between threads that map and unmap, never in the handler
struct sigaction gPreviousBusAction {};
uintptr_t gPageSize = 4096;

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (const GuardedRange& range : gGuarded) {
        const uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (begin != 0 && at >= begin && at < range.end.load(std::memory_order_acquire)) {
            void* page = reinterpret_cast<void*>(at & ~(gPageSize - 1));
            if (::mmap(page, gPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                       0) != MAP_FAILED) {
                return;
            }
            break;
        }
    }
    if ((gPreviousBusAction.sa_flags & SA_SIGINFO) != 0 && gPreviousBusAction.sa_sigaction) {
        gPreviousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (gPreviousBusAction.sa_handler != SIG_DFL && gPreviousBusAction.sa_handler != SIG_IGN) {
        gPreviousBusAction.sa_handler(signal);
        return;
    }
    // Nobody else handles it: the fault comes again on return and ends the program as it
    // would have without this handler.
    ::signal(SIGBUS, SIG_DFL);
}

void InstallBusGuard() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        gPageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gPreviousBusAction);
    });
}

// False when every slot is taken: the caller reads the file instead of mapping it.
bool Guard(const void* mapping, size_t size) {
    InstallBusGuard();
    std::lock_guard lock(gGuardedChange);
    for (GuardedRange& range : gGuarded) {
        if (range.begin.load(std::memory_order_relaxed) == 0) {
            const auto begin = reinterpret_cast<uintptr_t>(mapping);
            range.end.store(begin + size, std::memory_order_release);
            range.begin.store(begin, std::memory_order_release);
            return true;
        }
    }
    return false;
}

void Unguard(const void* mapping) {
    std::lock_guard lock(gGuardedChange);
    for (GuardedRange& range : gGuarded) {
        if (range.begin.load(std::memory_order_relaxed) == reinterpret_cast<uintptr_t>(mapping)) {
            range.begin.store(0, std::memory_order_release);
            return;
        }
    }
}

#endif

}  // namespace

MappedBytes MappedBytes::FromFile(int fd, size_t size) {
    MappedBytes result;
#ifndef __EMSCRIPTEN__
    // The browser's file system copies on mmap anyway: there the file is read.
    if (size > 0) {
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            if (Guard(mapping, size)) {
                result._mapping = mapping;
                result._mappingSize = size;
                result._data = static_cast<const uint8_t*>(mapping);
                result._size = size;
                return result;
            }
            ::munmap(mapping, size);
        }
    }
#endif
    return FromMemory(ReadWhole(fd, size));
}

MappedBytes MappedBytes::FromMemory(std::vector<uint8_t> bytes) {
    MappedBytes result;
    result._owned = std::move(bytes);
    result._data = result._owned.data();
    result._size = result._owned.size();
    return result;
}

void MappedBytes::Prefetch(size_t offset, size_t length) const {
#ifndef __EMSCRIPTEN__
    if (!_mapping || offset >= _size) {
        return;
    }
    const auto first = reinterpret_cast<uintptr_t>(_data) + offset;
    const uintptr_t page = first & ~(gPageSize - 1);
    const size_t span = std::min(length, _size - offset) + (first - page);
    ::madvise(reinterpret_cast<void*>(page), span, MADV_WILLNEED);
#else
    (void)offset;
    (void)length;
#endif
}

void MappedBytes::Release() {
#ifndef __EMSCRIPTEN__
    if (_mapping) {
        Unguard(_mapping);
        ::munmap(_mapping, _mappingSize);
    }
#endif
    _mapping = nullptr;
    _mappingSize = 0;
    _data = nullptr;
    _size = 0;
    _owned.clear();
}

MappedBytes::~MappedBytes() {
    Release();
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept {
    *this = std::move(other);
}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
    if (this != &other) {
        Release();
        _mapping = std::exchange(other._mapping, nullptr);
        _mappingSize = std::exchange(other._mappingSize, 0);
        _owned = std::move(other._owned);
        _data = _mapping ? std::exchange(other._data, nullptr) : _owned.data();
        _size = std::exchange(other._size, 0);
        other._data = nullptr;
        other._owned.clear();
    }
    return *this;
}

}  // namespace Brindlewood::Engine
