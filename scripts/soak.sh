#!/usr/bin/env bash
# Soak run: the autoplay plays the game in random mode, headless many times over in one process and
# then off-screen (drawing every frame), and the run must stay clean: no crash, no error in the log,
# and resident memory flat between the tenth part of the plays and the last play.
#
#   scripts/soak.sh [--plays N] [--offscreen-plays M] [--seed S] [--exe PATH] [--no-memory-check]
#                   [--growth-limit KB] [--keep DIR]
#
# Defaults: 1000 headless plays, then 100 off-screen (a tenth of --plays when only that is given);
# --plays 0 runs neither.
# Resident memory is read from /proc while the headless process plays: once its trace shows that
# play N/10 has ended, and last just before it quits, in one of the last plays. "Flat" means two
# things: it grew by at most 4 MB or 5 %, whichever is more, and by at most --growth-limit kB a play
# on average between the two readings (default 1). The first bounds a long run's total; the second
# catches a small leak a short run's total hides: a few kB a play are far inside the 4 MB over a
# few hundred plays, but far above the slope of a run whose memory is flat once its first plays have
# filled the caches. The figures go to stdout; the exit status is 0 when every check held, 1
# otherwise, 2 on bad options.
#
# --window-seconds S adds a run in a window (an X server from xvfb-run, the GL driver through GLX)
# that plays for S seconds of real time after the others, skipped with one line without xvfb-run.
# Its resident memory is sampled every --sample-seconds (default 10), split into anonymous,
# file-backed and shared pages, and must stay under --window-limit MB (default 150) at every
# sample and flat between the fifth part of the run and its end: by at most 4 MB or 5 %, whichever
# is more. A driver's code touched for the first time counts as file-backed pages, and counts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

plays=1000
offscreen_plays=""
seed=1
exe="$root/build/default/cupidora"
memory_check=1
growth_limit=1
keep=""
window_seconds=0
sample_seconds=10
window_limit=150

usage() {
    echo "usage: scripts/soak.sh [--plays N] [--offscreen-plays M] [--seed S] [--exe PATH] [--no-memory-check] [--growth-limit KB] [--keep DIR]"
    echo "                       [--window-seconds S] [--sample-seconds S] [--window-limit MB]"
}

bad() {
    echo "soak: $*" >&2
    usage >&2
    exit 2
}

while (($# > 0)); do
    case "$1" in
        --plays) plays="${2:-}"; shift 2 || bad "--plays needs a value" ;;
        --offscreen-plays) offscreen_plays="${2:-}"; shift 2 || bad "--offscreen-plays needs a value" ;;
        --seed) seed="${2:-}"; shift 2 || bad "--seed needs a value" ;;
        --exe) exe="${2:-}"; shift 2 || bad "--exe needs a value" ;;
        --keep) keep="${2:-}"; shift 2 || bad "--keep needs a value" ;;
        --no-memory-check) memory_check=0; shift ;;
        --growth-limit) growth_limit="${2:-}"; shift 2 || bad "--growth-limit needs a value" ;;
        --window-seconds) window_seconds="${2:-}"; shift 2 || bad "--window-seconds needs a value" ;;
        --sample-seconds) sample_seconds="${2:-}"; shift 2 || bad "--sample-seconds needs a value" ;;
        --window-limit) window_limit="${2:-}"; shift 2 || bad "--window-limit needs a value" ;;
        -h | --help) usage; exit 0 ;;
        *) bad "unknown option '$1'" ;;
    esac
done
[[ "$plays" =~ ^[0-9]+$ ]] || bad "--plays: '$plays' is not a whole number"
[[ -z "$offscreen_plays" ]] && offscreen_plays=$(((plays + 9) / 10))
[[ "$offscreen_plays" =~ ^[0-9]+$ ]] || bad "--offscreen-plays: '$offscreen_plays' is not a whole number"
[[ "$seed" =~ ^[0-9]+$ ]] || bad "--seed: '$seed' is not a whole number"
[[ "$growth_limit" =~ ^[0-9]+(\.[0-9]+)?$ ]] || bad "--growth-limit: '$growth_limit' is not a number of kB"
[[ "$window_seconds" =~ ^[0-9]+$ ]] || bad "--window-seconds: '$window_seconds' is not a whole number"
[[ "$sample_seconds" =~ ^[1-9][0-9]*$ ]] || bad "--sample-seconds: '$sample_seconds' is not a whole number from 1"
[[ "$window_limit" =~ ^[1-9][0-9]*$ ]] || bad "--window-limit: '$window_limit' is not a whole number of MB"
[[ -x "$exe" ]] || bad "no game executable at '$exe' (build it first: scripts/setup.sh default)"

