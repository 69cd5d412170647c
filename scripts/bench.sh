#!/usr/bin/env bash
# Builds the benchmarks (-DORVANTA_BENCH=ON) into build-bench/ and runs every one of them, then prints
# one table of their figures: what is measured, our value, the peer's value, the ratio and the goal.
#
#   scripts/bench.sh                 every benchmark
#   scripts/bench.sh <pattern>...    only those whose name contains a pattern (mxfkit, vsync, ...)
#   scripts/bench.sh --list          the benchmarks the build knows, without building or running them
#
# A benchmark is registered where it is built, with orvanta_bench() (top-level CMakeLists.txt), so a
# bench/ folder added later takes part by itself; a bench/ folder that registers nothing is named in
# the table as a fault. Benchmarks that write files write into BENCH_DIR (default build-bench/scratch/,
# on the disk of the checkout), one folder each, emptied afterwards. Each benchmark's whole output is
# kept in build-bench/bench-logs/<name>.log. The exit status is 0 only when every benchmark ran, every
# goal was met and every bench/ folder is registered. A figure whose two sides are timed apart is
# measured in rounds, ours and the peer next to each other, and shows the median of the rounds' ratios
# with their quartiles ("1.05 [1.02-1.09]"); the load column gives the machine's one-minute load average
# as the benchmark began and as it ended.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--list | --help] [pattern...]"
  echo "  builds the benchmarks into build-bench/ and runs every one (or those whose name contains a"
  echo "  pattern), then prints one table: figure, ours, peer's, ratio, goal."
}
list=0
patterns=()
for a in "$@"; do
  case "$a" in
    --list) list=1 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "bench: unknown argument: $a" >&2; usage >&2; exit 2 ;;
    *) patterns+=("$a") ;;
  esac
done

./scripts/install-deps.sh

build=build-bench
jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvanta-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# The GL benchmarks' shader cache stays in the bench build (Mesa takes the account's home from the
# password file, not from HOME): a run beside a test suite leaves that suite's watched home as it was.
export MESA_SHADER_CACHE_DIR="$PWD/$build/mesa-shader-cache"
# So too the benchmarks' temporary roots and Qt's runtime folder: in the host's /tmp, a test suite's
# host check beside the run finds them and fails.
export TMPDIR="$PWD/$build/tmp"
export XDG_RUNTIME_DIR="$PWD/$build/runtime"
mkdir -p "$TMPDIR"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_BENCH=ON >/dev/null

shopt -s nullglob
commands=("$build"/benchmarks/*.cmd)
name_of() { basename "$1" .cmd; }
wanted() {
  local name=$1 p
  [ ${#patterns[@]} -eq 0 ] && return 0
  for p in "${patterns[@]}"; do
    [[ $name == *"$p"* ]] && return 0
  done
  return 1
}

if [ $list -eq 1 ]; then
  for c in "${commands[@]}"; do
    wanted "$(name_of "$c")" && printf '%-28s %s\n' "$(name_of "$c")" "$(sed -n 1p "$c" | sed 's/^# //')"
  done
  exit 0
fi

cmake --build "$build" -j "$jobs" --target benchmarks

scratch=${BENCH_DIR:-$PWD/$build/scratch}
logs=$PWD/$build/bench-logs
mkdir -p "$scratch" "$logs"
table=$(mktemp "$PWD/$build/bench-table.XXXXXX")
trap 'rm -f "$table"' EXIT
failed=0

for c in "${commands[@]}"; do
  name=$(name_of "$c")
  wanted "$name" || continue
  mapfile -t argv < <(sed 1d "$c")
  dir=$scratch/$name
  mkdir -p "$dir"
  argv=("${argv[@]//\{dir\}/$dir}")
  echo "== $name: ${argv[*]}"
  start=$SECONDS
  load_before=$(cut -d' ' -f1 /proc/loadavg)
  status=0
  "${argv[@]}" 2>&1 | tee "$logs/$name.log" || status=$?
  rm -rf "$dir"
  figures=$(grep -P '^figure\t' "$logs/$name.log" || true)
  load="$load_before-$(cut -d' ' -f1 /proc/loadavg)"
  if [ $status -ne 0 ]; then
    printf '%s\t%s\t-\t-\t-\t-\t%s\tFAILED (exit %d, see %s)\n' "$name" "(did not finish)" "$load" "$status" "$logs/$name.log" >>"$table"
    failed=1
  elif [ -z "$figures" ]; then
    printf '%s\t%s\t-\t-\t-\t-\t%s\tNO FIGURE (see %s)\n' "$name" "(printed no figure line)" "$load" "$logs/$name.log" >>"$table"
    failed=1
  else
    while IFS=$'\t' read -r _ what ours peer ratio goal met; do
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$what" "$ours" "$peer" "$ratio" "$goal" "$load" "$met" >>"$table"
      # "-": a figure shown without a goal of its own.
      [ "$met" = met ] || [ "$met" = - ] || failed=1
    done <<<"$figures"
  fi
  echo "== $name: $((SECONDS - start)) s"
done
rmdir "$scratch" 2>/dev/null || true

# bench/ folders of the tree that registered nothing (a full run only).
if [ ${#patterns[@]} -eq 0 ]; then
  registered=$(for c in "${commands[@]}"; do sed -n 1p "$c" | sed "s|^# $PWD/||"; done | sort -u)
  while read -r folder; do
    if ! grep -qx "$folder" <<<"$registered"; then
      printf '%s\t%s\t-\t-\t-\t-\t-\tNOT REGISTERED (no orvanta_bench in %s/CMakeLists.txt)\n' \
        "$folder" "(a bench/ folder)" "$folder" >>"$table"
      failed=1
    fi
  done < <(git ls-files -- '*/bench/*' | sed 's|/bench/.*|/bench|' | sort -u)
fi

echo
python3 - "$table" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
head = ["benchmark", "figure", "ours", "peer", "ratio [quartiles]", "goal", "load", "verdict"]
widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
def show(r):
    print("  ".join(c.ljust(w) if i < 2 or i == 7 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))).rstrip())
show(head)
show(["-" * w for w in widths])
for r in rows:
    show(r)
EOF
exit $failed
