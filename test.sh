#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test through CTest.
#   ./test.sh              normal build in build/, every test
#   ./test.sh --sanitize   unit and proc tests again with ASan + UBSan in build-asan/
#   ./test.sh --tsan       unit and proc tests again with ThreadSanitizer in build-tsan/
#   --build-only / --tests-only   only the build, or only the tests of a build made before (.ci/run
#                                 logs each apart)
#   ORVANTA_TEST_JOBS=N           runs N tests at once (one per core unless set)
#   ORVANTA_WERROR=ON|OFF         a compiler warning fails the build: on for the normal build unless
#                                 set (.ci/run sets it for that build alone)
# A process a test left running once the tests have ended is named, killed and fails the run.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: $0 [--sanitize | --tsan] [--build-only | --tests-only] [--help]"
  echo "  builds and runs the tests: every test in build/; --sanitize the unit and proc tests under"
  echo "  ASan and UBSan in build-asan/; --tsan the same under ThreadSanitizer in build-tsan/."
  echo "  --build-only builds without running a test; --tests-only runs the tests of the build folder as"
  echo "  it stands. ORVANTA_TEST_JOBS=N runs N tests at once (one per core unless set). A compiler"
  echo "  warning fails the normal build (unless ORVANTA_WERROR=OFF) and not the sanitizer builds"
  echo "  (unless ORVANTA_WERROR=ON)."
  echo "  One test: ctest --test-dir build -R <name>"
}
mode=normal
steps=all
modes=0
for a in "$@"; do
  case "$a" in
    --sanitize) mode=asan; modes=$((modes + 1)) ;;
    --tsan) mode=tsan; modes=$((modes + 1)) ;;
    --build-only) [ "$steps" = all ] || { echo "test: --build-only and --tests-only exclude each other" >&2; exit 2; }
                  steps=build ;;
    --tests-only) [ "$steps" = all ] || { echo "test: --build-only and --tests-only exclude each other" >&2; exit 2; }
                  steps=tests ;;
    -h|--help) usage; exit 0 ;;
    *) echo "test: unknown argument: $a" >&2; usage >&2; exit 2 ;;
  esac
done
if [ "$modes" -gt 1 ]; then
  echo "test: one mode at a time" >&2; usage >&2; exit 2
fi

[ "$steps" = tests ] || ./scripts/install-deps.sh

jobs=$(nproc)
# How many tests run at once (CTest's -j): the whole machine unless ORVANTA_TEST_JOBS says otherwise, as
# .ci/run does when it runs the three stages' tests side by side.
test_jobs=${ORVANTA_TEST_JOBS:-$jobs}
# No test starts while the machine's load (its one-minute average) is above this (CTest's --test-load;
# 0: no bound): the tests are made to bear a load of about 60, and a suite beside another (two CI runs
# on one machine) would otherwise start its longest whole-system tests together with the other's.
test_load=${ORVANTA_TEST_LOAD:-$((3 * jobs))}
# One compiler cache for every checkout of the project on this machine: paths are taken relative to
# the checkout, so a fresh clone (as CI makes) reuses what earlier builds compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvanta-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

# CTest starts the longest tests first only where it knows their times from an earlier run in the same
# folder. A fresh folder (CI's always is) takes the times kept in scripts/test-times/, one file per
# build kind, so that no long test starts last and runs on alone; CTest's own times replace them after
# the first run. scripts/test-times.sh refreshes a kept file from a build folder's last run.
seed_times() {
  local dir=$1
  local data="$dir/Testing/Temporary/CTestCostData.txt"
  local kept="scripts/test-times/${mode}.txt"
  if [ -s "$data" ] || [ ! -f "$kept" ]; then
    return 0
  fi
  mkdir -p "$(dirname "$data")"
  { awk 'NF == 2 { print $1, 1, $2 }' "$kept"; echo "---"; } > "$data"
}