if [[ -n "$keep" ]]; then
    work="$keep"
    mkdir -p "$work"
else
    work="$(mktemp -d "${TMPDIR:-/tmp}/cupidora-soak-XXXXXX")"
    trap 'rm -rf "$work"' EXIT
fi

failures=0
fail() {
    echo "soak: FAIL: $*"
    failures=$((failures + 1))
}

# The plays a trace has begun: every load of the game scene starts one.
plays_begun() { grep -c '"type":"scene".*"name":"Game"' "$1" 2>/dev/null || true; }

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# Checks one finished run: its exit status, its stderr and its trace.
check_run() {
    local name="$1" status="$2" trace="$3" stderr="$4" wanted="$5"
    if ((status > 128)); then
        fail "$name: killed by signal $((status - 128))"
    elif ((status != 0)); then
        fail "$name: exit status $status"
    fi
    if [[ -s "$stderr" ]]; then
        fail "$name: the log said on stderr:"
        head -n 5 "$stderr" | sed 's/^/    /'
    fi
    local errors
    errors=$(grep -c '"type":"log","level":"error"' "$trace" || true)
    ((errors == 0)) || fail "$name: $errors error lines in the trace"
    grep -q '"type":"exit"' "$trace" || fail "$name: the trace has no exit line"
    local begun
    begun=$(plays_begun "$trace")
    ((begun >= wanted)) || fail "$name: only $begun of $wanted plays began"
    echo "soak: $name: $wanted plays, status $status, $(wc -l <"$trace") trace lines, $errors errors"
}

# ---- headless -------------------------------------------------------------------------------
# (--plays 0 leaves it out.)
if ((plays > 0)); then
    trace="$work/headless.trace.jsonl"
    start=$SECONDS
    "$exe" --headless --scene Game --autoplay random --plays "$plays" --seed "$seed" --log-level error \
        --data-dir "$work/data" --trace "$trace" 2>"$work/headless.stderr" &
    pid=$!
    early=$(((plays + 9) / 10))
    rss_early=""
    rss_late=""
    late_play=0
    # Play k has ended once play k+1 has begun. The late reading is the last one taken before the
    # process quit, in one of the last plays (the play it was taken in is reported).
    while kill -0 "$pid" 2>/dev/null; do
        begun=$(plays_begun "$trace")
        now=$(rss_kb "$pid")
        if [[ -z "$rss_early" ]] && ((begun > early || (begun == early && early == plays))); then
            rss_early="$now"
        fi
        if [[ -n "$rss_early" && -n "$now" ]]; then
            rss_late="$now"
            late_play="$begun"
        fi
        sleep 0.01
    done
    status=0
    wait "$pid" || status=$?
    check_run "headless" "$status" "$trace" "$work/headless.stderr" "$plays"
    echo "soak: headless: $((SECONDS - start)) s; resident memory at play $early: ${rss_early:-?} kB, at play $late_play: ${rss_late:-?} kB"
    if ((memory_check)); then
        if [[ -z "$rss_early" || -z "$rss_late" ]]; then
            fail "headless: resident memory could not be read after play $early"
        else
            slack=$((rss_early / 20))
            ((slack < 4096)) && slack=4096
            ((rss_late <= rss_early + slack)) ||
                fail "headless: resident memory grew from $rss_early kB to $rss_late kB (more than $slack kB)"
            # The slope between the readings, over the plays that ended between them.
            span=$((late_play - early))
            if ((span > 0)); then
                slope=$(awk -v a="$rss_early" -v b="$rss_late" -v n="$span" 'BEGIN { printf "%.2f", (b - a) / n }')
                echo "soak: headless: resident memory grew $slope kB a play over $span plays"
                awk -v s="$slope" -v l="$growth_limit" 'BEGIN { exit !(s <= l) }' ||
                    fail "headless: resident memory grew $slope kB a play over plays $early to $late_play (more than $growth_limit)"
            fi
        fi
    fi
