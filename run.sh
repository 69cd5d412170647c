#!/usr/bin/env bash
# Installs, builds and starts the system on the emulated card, with its data root under ./var/.
# It starts what is built so far and says plainly what is not built yet.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD

./scripts/install-deps.sh
# One compiler cache for every checkout of the project on this machine: paths are taken relative to
# the checkout, so a fresh clone (as CI makes) reuses what earlier builds compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvanta-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

export QV_ROOT="$top/var"
export QV_PREFIX=/usr
export QV_DATA=/orvanta
export J4SYS_NO_FALLBACK=1
mkdir -p "$QV_ROOT$QV_PREFIX" "$QV_ROOT$QV_DATA" "$QV_ROOT/etc" "$QV_ROOT/var/log" "$QV_ROOT/tmp"

# --- card emulation -------------------------------------------------------------------------------
# Every program that uses the card loads libJ4Avio.so.1; in the emulated run that name is a link to the
# emulation (libAvioSim) in the run's library folder, and the emulation's test data lies where it looks.
use_card_emulation() {
  local libdir="$QV_ROOT$QV_PREFIX/lib64" sim data="$QV_ROOT$QV_PREFIX/share/orvanta/TestData"
  sim=$(find "$top/build/libAvioSim" -maxdepth 1 -name 'libAvioSim.so.1' 2>/dev/null | head -1)
  [ -n "$sim" ] || { echo "run: card emulation not built yet"; return 0; }
  mkdir -p "$libdir" "$data"
  ln -sfn "$(readlink -f "$sim")" "$libdir/libJ4Avio.so.1"
  for f in VideoData.yuv AudioData.pcm; do
    ln -sfn "$top/build/libAvioSim/TestData/$f" "$data/$f"
  done
  export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
}
use_card_emulation
# ---------------------------------------------------------------------------------------------------

# --- stored data (factory data sets and the data registry) ---------------------------------------
# The factory data sets go where the installed system keeps them; until the back-end exists, j4data
# runs the data registry's start-up and shut-down on the run's data root so the user folder is filled.
install_data_sets() {
  local sets="$QV_ROOT$QV_PREFIX/share/orvanta/root"
  [ -d build/factory/DefaultData_ZJ ] || { echo "run: factory data not built yet"; return 0; }
  mkdir -p "$sets"
  for d in DefaultData_ZJ DefaultData_CN; do
    rm -rf "$sets/$d.new" && cp -a "build/factory/$d" "$sets/$d.new" && rm -rf "$sets/$d" && mv "$sets/$d.new" "$sets/$d"
  done
  if [ -z "$(find build -type f -name UnitControlService -perm -u+x 2>/dev/null | head -1)" ] && [ -x build/tools/j4data/j4data ]; then
    build/tools/j4data/j4data >>"$QV_ROOT/var/log/j4data.out" 2>&1 \
      && echo "run: data root filled by j4data (var/var/log/j4data.out)" \
      || echo "run: j4data start-up failed, see var/var/log/j4data.out"
  fi
}
install_data_sets
# ---------------------------------------------------------------------------------------------------

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

start() { # name, binary, args...
  local name=$1 bin=$2; shift 2
  "$bin" "$@" >>"$QV_ROOT/var/log/$name.out" 2>&1 &
  pids+=($!)
  echo "run: started $name (pid $!), output in var/var/log/$name.out"
}

# The platform daemons' loopback double: surrogate parent (12865) and shutdown service (12866).
if [ -x build/tools/doubles/sysdaemons/sysdaemons ]; then
  start sysdaemons build/tools/doubles/sysdaemons/sysdaemons --journal "$QV_ROOT/var/log/sysdaemons.jsonl"
fi

# Long-running processes in start order; each is started once it is built.
programs=(VX2MediaService VX2RecordingService VX2StreamingService UnitControlService imeserver
          VX2MainPanel VX2SubPanel VX2Titler)
missing=()
for p in "${programs[@]}"; do
  bin=$(find build -type f -name "$p" -perm -u+x 2>/dev/null | head -1)
  if [ -n "$bin" ]; then start "$p" "$bin"; else missing+=("$p"); fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "run: not built yet: ${missing[*]}"
fi
if [ ${#pids[@]} -eq 0 ]; then
  echo "run: nothing to start yet; the libraries built so far are under build/ and their tests run with ./test.sh"
  exit 0
fi
echo "run: data root $QV_ROOT$QV_DATA; press Ctrl-C to stop"
wait
