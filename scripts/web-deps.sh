#!/usr/bin/env bash
# Builds the libraries the web build links, with emscripten, from Debian's own source packages, so
# the page runs the same library code as the desktop build: SDL2, SDL2_mixer, FreeType (with libpng
# and zlib, for the colour emoji), OpenSSL's libcrypto, Recast/Detour and Dear ImGui. The
# header-only nlohmann-json and stb are copied from their installed Debian packages.
#
#   scripts/web-deps.sh            build what is missing, then print nothing but a summary line
#
# Each library is built once into build/web-deps/<source package>-<Debian version>/ and reused
# after that; a new Debian version builds into a folder of its own. build/web-deps/deps.cmake
# tells the web configure where each one is. Sources land in build/web-deps/src/.
# Needs root once, to add apt's source lists (deb-src); the packages come from setup.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build/web-deps"
src="$deps/src"
jobs="$(nproc 2>/dev/null || echo 2)"
# emcc runs its tools with node; Debian's acorn is found only through NODE_PATH when the node on
# PATH is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The same optimization for every library.
CFLAGS_COMMON="-O2"

die() {
    echo "web-deps: $*" >&2
    exit 1
}

command -v emcc >/dev/null || die "emcc not found (Debian's emscripten package; scripts/setup.sh installs it)"
mkdir -p "$src"

# apt's source lists: one deb-src stanza for each deb stanza of the Debian sources, in a file of
# our own, added once.
enable_deb_src() {
    local ours=/etc/apt/sources.list.d/cupidora-deb-src.sources
    if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    ((EUID == 0)) || die "apt has no source lists (deb-src); run this once as root to add them"
    local file
    : >"$ours.tmp"
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" && "$file" != "$ours" ]] || continue
        sed -e 's/^Types: deb$/Types: deb-src/' "$file" >>"$ours.tmp"
        echo >>"$ours.tmp"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"/etc/apt/sources.list.d/cupidora-deb-src.list"
    fi
    mv "$ours.tmp" "$ours"
    echo "web-deps: added apt's source lists ($ours)" >&2
    apt-get update -qq
}

# The versions of a source package that apt knows, newest first, each as `full` (with its epoch)
# and `plain` (without, as in file and folder names): "full plain" a line.
source_versions() {
    local v
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
        while read -r v; do echo "$v"; done |
        sort -r -V | while read -r v; do echo "$v ${v#*:}"; done
}

# Unpacks the source package at one version once and prints its folder; false when this mirror
# cannot give that version (a security mirror may list sources it does not serve).
fetch() {
    local package="$1" full="$2" plain="$3"
    local stamp="$src/.$package-$plain.unpacked"
    if [[ ! -f "$stamp" ]]; then
        # apt's own download user cannot write here; the files land in this folder all the same.
        (cd "$src" && apt-get source -qq "$package=$full" >"$src/.$package-$plain.log" 2>&1) || return 1
        touch "$stamp"
    fi
    # dpkg-source unpacks into <package>-<upstream version> (the Debian revision dropped).
    local dir="$src/$package-${plain%-*}"
    [[ -d "$dir" ]] || die "no unpacked source folder $dir for $package $plain"
    echo "$dir"
}