fi

# ---- off-screen -----------------------------------------------------------------------------
if ((offscreen_plays > 0)); then
    trace="$work/offscreen.trace.jsonl"
    start=$SECONDS
    status=0
    # Mesa's EGL driver keeps allocations for the life of the process; a sanitizer build's leak
    # report would name them, not the game.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER=offscreen \
        "$exe" --offscreen --scene Game --autoplay random --plays "$offscreen_plays" --seed "$seed" \
        --log-level error --data-dir "$work/data" --trace "$trace" 2>"$work/offscreen.stderr" || status=$?
    check_run "off-screen" "$status" "$trace" "$work/offscreen.stderr" "$offscreen_plays"
    echo "soak: off-screen: $((SECONDS - start)) s"
fi

# ---- window ---------------------------------------------------------------------------------
# The resident pages of a process, in kB: all, anonymous, file-backed, shared.
rss_split_kb() {
    awk '/^VmRSS:/ { r = $2 } /^RssAnon:/ { a = $2 } /^RssFile:/ { f = $2 } /^RssShmem:/ { s = $2 }
         END { if (r != "") print r, a, f, s }' "/proc/$1/status" 2>/dev/null || true
}

if ((window_seconds > 0)) && ! command -v xvfb-run >/dev/null; then
    echo "soak: window: skipped, no xvfb-run"
elif ((window_seconds > 0)); then
    trace="$work/window.trace.jsonl"
    samples="$work/window.memory.txt"
    start=$SECONDS
    status=0
    # xvfb-run starts the server and then the game as its child: the game's own id is read from
    # the process list under it, once it has started.
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$exe" --scene Game --autoplay random --plays 1000000 --seed "$seed" --seconds "$window_seconds" \
        --log-level error --data-dir "$work/data" --trace "$trace" 2>"$work/window.stderr" &
    runner=$!
    pid=""
    while [[ -z "$pid" ]] && kill -0 "$runner" 2>/dev/null; do
        pid=$(pgrep -P "$runner" -f -- "--trace $trace" || true)
        [[ -z "$pid" ]] && sleep 0.1
    done
    echo "seconds rss_kb anon_kb file_kb shmem_kb plays" >"$samples"
    next=0
    while [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; do
        if ((SECONDS - start >= next)); then
            split=$(rss_split_kb "$pid")
            [[ -n "$split" ]] && echo "$((SECONDS - start)) $split $(plays_begun "$trace")" >>"$samples"
            next=$((next + sample_seconds))
        fi
        sleep 0.2
    done
    wait "$runner" || status=$?
    check_run "window" "$status" "$trace" "$work/window.stderr" 1
    echo "soak: window: $((SECONDS - start)) s, resident memory (kB) every $sample_seconds s:"
    sed 's/^/    /' "$samples"
    if ((memory_check)); then
        awk -v limit="$((window_limit * 1024))" -v fifth="$((window_seconds / 5))" '
            NR == 1 { next }
            { n++; if ($2 > peak) peak = $2; if (early == "" && $1 >= fifth) early = $2; last = $2 }
            END {
                if (n < 2 || early == "") { print "soak: FAIL: window: too few samples of its memory"; exit 1 }
                bad = 0
                if (peak >= limit) { printf "soak: FAIL: window: resident memory reached %d kB (limit %d kB)\n", peak, limit; bad = 1 }
                slack = early / 20; if (slack < 4096) slack = 4096
                if (last > early + slack) { printf "soak: FAIL: window: resident memory grew from %d kB to %d kB (more than %d kB)\n", early, last, slack; bad = 1 }
                printf "soak: window: resident memory %d kB at %d s, %d kB at the end, peak %d kB\n", early, fifth, last, peak
                exit bad
            }' "$samples" || failures=$((failures + 1))
    fi
fi

if ((failures > 0)); then
    echo "soak: $failures check(s) failed"
    exit 1
fi
echo "soak: every check held"
