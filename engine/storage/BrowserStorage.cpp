/*
 * Links a store's saves to the page's persist function for as long as the object lives. It
 * registers in the constructor and unregisters in the destructor, so the store must outlive it;
 * failed saves are not passed on.
 */
#include "engine/storage/BrowserStorage.h"

#include "engine/storage/KeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Brindlewood::Engine {

BrowserStorage::BrowserStorage(KeyValueStore& store) : _store(store) {
    _store.AddObserver(this);
}

BrowserStorage::~BrowserStorage() {
    _store.RemoveObserver(this);
}

void BrowserStorage::OnSaved(const std::filesystem::path& file, bool succeeded) {
    (void)file;
    if (!succeeded) {
        return;
    }
#ifdef __EMSCRIPTEN__
    // The page's storage script (web/storage.js) writes the folder to IndexedDB.
    EM_ASM({
        if (Module.tessellonPersist) {
            Module.tessellonPersist();
        }
    });
#endif
}

}  // namespace Brindlewood::Engine