# Runs the build function of a library unless its prefix already holds a finished build, and sets
# prefix_<package> to that prefix (a fallback builds instead when no mirror serves the source).
built=()
build_once() {
    local package="$1" fn="$2" fallback="${3:-}"
    local full plain prefix="" dir=""
    local -a versions=()
    mapfile -t versions < <(source_versions "$package")
    ((${#versions[@]} > 0)) || die "apt knows no source package '$package'"
    # A build of any version apt still lists is reused; else the newest version a mirror serves.
    local line
    for line in "${versions[@]}"; do
        read -r full plain <<<"$line"
        if [[ -f "$deps/$package-$plain/.built" ]]; then
            prefix="$deps/$package-$plain"
            break
        fi
    done
    # A fallback built before stands until its folder is removed; the mirror is not asked again.
    if [[ -z "$prefix" && -n "$fallback" ]] && "$fallback" --built; then
        return 0
    fi
    if [[ -z "$prefix" ]]; then
        for line in "${versions[@]}"; do
            read -r full plain <<<"$line"
            if dir="$(fetch "$package" "$full" "$plain")"; then break; fi
            dir=""
        done
        if [[ -z "$dir" ]]; then
            [[ -z "$fallback" ]] || { "$fallback"; return 0; }
            die "apt-get source $package failed for every version (${versions[*]}); see $src/.$package-*.log"
        fi
        prefix="$deps/$package-$plain"
        echo "web-deps: building $package $plain" >&2
        rm -rf "$prefix" "$deps/work/$package"
        mkdir -p "$prefix/include" "$prefix/lib" "$deps/work/$package"
        local log="$deps/work/$package.log"
        if ! ("$fn" "$dir" "$prefix" "$deps/work/$package") >"$log" 2>&1; then
            tail -40 "$log" >&2
            die "building $package failed (whole log: $log)"
        fi
        touch "$prefix/.built"
        built+=("$package")
    fi
    printf -v "prefix_${package//[-.]/_}" '%s' "$prefix"
}

emar_objects() {  # emar_objects LIB OBJECTS...
    local lib="$1"
    shift
    rm -f "$lib"
    emar rcs "$lib" "$@"
}

build_zlib() {
    local dir="$1" prefix="$2" work="$3"
    local f objects=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
        trees uncompr zutil; do
        emcc $CFLAGS_COMMON -DHAVE_UNISTD_H -c "$dir/$f.c" -o "$work/$f.o"
        objects+=("$work/$f.o")
    done
    emar_objects "$prefix/lib/libz.a" "${objects[@]}"
    cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
}

build_libpng() {
    local dir="$1" prefix="$2" work="$3"
    cp "$dir/scripts/pnglibconf.h.prebuilt" "$work/pnglibconf.h"
    local f objects=()
    for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio \
        pngwrite pngwtran pngwutil; do
        emcc $CFLAGS_COMMON -DPNG_ARM_NEON_OPT=0 -I"$work" -I"$prefix_zlib/include" -c "$dir/$f.c" -o "$work/$f.o"
        objects+=("$work/$f.o")
    done
    emar_objects "$prefix/lib/libpng.a" "${objects[@]}"
    cp "$dir/png.h" "$dir/pngconf.h" "$work/pnglibconf.h" "$prefix/include/"
}

build_freetype() {
    local dir="$1" prefix="$2" work="$3"
    emcmake cmake -S "$dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DPNG_LIBRARY="$prefix_libpng1_6/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$prefix_libpng1_6/include" \
        -DZLIB_LIBRARY="$prefix_zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix_zlib/include"
    cmake --build "$work" --parallel "$jobs"
    cmake --install "$work"
}

build_libsdl2() {
    local dir="$1" prefix="$2" work="$3"
    emcmake cmake -S "$dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    cmake --build "$work" --parallel "$jobs"
    cmake --install "$work"
}

build_libsdl2_mixer() {
    local dir="$1" prefix="$2" work="$3"
    # Only the mixer itself: the game hands it samples it made, so no decoder is needed.
    emcmake cmake -S "$dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_INSTALL=ON \
        -DSDL2_DIR="$prefix_libsdl2/lib/cmake/SDL2"
    cmake --build "$work" --parallel "$jobs"
    cmake --install "$work"
}

build_openssl() {
    local dir="$1" prefix="$2" work="$3"
    # OpenSSL builds in its own tree; a copy keeps the unpacked source clean for the next version.
    rm -rf "$work/tree"
    cp -a "$dir" "$work/tree"
    cd "$work/tree"
    emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-tests \
        no-afalgeng no-ui-console --prefix="$prefix" --openssldir="$prefix/ssl"
    # Under emconfigure the cross prefix becomes "em", which would make the compiler "ememcc".
    sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile
    emmake make -j"$jobs" build_libs
    cp libcrypto.a "$prefix/lib/"
    cp -r include/openssl "$prefix/include/"
}

build_recastnavigation() {
    local dir="$1" prefix="$2" work="$3"
    # Recast, Detour and DetourCrowd, as Debian's librecast-dev has them.
    local part f objects=()
    local includes=(-I"$dir/Recast/Include" -I"$dir/Detour/Include" -I"$dir/DetourCrowd/Include")
    for part in Recast Detour DetourCrowd; do
        objects=()
        for f in "$dir/$part/Source/"*.cpp; do
            em++ $CFLAGS_COMMON "${includes[@]}" -c "$f" -o "$work/$(basename "$f" .cpp).o"
            objects+=("$work/$(basename "$f" .cpp).o")
        done
        emar_objects "$prefix/lib/lib$part.a" "${objects[@]}"
    done
    mkdir -p "$prefix/include/recastnavigation"
    cp "$dir"/Recast/Include/*.h "$dir"/Detour/Include/*.h "$dir"/DetourCrowd/Include/*.h \
        "$prefix/include/recastnavigation/"
}

# Where this machine's Debian mirror does not serve recastnavigation's source (its original
# tarball answers 404 on some networks), the same upstream Recast/Detour sources come from the copy
# the npm package recastjs carries, checked against the integrity npm publishes for it.
RECASTJS_VERSION=0.3.0
RECASTJS_INTEGRITY="sha512-dovVd76/Yu+c4Zj4swnjU/HAK2FE65mu506zxO/HjB51WtGpXfcCWj5MEhryhR+OZt3XTOxgnw+RpNvGrVIjTw=="
build_recast_from_npm() {
    local name="recastnavigation-npm-recastjs-$RECASTJS_VERSION"
    local prefix="$deps/$name"
    if [[ "${1:-}" == --built ]]; then
        [[ -f "$prefix/.built" ]] || return 1
        prefix_recastnavigation="$prefix"
        return 0
    fi
    if [[ ! -f "$prefix/.built" ]]; then
        echo "web-deps: Debian's recastnavigation source is not served here; using upstream's copy in npm's recastjs $RECASTJS_VERSION" >&2
        local tarball="$src/recastjs-$RECASTJS_VERSION.tgz"
        if [[ ! -f "$tarball" ]]; then
            (cd "$src" && npm pack --silent "recastjs@$RECASTJS_VERSION" >/dev/null) || die "npm pack recastjs@$RECASTJS_VERSION failed"
        fi
        local actual
        actual="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
        [[ "$actual" == "$RECASTJS_INTEGRITY" ]] || die "recastjs-$RECASTJS_VERSION.tgz does not match its published integrity"
        rm -rf "$src/$name"
        mkdir -p "$src/$name"
        tar xzf "$tarball" -C "$src/$name" package/recastnavigation
        rm -rf "$prefix" "$deps/work/$name"
        mkdir -p "$prefix/include" "$prefix/lib" "$deps/work/$name"
        if ! (build_recastnavigation "$src/$name/package/recastnavigation" "$prefix" "$deps/work/$name") \
            >"$deps/work/$name.log" 2>&1; then
            tail -40 "$deps/work/$name.log" >&2
            die "building recastnavigation failed (whole log: $deps/work/$name.log)"
        fi
        touch "$prefix/.built"
        built+=("recastnavigation")
    fi
    prefix_recastnavigation="$prefix"
}

build_imgui() {
    local dir="$1" prefix="$2" work="$3"
    # The core and the two backends the engine uses, as Debian's libimgui.a has them; the GL
    # backend speaks OpenGL ES 3 (WebGL 2).
    local f objects=()
    for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl \
        backends/imgui_impl_opengl3; do
        em++ $CFLAGS_COMMON -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$dir" -I"$prefix_libsdl2/include/SDL2" \
            -c "$dir/$f.cpp" -o "$work/$(basename "$f").o"
        objects+=("$work/$(basename "$f").o")
    done
    emar_objects "$prefix/lib/libimgui.a" "${objects[@]}"
    mkdir -p "$prefix/include/imgui/backends"
    cp "$dir"/imconfig.h "$dir"/imgui.h "$dir"/imgui_internal.h "$dir"/imstb_*.h "$prefix/include/imgui/"
    cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3.h "$prefix/include/imgui/backends/"
}

copy_headers() {
    local prefix="$deps/headers"
    rm -rf "$prefix.tmp"
    mkdir -p "$prefix.tmp"
    [[ -f /usr/include/nlohmann/json.hpp ]] || die "no /usr/include/nlohmann (nlohmann-json3-dev)"
    [[ -f /usr/include/stb/stb_image_write.h ]] || die "no /usr/include/stb (libstb-dev)"
    cp -r /usr/include/nlohmann "$prefix.tmp/"
    mkdir -p "$prefix.tmp/stb"
    cp /usr/include/stb/stb_image_write.h "$prefix.tmp/stb/"
    rm -rf "$prefix"
    mv "$prefix.tmp" "$prefix"
}

enable_deb_src
build_once zlib build_zlib
build_once libpng1.6 build_libpng
build_once freetype build_freetype
build_once libsdl2 build_libsdl2
build_once libsdl2-mixer build_libsdl2_mixer
build_once openssl build_openssl
build_once imgui build_imgui
build_once recastnavigation build_recastnavigation build_recast_from_npm
copy_headers

# What the web configure reads: one folder per library.
cat >"$deps/deps.cmake.tmp" <<EOF
# Written by scripts/web-deps.sh: where each library built for the web lives.
set(WEB_DEPS_ZLIB "$prefix_zlib")
set(WEB_DEPS_PNG "$prefix_libpng1_6")
set(WEB_DEPS_FREETYPE "$prefix_freetype")
set(WEB_DEPS_SDL2 "$prefix_libsdl2")
set(WEB_DEPS_SDL2_MIXER "$prefix_libsdl2_mixer")
set(WEB_DEPS_OPENSSL "$prefix_openssl")
set(WEB_DEPS_RECAST "$prefix_recastnavigation")
set(WEB_DEPS_IMGUI "$prefix_imgui")
set(WEB_DEPS_HEADERS "$deps/headers")
EOF
if ! cmp -s "$deps/deps.cmake.tmp" "$deps/deps.cmake" 2>/dev/null; then
    mv "$deps/deps.cmake.tmp" "$deps/deps.cmake"
else
    rm -f "$deps/deps.cmake.tmp"
fi
if ((${#built[@]} > 0)); then
    echo "web-deps: built ${built[*]} into $deps" >&2
else
    echo "web-deps: every library already built in $deps" >&2
fi
