#!/usr/bin/env bash
# Keeps the test times of a build folder's last CTest run for the next fresh build folder of its kind
# (test.sh seeds CTest's schedule from them): tests of at least a second, longest first.
#   scripts/test-times.sh build normal | build-asan asan | build-tsan tsan
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || [ ! -f "$1/Testing/Temporary/CTestCostData.txt" ]; then
  echo "usage: $0 <build folder with a finished test run> normal|asan|tsan" >&2
  exit 2
fi
case $2 in
  normal|asan|tsan) ;;
  *) echo "test-times: unknown kind: $2" >&2; exit 2 ;;
esac
awk '/^---/ { exit } NF == 3 && $3 >= 1 { printf "%s %.1f\n", $1, $3 }' "$1/Testing/Temporary/CTestCostData.txt" |
  sort -k2,2 -rn -k1,1 > "scripts/test-times/$2.txt"
echo "test-times: $(wc -l < "scripts/test-times/$2.txt") tests kept in scripts/test-times/$2.txt"
