// For a probe preloaded into `tessellon`: SDL's two ways of showing a frame, SDL's renderer
// presenting and, drawn in software, the window's surface updated, each handed on to SDL and
// then told to the probe's FrameShown(), which the including file defines.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

namespace {
void FrameShown();
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    FrameShown();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static Update real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = real(window);
    FrameShown();
    return result;
}
