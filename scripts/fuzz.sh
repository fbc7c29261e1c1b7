#!/usr/bin/env bash
# Builds and runs the libFuzzer targets of fuzz/ (clang++, address and undefined-behaviour
# sanitizers) in build/fuzz.
#
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS...]   fuzz one target for that long
#   scripts/fuzz.sh check [CTEST ARGUMENTS...]               each target for a bounded number of runs (./test does this)
#   scripts/fuzz.sh build                                    configure (first time) and build only
#   scripts/fuzz.sh list                                     the targets
#
# A long run works on a copy of the target's seed corpus in build/fuzz/runs/TARGET/corpus, so the
# committed seeds stay as they are; crashes and other findings go to build/fuzz/runs/TARGET/.
# `available` exits 0 when clang++ and libFuzzer are here (./test asks it before the check).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$root/build/fuzz"
targets=(command_line json_records scripted_input localize_text save_data)

die() {
    echo "fuzz: $*" >&2
    exit 1
}

usage() {
    echo "usage: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS...] | check [CTEST ARGUMENTS...] | build | list | available"
}

clangxx() {
    command -v clang++ || command -v clang++-14 || true
}

# clang++ that links -fsanitize=fuzzer: the compiler alone is not enough without its runtime.
available() {
    local cxx
    cxx="$(clangxx)"
    [[ -n "$cxx" ]] || return 1
    local probe
    probe="$(mktemp -d)"
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
    local ok=0
    "$cxx" -fsanitize=fuzzer,address,undefined -fuse-ld=lld "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null || ok=1
    rm -rf "$probe"
    return "$ok"
}

build() {
    local cxx
    cxx="$(clangxx)"
    [[ -n "$cxx" ]] || die "no clang++ (scripts/setup.sh installs it)"
    if [[ ! -f "$build_dir/CMakeCache.txt" || ! -f "$build_dir/build.ninja" ]]; then
        cmake -S "$root/fuzz" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
    fi
    cmake --build "$build_dir" --parallel "$(nproc 2>/dev/null || echo 2)"
}

is_target() {
    local t
    for t in "${targets[@]}"; do [[ "$t" == "$1" ]] && return 0; done
    return 1
}

run_one() {
    local target="$1" seconds="$2"
    shift 2
    is_target "$target" || die "unknown target '$target' (one of: ${targets[*]})"
    [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || die "SECONDS must be a whole number from 1, not '$seconds'"
    build
    local out="$build_dir/runs/$target"
    mkdir -p "$out/corpus"
    # The seeds join whatever earlier runs of this target found.
    cp -n "$root/fuzz/corpus/$target/"* "$out/corpus/" 2>/dev/null || true
    echo "fuzz: $target for ${seconds}s; corpus $out/corpus, crashes and other findings in $out/"
    cd "$out"
    exec "$build_dir/fuzz_$target" -max_total_time="$seconds" -close_fd_mask=2 -print_final_stats=1 \
        -artifact_prefix="$out/" "$@" "$out/corpus"
}

case "${1:-}" in
    -h | --help | "")
        usage
        [[ -n "${1:-}" ]]
        ;;
    list) printf '%s\n' "${targets[@]}" ;;
    available) available ;;
    build) build ;;
    check)
        shift
        build
        cd "$build_dir"
        exec ctest --output-on-failure --no-tests=error -j "$(nproc 2>/dev/null || echo 2)" "$@"
        ;;
    *)
        (($# >= 2)) || die "$(usage)"
        run_one "$@"
        ;;
esac
