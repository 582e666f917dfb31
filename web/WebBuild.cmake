# The libraries of the browser build, in place of the desktop's packages: SDL2, SDL2_ttf,
# SDL2_image and freetype built for WebAssembly by scripts/install-web-deps.sh, and the
# header-only forms of fmt and nlohmann/json from the system's packages.
set(TESSELLON_WEB_PREFIX "" CACHE PATH "Where scripts/install-web-deps.sh installed the libraries")
set(TESSELLON_HOST_TOOLS "" CACHE PATH "A host build folder holding tessellon-ecsgen, tessellon-synth and tessellon-icon")
foreach(var TESSELLON_WEB_PREFIX TESSELLON_HOST_TOOLS)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "The browser build needs ${var} (scripts/web.sh sets it): '${${var}}'")
  endif()
endforeach()

# Exceptions carry the game's errors (a bad level file, a missing resource) as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its standard library has coroutines only as <experimental/coroutine> (engine/sequence/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A sequence hands control to the next one by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE
  ${TESSELLON_WEB_PREFIX}/include/SDL2 ${TESSELLON_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${TESSELLON_WEB_PREFIX}/lib/libSDL2_ttf.a ${TESSELLON_WEB_PREFIX}/lib/libSDL2_image.a
  ${TESSELLON_WEB_PREFIX}/lib/libfreetype.a ${TESSELLON_WEB_PREFIX}/lib/libSDL2.a)
# SDL calls helpers of the emscripten runtime from its JavaScript parts (web/sdl-runtime.js).
target_link_options(PkgConfig::SDL2 INTERFACE -sUSE_SDL=0
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/sdl-runtime.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=tessellon_sdl_runtime)

# Only these two folders of /usr/include, not the host's C library beside them.
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir fmt nlohmann)
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${host_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(Threads::Threads INTERFACE IMPORTED)
