#!/usr/bin/env bash
# A soak run: the show of scripts/soak.py on the programs as ./run.sh starts them, for the given
# minutes, in network and mount namespaces of its own (root). At its end a table of every program's
# memory, descriptors and threads; non-zero when a program ended, an action went unanswered, something
# grew or a clip or stream is not whole (soak.py says what it checks).
#
#   scripts/soak.sh <minutes>
#
# It uses the build in build/ (./run.sh or the build command of the README makes it), ORVANTA_BUILD
# names another, and keeps its output in <build>/soak-<date>-<minutes>min.log. SOAK_MAINPANEL=<binary>
# runs that main panel (a sanitizer build's) in the build's one's place.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

usage() { echo "usage: $0 <minutes>"; }
[ $# -eq 1 ] || { usage >&2; exit 2; }
case "$1" in
  -h|--help) usage; exit 0 ;;
  ''|*[!0-9.]*) echo "soak: minutes must be a number: $1" >&2; usage >&2; exit 2 ;;
esac
# 77: skipped (CTest's mark for it).
[ "$(id -u)" = 0 ] || { echo "soak: skipped: needs root (the run's own network and mount namespaces)" >&2; exit 77; }
build=$(readlink -f "${ORVANTA_BUILD:-$top/build}")
for f in gui/mainpanel/app/VX2MainPanel gui/subpanel/shell/VX2SubPanel gui/titler/app/VX2Titler \
         service/system/UnitControlService streaming/app/VX2StreamingService mxf/recording/VX2RecordingService \
         tools/doubles/sysdaemons/sysdaemons gen/ipc/ptc_catalogue.py libAvioSim/libAvioSim.so.1; do
  [ -e "$build/$f" ] || { echo "soak: $build/$f is not built" >&2; exit 1; }
done
if [ -n "${SOAK_MAINPANEL:-}" ] && [ ! -x "$SOAK_MAINPANEL" ]; then
  echo "soak: SOAK_MAINPANEL: no program $SOAK_MAINPANEL" >&2
  exit 2
fi
export SOAK_MINUTES="$1" ORVANTA_SOURCE="$top" ORVANTA_BUILD="$build"
export VX2MAINPANEL="$build/gui/mainpanel/app/VX2MainPanel" PTC_CATALOGUE="$build/gen/ipc/ptc_catalogue.py"
export STREAMING_SERVICE="$build/streaming/app/VX2StreamingService" PATH_INFO="$top/service/data/factory/common/PathInfo.xml"
export UCS_TEST_HOST=unused PTC_WORKERS=unused PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$top/tools/doubles/ptcpeer:$top/tools/doubles/ucsfixture:$top/tools/doubles/rccsettings:$top/tools/doubles/runsh:$top/gui/mainpanel/app/tests:$top/service/ipc/tests/python:$top/streaming/app/tests/python"
log=$build/soak-$(date +%Y%m%d-%H%M%S)-${SOAK_MINUTES}min.log
echo "soak: ${SOAK_MINUTES} minutes, log in $log" >&2
/usr/bin/python3 "$top/scripts/soak.py" 2>&1 | tee "$log"
exit "${PIPESTATUS[0]}"
