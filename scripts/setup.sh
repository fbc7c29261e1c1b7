#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed, then configures (first time only) and
# builds one CMake preset incrementally.
#
#   scripts/setup.sh [--reconfigure] [PRESET [TARGET]]
#
# PRESET defaults to "default"; TARGET (for example "cupidora") builds only that target and what it
# needs. --reconfigure runs the configure step even when the build folder already has a cache, which
# is how a change to CMakePresets.json's cache variables reaches an existing build folder.
#
# The "web" preset builds the page into build/web/page/: first the libraries with emscripten from
# Debian's sources (scripts/web-deps.sh, once), then the program through emcmake; it also installs
# the browser tests' driver (web/test, npm ci) when its lock file changed.
set -euo pipefail

# Every Debian package the build, the tests, the benchmarks and the fuzz targets (clang, lld and
# libFuzzer's runtime) need. Add new ones here only.
PACKAGES=(
    g++
    cmake
    ninja-build
    pkg-config
    libgtest-dev
    libgmock-dev
    googletest
    libbenchmark-dev
    nlohmann-json3-dev
    librecast-dev
    git
    libsdl2-dev
    # SDL2_mixer's headers, and the libSDL2_mixer-2.0.so.0 the game loads at run time for sound.
    libsdl2-mixer-dev
    libepoxy-dev
    libstb-dev
    libegl-mesa0
    libgl1-mesa-dri
    libgles2
    libegl1
    libgl1
    libimgui-dev
    libfreetype-dev
    fonts-mplus
    fonts-noto-color-emoji
    libssl-dev
    openssl
    openjdk-17-jdk-headless
    xvfb
    clang
    lld
    libclang-rt-14-dev
    emscripten
    nodejs
    dpkg-dev
    python3-fonttools
    chromium
)

die() {
    echo "setup: $*" >&2
    exit 1
}

usage() {
    echo "usage: scripts/setup.sh [--reconfigure] [PRESET [TARGET]]"
}

reconfigure=0
positional=()
for arg in "$@"; do
    case "$arg" in
        --reconfigure) reconfigure=1 ;;
        -h | --help)
            usage
            exit 0
            ;;
        -*) die "unknown option '$arg' ($(usage))" ;;
        *) positional+=("$arg") ;;
    esac
done
((${#positional[@]} <= 2)) || die "too many arguments ($(usage))"
preset="${positional[0]:-default}"
target="${positional[1]:-}"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# CMakePresets.json puts every configure preset in build/<preset name>.
build_dir="$root/build/$preset"

missing_packages() {
    local -A installed=()
    local name status
    # One query for the whole list keeps the no-op case fast. Packages dpkg has never heard of print
    # nothing (and make dpkg-query fail), so they simply stay missing. The status reads
    # "install ok installed", or "hold ok installed" for a package pinned with apt-mark hold.
    while IFS=$'\t' read -r name status; do
        if [[ "$status" == *" ok installed" ]]; then
            installed["$name"]=1
        fi
    done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
    local pkg
    for pkg in "${PACKAGES[@]}"; do
        [[ -n "${installed[$pkg]:-}" ]] || echo "$pkg"
    done
}

install_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup: no dpkg here, so the package check is skipped; install the equivalents of: ${PACKAGES[*]}" >&2
        return 0
    fi
    local missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) && return 0

    if ((EUID != 0)); then
        {
            echo "setup: missing Debian packages: ${missing[*]}"
            echo "Install them with the command below, then run this again:"
            echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
        } >&2
        exit 1
    fi
    echo "setup: installing ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    # apt-get can exit 0 without installing a name it resolved to something else, so check again.
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) || die "still missing after apt-get install: ${missing[*]}"
}

# npm comes with some Node.js builds and as a package of its own with Debian's.
install_npm() {
    command -v npm >/dev/null 2>&1 && return 0
    if ((EUID != 0)); then
        die "npm is missing; install it with: sudo apt-get install -y --no-install-recommends npm"
    fi
    echo "setup: installing npm"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
}

# emcc runs its JavaScript tools with node, which finds Debian's acorn only through NODE_PATH when
# the node on PATH is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

web_prepare() {
    bash "$root/scripts/web-deps.sh"
    install_npm
    # The browser tests' driver, exactly as its lock file says; again only when the lock changed.
    local stamp="$root/web/test/node_modules/.package-lock.json"
    if [[ ! -f "$stamp" || "$root/web/test/package-lock.json" -nt "$stamp" ]]; then
        (cd "$root/web/test" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

configure_if_needed() {
    # A configure that failed half-way leaves a cache but no build.ninja, and the build step cannot
    # recover from that on its own; once both exist, the build step re-runs CMake whenever a
    # CMakeLists.txt or a globbed source folder changes.
    if ((reconfigure)) || [[ ! -f "$build_dir/CMakeCache.txt" || ! -f "$build_dir/build.ninja" ]]; then
        if [[ "$preset" == web ]]; then
            emcmake cmake --preset web
        else
            cmake --preset "$preset"
        fi
    fi
}

build() {
    local jobs
    jobs="$(nproc 2>/dev/null || echo 2)"
    local args=(--build --preset "$preset" --parallel "$jobs")
    [[ -z "$target" ]] || args+=(--target "$target")
    cmake "${args[@]}"
}

install_packages
cd "$root"
[[ "$preset" != web ]] || web_prepare
configure_if_needed
build
