#!/usr/bin/env bash
# Rounds of power cuts of the system as ./run.sh starts it (tests/powercut.py): each round a start, a
# check of the data root for anything a write cut short leaves (writers' temporaries, the titler's
# picture twins, half-built project folders), tight loops of saves and a cut of every program at once
# after a random number of them; then a last start and check. 50 rounds, or the count given. It prints
# each round and ends non-zero when any start left such a file.
#
#   scripts/powercut.sh [rounds]
#
# It uses the build in build/ (POWERCUT_BUILD: another one, such as a copy that stays as it is while
# build/ is rebuilt) and runs as root (the run's network and mount namespaces are its own).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
rounds=${1:-50}
case "$rounds" in
  -h|--help) echo "usage: $0 [rounds]"; exit 0 ;;
  ''|*[!0-9]*) echo "powercut: rounds must be a whole number: $rounds" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "powercut: runs as root (network and mount namespaces of its own)" >&2; exit 1; }
build=${POWERCUT_BUILD:-$top/build}
for f in service/system/UnitControlService mxf/recording/VX2RecordingService gen/ipc/ptc_catalogue.py; do
  [ -e "$build/$f" ] || { echo "powercut: $build/$f is not built" >&2; exit 1; }
done
export ORVANTA_SOURCE="$top" ORVANTA_BUILD="$build" PTC_CATALOGUE="$build/gen/ipc/ptc_catalogue.py"
export PYTHONPATH="$top/tools/doubles/ptcpeer:$top/tools/doubles/ucsfixture:$top/tools/doubles/runsh:$top/gui/mainpanel/app/tests:$top/tests"
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$top/tests/powercut.py" "$rounds"
