#!/usr/bin/env bash
# The web build's measurements (bench/web/web-bench.mjs): page size, time to the first frame next to
# a bare SDL2 + WebGL 2 page, frames per second and CPU per frame next to the native off-screen run.
# Builds the bare page into build/web-bench/ when needed; the figures land in build/web-bench/results.json.
#
#   scripts/web-bench.sh [--runs N] [--seconds S] [--warmup S] [--no-native]
#
# Needs the built page (./run --web or scripts/setup.sh web), the native program (./run builds it),
# Debian's chromium and emscripten, and puppeteer-core (npm ci in web/test).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

command -v node >/dev/null || { echo "web-bench: node is missing: apt-get install nodejs" >&2; exit 1; }
[[ -d "$root/web/test/node_modules/puppeteer-core" ]] ||
    { echo "web-bench: puppeteer-core is not installed: (cd web/test && npm ci)" >&2; exit 1; }
# Debian's emcc finds its JavaScript packages here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
exec node "$root/bench/web/web-bench.mjs" "$@"
