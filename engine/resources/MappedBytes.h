#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Brindlewood::Engine {

// The bytes of a file, read-only: mapped from the file where the platform can (pages come in
// from the page cache when they are first read, none of it is on the heap), otherwise read
// into memory whole. The program never changes them, and they can be moved but not copied.
//
// A mapping shows the file as it is now, not as it was when it was opened. A file written over
// in place while it is mapped (a sound copied over the old one) shows its new bytes at once; one
// cut short would stop the program at the first read past the new end, so such reads see zeros
// instead. A file replaced by a new one renamed over it, or deleted, keeps its old bytes here.
// Read into memory, the bytes are those of the moment they were read.
class MappedBytes {
public:
    MappedBytes() = default;
    // Maps `size` bytes of the open file `fd` (which may be closed afterwards); reads them
    // when mapping is not possible. Throws std::system_error when neither works.
    static MappedBytes FromFile(int fd, size_t size);
    // Reads up to `size` bytes of the open file `fd` in one call (more only after a short
    // read); a file that turned out shorter gives what it has. Throws std::system_error.
    static std::vector<uint8_t> ReadWhole(int fd, size_t size);
    // Bytes already in memory, kept as they are.
    static MappedBytes FromMemory(std::vector<uint8_t> bytes);

    ~MappedBytes();
    MappedBytes(MappedBytes&& other) noexcept;
    MappedBytes& operator=(MappedBytes&& other) noexcept;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    std::span<const uint8_t> bytes() const { return {_data, _size}; }
    // Whether the bytes come straight from the file's mapping rather than the heap.
    bool mapped() const { return _mapping != nullptr; }
    // Asks the system to bring [offset, offset + length) into the page cache ahead of its
    // first read, without waiting for it.
    void Prefetch(size_t offset, size_t length) const;

private:
    void Release();

    const uint8_t* _data = nullptr;
    size_t _size = 0;
    void* _mapping = nullptr;  // what munmap takes back; null when held in `_owned`
    size_t _mappingSize = 0;
    std::vector<uint8_t> _owned;
};

}  // namespace Brindlewood::Engine
