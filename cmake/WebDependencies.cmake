# The web build's libraries: the desktop build's own, compiled with emscripten from Debian's source
# packages by scripts/web-deps.sh, which writes where each one is into deps.cmake. Each sits behind
# the same cupidora_deps_* target as on the desktop.

set(CUPIDORA_WEB_DEPS_DIR "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Where scripts/web-deps.sh built the web libraries")
if(NOT EXISTS "${CUPIDORA_WEB_DEPS_DIR}/deps.cmake")
  message(FATAL_ERROR "No web libraries in ${CUPIDORA_WEB_DEPS_DIR}: run scripts/web-deps.sh first")
endif()
include("${CUPIDORA_WEB_DEPS_DIR}/deps.cmake")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CUPIDORA_WEB_DEPS_DIR}/deps.cmake")

# cupidora_deps_NAME: the headers in INCLUDE folders and the static LIBS, in link order.
function(cupidora_web_dependency name)
  cmake_parse_arguments(PARSE_ARGV 1 dep "" "" "INCLUDE;LIBS")
  add_library(cupidora_deps_${name} INTERFACE)
  target_include_directories(cupidora_deps_${name} SYSTEM INTERFACE ${dep_INCLUDE})
  target_link_libraries(cupidora_deps_${name} INTERFACE ${dep_LIBS})
endfunction()

cupidora_web_dependency(json INCLUDE ${WEB_DEPS_HEADERS})
cupidora_web_dependency(imgui INCLUDE ${WEB_DEPS_IMGUI}/include/imgui LIBS ${WEB_DEPS_IMGUI}/lib/libimgui.a)
cupidora_web_dependency(freetype INCLUDE ${WEB_DEPS_FREETYPE}/include/freetype2
                        LIBS ${WEB_DEPS_FREETYPE}/lib/libfreetype.a ${WEB_DEPS_PNG}/lib/libpng.a ${WEB_DEPS_ZLIB}/lib/libz.a)
cupidora_web_dependency(crypto INCLUDE ${WEB_DEPS_OPENSSL}/include LIBS ${WEB_DEPS_OPENSSL}/lib/libcrypto.a)
cupidora_web_dependency(recast INCLUDE ${WEB_DEPS_RECAST}/include/recastnavigation
                        LIBS ${WEB_DEPS_RECAST}/lib/libDetourCrowd.a ${WEB_DEPS_RECAST}/lib/libDetour.a
                             ${WEB_DEPS_RECAST}/lib/libRecast.a)
# SDL2 and SDL2_mixer; OpenGL ES 3 is WebGL 2, which emscripten's own GL library provides.
cupidora_web_dependency(sdl INCLUDE ${WEB_DEPS_SDL2}/include/SDL2 ${WEB_DEPS_SDL2_MIXER}/include/SDL2 ${WEB_DEPS_HEADERS}
                        LIBS ${WEB_DEPS_SDL2_MIXER}/lib/libSDL2_mixer.a ${WEB_DEPS_SDL2}/lib/libSDL2.a)
target_link_options(cupidora_deps_sdl INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# SDL's audio calls two of emscripten's JavaScript helpers, which the linker keeps only when told.
# Their names start with '$', which the link options would escape twice; the raw flags keep it.
set(CUPIDORA_WEB_SDL_LINK_FLAGS "'-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall'")

# A JSON record that does not parse throws inside nlohmann-json and is caught as an error line, so
# the whole program is compiled with exceptions (emscripten leaves them off by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What emscripten 3.1.6's libc++ lacks of C++20, in headers of ours that stand in front of its own:
# coroutines under their standard names (it has them under std::experimental), std::bit_cast, and
# the floating-point to_chars and from_chars.
add_library(cupidora_deps_compat STATIC ${CMAKE_SOURCE_DIR}/src/platform/web/compat/FloatText.cpp)
target_include_directories(cupidora_deps_compat SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
target_include_directories(cupidora_deps_compat PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(cupidora_deps_compat PUBLIC -Wno-deprecated-experimental-coroutine)
