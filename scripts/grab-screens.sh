#!/usr/bin/env bash
# Starts the system as ./run.sh does (on a fresh system root unless --keep), then taps through every tab,
# pane and dialog of the main panel, the sub panel, the titler and the soft keyboard as an operator
# would, and writes one PNG per screen into a folder (default var/grabs/). Stops the system at the end.
# It ends non-zero when a logo row looks the same with its layer on and off, when a message box left up
# stands in front of a main panel's grab, when a setup tap leaves the sub panel as it was, or when a grab
# shows an enabled text below 4.5:1 against its ground (each listed).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

usage() {
  echo "usage: $0 [--keep] [output folder]"
  echo "  --keep  starts on the system root left by the last run (var/) instead of a fresh one"
}
keep=0
out=var/grabs
for a in "$@"; do
  case "$a" in
    -h|--help) usage; exit 0 ;;
    --keep) keep=1 ;;
    -*) echo "grab-screens: unknown argument: $a" >&2; usage >&2; exit 2 ;;
    *) out=$a ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ $keep -eq 0 ]; then
  # A fresh box: the run's root holds no data of an earlier run (the lock says whether one runs now).
  if [ -e var/run.lock ] && ! flock -n var/run.lock true; then
    echo "grab-screens: the system of this checkout is running; stop it first" >&2
    exit 1
  fi
  rm -rf var
fi
mkdir -p var
# The logo library holds one picture, as on a box whose operator has imported one (a fresh box has none,
# and without one no logo row ever shows a logo): kept where and as the back-end keeps its library's
# logos, which it reads at its start. The grabs put it on both logo layers by taps.
logos=var/orvanta/defaultuser/data/Logos
if [ ! -d "$logos/grab_logo" ]; then
  /usr/bin/python3 -c 'import sys; sys.path.insert(0, "tools/doubles/ucsfixture"); import seeder
seeder._library_logo(sys.argv[1], "grab_logo", "Grab Logo", 30)' "$logos"
fi
# The GUIs tell where their texts stand, so that every grab's texts are measured for contrast.
export ORVANTA_LABEL_DUMP=$top/var/labels
mkdir -p "$ORVANTA_LABEL_DUMP"
log=$top/var/grab-run.log
./run.sh >"$log" 2>&1 &
run=$!
stop() {
  kill -TERM "$run" 2>/dev/null || true
  wait "$run" 2>/dev/null || true
}
trap stop EXIT

# Up once the run says so (it builds first) and every GUI window is shown.
for _ in $(seq 1800); do
  grep -q "run: data root" "$log" 2>/dev/null && break
  if ! kill -0 "$run" 2>/dev/null; then
    echo "grab-screens: the run ended; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
  sleep 1
done
display_file=var/var/log/xvfb.display
[ -s "$display_file" ] || { echo "grab-screens: no X screen (see $log)" >&2; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$display_file")"
export QV_ROOT=$top/var
status=0
/usr/bin/python3 scripts/grabscreens.py "$out" || status=$?
echo "grab-screens: the grabs are in $out"
exit $status
