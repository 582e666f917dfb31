#pragma once

#include <filesystem>

#include "engine/storage/IKeyValueStoreObserver.h"

namespace Brindlewood::Engine {

class KeyValueStore;

// In the browser the store's folder lives in memory, mirrored into the page's IndexedDB (the
// page mounts it and loads it before the game starts). After every successful save this hands
// the folder to the browser in one IndexedDB transaction, so a closed tab keeps either the
// previous save or the new one. Elsewhere it does nothing.
class BrowserStorage final : public IKeyValueStoreObserver {
public:
    // Keeps `store` saved in the browser for as long as the returned observer lives.
    explicit BrowserStorage(KeyValueStore& store);
    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;
    ~BrowserStorage() override;

    void OnSaved(const std::filesystem::path& file, bool succeeded) override;

private:
    KeyValueStore& _store;
};

}  // namespace Brindlewood::Engine
