#!/usr/bin/env bash
# Rounds of a live stream started half a second after a recording started the capture (the check CI runs
# with three rounds, here with ten or the count given): each round's stream, as nginx with its RTMP
# module recorded it and ffprobe reads it, must give at most 300 ms of sound before its first picture.
#
#   scripts/live-rounds.sh [rounds]
#
# It uses the build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
rounds=${1:-10}
case "$rounds" in
  -h|--help) echo "usage: $0 [rounds]"; exit 0 ;;
  ''|*[!0-9]*) echo "live-rounds: rounds must be a whole number: $rounds" >&2; exit 2 ;;
esac
build=$top/build
for f in streaming/app/VX2StreamingService gen/ipc/ptc_catalogue.py libAvioSim/libAvioSim.so.1; do
  [ -e "$build/$f" ] || { echo "live-rounds: $build/$f is not built" >&2; exit 1; }
done
mkdir -p "$build/test-tmp"
export LIVE_AFTER_RECORDING_ROUNDS="$rounds" ORVANTA_BUILD="$build" TMPDIR="$build/test-tmp"
export PYTHONPATH="$top/tools/doubles/ptcpeer:$top/tools/doubles/rccsettings:$top/service/ipc/tests/python"
export STREAMING_SERVICE="$build/streaming/app/VX2StreamingService" PTC_CATALOGUE="$build/gen/ipc/ptc_catalogue.py"
export PATH_INFO="$top/service/data/factory/common/PathInfo.xml" UCS_TEST_HOST=unused PTC_WORKERS=unused
cd "$top/streaming/app/tests/python"
exec /usr/bin/python3 -m unittest -v test_streaming_service.LiveAfterRecording
