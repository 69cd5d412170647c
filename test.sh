#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test through CTest.
#   ./test.sh              normal build in build/
#   ./test.sh --sanitize   unit and proc tests again with ASan + UBSan in build-asan/
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
sanitize=0
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

# One compiler cache for every checkout of the project on this machine: paths are taken relative to
# the checkout, so a fresh clone (as CI makes) reuses what earlier builds compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvanta-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

if [ $sanitize -eq 1 ]; then
  build_and_test build-asan -DORVANTA_SANITIZE=ON
  # Leak checking stays off: Boost.Serialization leaks the raw block of an object whose stored class
  # version is refused, before any of our code runs.
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan -j "$jobs" -L 'unit|proc' --output-on-failure
else
  build_and_test build
  ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
fi
