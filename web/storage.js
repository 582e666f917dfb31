// Saved progress in the browser: the game's data folder (/libsdl, where SDL keeps the user's
// preferences) is an IndexedDB file system. It is loaded before the game starts, and
// Module.tessellonPersist writes it back after each save (one IndexedDB transaction, so a
// closed tab keeps the previous save or the new one, never a mix).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('tessellon-saved-data');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('Saved progress could not be read from the browser: ' + error);
    }
    removeRunDependency('tessellon-saved-data');
  });
});

(function () {
  var writing = false;
  var again = false;
  // Whether a write to IndexedDB is under way or waiting.
  Module.tessellonSaving = function () {
    return writing || again;
  };
  Module.tessellonPersist = function () {
    if (writing) {
      again = true;  // one more write once this one ends, with everything saved since
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) {
        console.error('Saved progress could not be written to the browser: ' + error);
      } else {
        Module.tessellonSaves = (Module.tessellonSaves || 0) + 1;  // writes that landed
      }
      if (again) {
        again = false;
        Module.tessellonPersist();
      }
    });
  };
})();
