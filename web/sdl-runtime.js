// SDL's browser code calls these helpers of the emscripten runtime; naming them as dependencies
// of one library function keeps them in the build.
mergeInto(LibraryManager.library, {
  tessellon_sdl_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  tessellon_sdl_runtime: function () {},
});
