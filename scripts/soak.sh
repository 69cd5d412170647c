#!/usr/bin/env bash
# A soak run of the emulated show, outside CI: the back-end on the emulated card, the streaming service
# and nginx (with its RTMP module) recording the stream, a panel streaming and recording at once and
# switching every few seconds, for the given minutes. At its end it prints the sound-to-picture offset
# at the start and the end of the stream nginx recorded and of the clip (read with ffprobe) and the
# services' memory, and exits non-zero when an offset moved by more than a frame or a service grew.
#
#   scripts/soak.sh <minutes>
#
# It uses the build in build/ (./run.sh or the build command of the README makes it) and keeps its
# output in build/soak-<date>-<minutes>min.log.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

usage() { echo "usage: $0 <minutes>"; }
[ $# -eq 1 ] || { usage >&2; exit 2; }
case "$1" in
  -h|--help) usage; exit 0 ;;
  ''|*[!0-9.]*) echo "soak: minutes must be a number: $1" >&2; usage >&2; exit 2 ;;
esac
# In a network namespace of its own where it may make one (as root): the streaming service's text
# server has a fixed port, which a soak would otherwise share with the tests running beside it.
if [ -z "${SOAK_OWN_NETWORK:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && command -v ip >/dev/null; then
  export SOAK_OWN_NETWORK=1
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$top/scripts/soak.sh" "$@"
fi
build=$top/build
for f in streaming/app/VX2StreamingService service/system/UnitControlService tools/doubles/sysdaemons/sysdaemons \
         gen/ipc/ptc_catalogue.py libAvioSim/libAvioSim.so.1; do
  [ -e "$build/$f" ] || { echo "soak: $build/$f is not built" >&2; exit 1; }
done
# A folder of its own: every ctest run empties build/test-tmp when it starts (the host check), which
# would take the recording's folder from under a soak that runs beside the tests.
mkdir -p "$build/soak-tmp"
export SOAK_MINUTES="$1"
export ORVANTA_BUILD="$build" TMPDIR="$build/soak-tmp"
export PYTHONPATH="$top/tools/doubles/ptcpeer:$top/service/ipc/tests/python:$top/service/system/tests/python:$top/streaming/app/tests/python"
export STREAMING_SERVICE="$build/streaming/app/VX2StreamingService" UCS_PROGRAM="$build/service/system/UnitControlService"
export SYSDAEMONS="$build/tools/doubles/sysdaemons/sysdaemons" PTC_CATALOGUE="$build/gen/ipc/ptc_catalogue.py"
export PATH_INFO="$top/service/data/factory/common/PathInfo.xml" UCS_TEST_HOST=unused
export PTC_WORKERS="$top/tools/doubles/workers/ptcworkers.py"
# The run's whole output is kept beside the build, for the reader of a run that ended in the night.
log=$build/soak-$(date +%Y%m%d-%H%M%S)-${SOAK_MINUTES}min.log
echo "soak: ${SOAK_MINUTES} minutes, log in $log" >&2
cd "$top/streaming/app/tests/python"
/usr/bin/python3 "$top/scripts/soak.py" 2>&1 | tee "$log"
exit "${PIPESTATUS[0]}"
