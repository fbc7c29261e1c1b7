# The desktop build's libraries, from Debian's -dev packages (scripts/setup.sh installs them), each
# behind a cupidora_deps_* target that the web build defines the same way.

find_package(nlohmann_json 3 REQUIRED)
add_library(cupidora_deps_json INTERFACE)
target_link_libraries(cupidora_deps_json INTERFACE nlohmann_json::nlohmann_json)

# Dear ImGui (its Debian package requires stb) and FreeType: the engine layer's GUI, text and emoji.
find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(cupidora_deps_imgui INTERFACE)
target_link_libraries(cupidora_deps_imgui INTERFACE PkgConfig::IMGUI)
add_library(cupidora_deps_freetype INTERFACE)
target_link_libraries(cupidora_deps_freetype INTERFACE PkgConfig::FREETYPE)

find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
add_library(cupidora_deps_crypto INTERFACE)
target_link_libraries(cupidora_deps_crypto INTERFACE OpenSSL::Crypto)

# Recast/Detour (librecast-dev). Its headers include one another by bare name, so their own folder
# goes on the path.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(cupidora_deps_recast INTERFACE)
target_include_directories(cupidora_deps_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(cupidora_deps_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# The window backend's: SDL2, SDL2_mixer, libepoxy for OpenGL, stb for PNG screenshots. SDL2_mixer
# gives its headers only: the audio device loads it at run time (src/platform/sdl/SdlMixerLibrary.h),
# so its thirty-odd libraries stay out of the start to the first frame. Its runtime comes with
# libsdl2-mixer-dev.
pkg_check_modules(CUPIDORA_SDL_DEPS REQUIRED IMPORTED_TARGET sdl2 epoxy stb)
pkg_check_modules(CUPIDORA_MIXER REQUIRED SDL2_mixer)
add_library(cupidora_deps_sdl INTERFACE)
target_link_libraries(cupidora_deps_sdl INTERFACE PkgConfig::CUPIDORA_SDL_DEPS ${CMAKE_DL_LIBS})
target_include_directories(cupidora_deps_sdl SYSTEM INTERFACE ${CUPIDORA_MIXER_INCLUDE_DIRS})