# Runs CTest in a build folder. The process tests start real back-ends, peers and X servers side by side
# on a loaded machine; a test that fails runs once more, alone, with its output, and its name is printed
# at the end either way, so an intermittent failure stays visible without failing the run by itself.
run_tests() {
  local dir=$1; shift
  seed_times "$dir"
  local load=()
  if [ "$test_load" -gt 0 ]; then
    load=(--test-load "$test_load")
  fi
  if ctest --test-dir "$dir" -j "$test_jobs" "${load[@]}" --output-on-failure "$@"; then
    return 0
  fi
  local failed
  failed=$(sed 's/^[0-9]*://' "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | tr '\n' ' ')
  echo "test: failed on the first run: ${failed:-?}; running them once more, one at a time"
  echo "test: free space where the tests write: $(df -h --output=avail "$dir" | tail -1 | tr -d ' ')"
  if ctest --test-dir "$dir" --rerun-failed --output-on-failure "$@"; then
    echo "test: passed on the second run (intermittent): $failed"
    # CI keeps the names of each stage (ORVANTA_RETRIED names its file): a test that needs its retry in
    # two stages of one run fails the run.
    if [ -n "${ORVANTA_RETRIED:-}" ]; then
      for t in $failed; do
        echo "$mode $t" >> "$ORVANTA_RETRIED"
      done
    fi
    return 0
  fi
  echo "test: failed twice: $(sed 's/^[0-9]*://' "$dir/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')"
  return 1
}

# Every process the tests start carries this stage's mark in its environment (the run harness passes it
# on to run.sh's programs): whatever carries it, or works in the build folder, once the tests have ended
# was left running by one of them (an X screen, a program of a run whose stop was cut short) and would
# hold its locks, ports and descriptors beside what comes next. It is named and ended, and fails the
# stage.
export ORVANTA_RUN_MARK="$mode.$$"
tests_of() { # dir, ctest arguments...
  local dir=$1 status=0 left
  run_tests "$@" || status=$?
  if ! left=$(python3 scripts/left-running.py "$ORVANTA_RUN_MARK" "$dir"); then
    echo "test: processes the tests left running (now killed):"
    echo "$left"
    status=1
  fi
  return $status
}

build() {
  local dir=$1; shift
  if [ "$steps" = tests ]; then
    [ -f "$dir/CTestTestfile.cmake" ] || { echo "test: $dir is not built" >&2; exit 2; }
    return 0
  fi
  # The build-time painters and generators (Qt, GStreamer, Mesa) keep their caches in a home of the
  # build's own: a build that runs beside a stage's tests must not change the homes those tests watch.
  (
    export HOME="$PWD/$dir/build-home"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export MESA_SHADER_CACHE_DIR="$HOME/.cache/mesa"
    mkdir -p "$HOME"
    # The normal build compiles every file of ours and fails on a warning, as CI's does; the sanitizer
    # builds' instrumentation gives the compiler warnings of its own (see .ci/run).
    local werror=OFF
    [ "$mode" != normal ] || werror=ON
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_WERROR="${ORVANTA_WERROR:-$werror}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
  )
}

case $mode in
  asan)
    # Leak checking stays off: Boost.Serialization leaks the raw block of an object whose stored class
    # version is refused, before any of our code runs. The options hold for the build too: the
    # build-time painters are checked programs as well, and Qt's offscreen platform keeps its screen.
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=0
    build build-asan -DORVANTA_SANITIZE=ON
    [ "$steps" = build ] || tests_of build-asan -L 'unit|proc'
    ;;
  tsan)
    # The suppressions name only libraries built without the checker (tools/doubles/tsan.supp); they
    # hold for the build-time painters, whose Qt runs a thread pool, too.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/doubles/tsan.supp"
    build build-tsan -DORVANTA_TSAN=ON
    # The programs' fuzz tests (label fuzz) look for memory faults; the sanitizer stage runs them.
    [ "$steps" = build ] || tests_of build-tsan -L 'unit|proc' -LE fuzz
    ;;
  normal)
    build build
    [ "$steps" = build ] || tests_of build --timeout 600
    ;;
esac
