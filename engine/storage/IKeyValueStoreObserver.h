#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Brindlewood::Engine {

// Hears of every change made to a KeyValueStore and of every save, in call order. The values are
// only valid during the call. Observers run on the thread that changes the store.
class IKeyValueStoreObserver {
public:
    virtual ~IKeyValueStoreObserver() = default;

    virtual void OnIntSet(std::string_view key, int32_t value) {
        (void)key;
        (void)value;
    }
    virtual void OnStringSet(std::string_view key, std::string_view value) {
        (void)key;
        (void)value;
    }
    // Told of every DeleteKey call, also for a key that was not there (existed is then false).
    virtual void OnKeyDeleted(std::string_view key, bool existed) {
        (void)key;
        (void)existed;
    }
    virtual void OnAllDeleted() {}
    virtual void OnSaved(const std::filesystem::path& file, bool succeeded) {
        (void)file;
        (void)succeeded;
    }
};

}  // namespace Brindlewood::Engine
