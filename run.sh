#!/usr/bin/env bash
# Installs, builds and starts the system on the emulated card, with its system root (QV_ROOT) under
# ./var/. Ctrl-C or SIGTERM, at any moment, stops everything it started and ends it with 0. When any
# program ends by itself, it shows the end of that program's output, stops the others and exits
# non-zero.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD

# --- stopping ---------------------------------------------------------------------------------------
# A stop request ends the script at once, from its first line on: the EXIT handler then stops whatever
# runs. What runs is asked of the kernel (every child of this script), not only of the list of started
# programs, so a program started a moment before the request, not yet in the list, is stopped too.
declare -A names=() # pid -> name of a started program
declare -A steps=() # pid -> a long step of the set-up (configure, build), each in a group of its own
timer= # the bound on the programs' ends after a power-off, while it runs
# Both without a process of their own: the stop asks them many times over, and on a loaded machine every
# process started costs its time slice.
running() { # pid: still running (not ended, nor ended and not yet waited for)
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  # "pid (name) state ...": the name may hold spaces and parentheses, the state follows its last ") ".
  stat=${stat##*) }
  [ -n "$stat" ] && [ "${stat:0:1}" != Z ]
}
kids=()
children() { # every child of this script into kids
  kids=()
  if [ -r "/proc/$$/task/$$/children" ]; then
    read -r -a kids 2>/dev/null <"/proc/$$/task/$$/children" || true
  else
    mapfile -t kids < <(pgrep -P $$ 2>/dev/null || true)
  fi
}
# The programs are stopped first, and the X screen and the system logger only once they have ended
# (within a bound): a panel whose screen went away under it ends with an error, or in its renderer's
# thread with a crash, and the programs' last lines still reach the system log.
# The bounds are in seconds of the clock (30 for the programs, 10 more for what is left), not counts of
# rounds: on a loaded machine a round takes longer than its sleep.
stop_all() {
  local p last=() left end
  children
  for p in "${kids[@]}"; do
    case "${names[$p]:-}" in
      Xvfb | rsyslogd) last+=("$p") ;;
      *)
        if [ -n "${steps[$p]:-}" ]; then kill -TERM -- "-$p" 2>/dev/null || true; else kill "$p" 2>/dev/null || true; fi
        ;;
    esac
  done
  if [ ${#last[@]} -gt 0 ]; then
    end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ]; do
      left=0
      children
      for p in "${kids[@]}"; do
        case " ${last[*]} " in *" $p "*) ;; *) ! running "$p" || left=1 ;; esac
      done
      [ $left -eq 1 ] || break
      sleep 0.1
    done
    kill "${last[@]}" 2>/dev/null || true
  fi
  # Whatever still runs a while after that is ended for good, so the run never waits on it.
  end=$((SECONDS + 10))
  while [ $SECONDS -lt $end ]; do
    left=0
    children
    for p in "${kids[@]}"; do ! running "$p" || left=1; done
    [ $left -eq 1 ] || break
    sleep 0.1
  done
  children
  for p in "${kids[@]}"; do
    if running "$p"; then
      echo "run: ${names[$p]:-${steps[$p]:-pid $p}} (pid $p) did not end when stopped; killing it" >&2
      if [ -n "${steps[$p]:-}" ]; then kill -KILL -- "-$p" 2>/dev/null || true; else kill -KILL "$p" 2>/dev/null || true; fi
    fi
  done
  wait 2>/dev/null || true
}
finish() {
  local status=$?
  # A second stop request does not cut the stop short: it is bounded by itself.
  trap '' INT TERM HUP
  stop_all
  detach_stick
  exit $status
}
stop_requested() {
  trap '' INT TERM HUP
  echo "run: stopping"
  exit 0
}
detach_stick() { :; } # until the stick's own is defined below
# A long step of the set-up, in a process group of its own (a stop request stops the whole group) and
# waited for so that the request is taken at once. --quiet sends the step's own output to /dev/null, never
# the script's: a stop request's line, said while the step runs, reaches the terminal.
step() {
  local p
  if [ "$1" = --quiet ]; then
    shift
    setsid "$@" >/dev/null &
  else
    setsid "$@" &
  fi
  p=$!
  steps[$p]=$1
  wait "$p"
  unset "steps[$p]"
}
# ---------------------------------------------------------------------------------------------------

usage() {
  echo "usage: $0 [--help] [--stick IMAGE]"
  echo "  installs the dependencies, builds into build/ and starts the system on the emulated card under"
  echo "  ./var/; Ctrl-C stops it. Program output and the system's logs are in var/var/log/."
  echo "  --stick IMAGE (as root): an exFAT or FAT image file (a whole-disk file system or a disk with a"
  echo "  DOS partition table) is attached on a loop device with a /dev/disk/by-id/usb-... link, in a"
  echo "  mount namespace of the run's own; the back-end's mounts and unmounts of it run for real (the"
  echo "  built exfatmount for exFAT), every other platform request stays journalled."
  echo "  After a power-off the programs it ends get RUN_POWEROFF_BOUND seconds (60) to end by themselves."
}
stick=
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --stick)
      [ $# -ge 2 ] || { echo "run: --stick needs an image file" >&2; usage >&2; exit 2; }
      stick=$(readlink -f "$2"); shift 2 ;;
    *) echo "run: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done
# The stick image's file system: exFAT or FAT over the whole image, or in the first partition of a DOS
# partition table. A whole-disk exFAT or FAT boot sector ends as a DOS partition table does (0x55AA),
# so blkid names a partition table for it too: the file system found at the image's start counts first.
stick_kind=
stick_offset=0
check_stick() {
  local kind start what
  for tool in blkid sfdisk losetup unshare; do
    command -v "$tool" >/dev/null || { echo "run: --stick needs $tool (util-linux, fdisk)" >&2; exit 2; }
  done
  kind=$(blkid -p -o value -s TYPE "$stick" 2>/dev/null || true)
  case "$kind" in exfat | vfat) stick_kind=$kind; return 0 ;; esac
  what=${kind:-nothing}
  if [ "$(blkid -p -o value -s PTTYPE "$stick" 2>/dev/null || true)" = dos ]; then
    start=$({ sfdisk -J "$stick" 2>/dev/null || true; } | python3 -c '
import json, sys
try:
    table = json.load(sys.stdin).get("partitiontable", {})
except ValueError:
    table = {}
parts = table.get("partitions") or []
print(parts[0].get("start", 0) * table.get("sectorsize", 512) if parts else "")')
    if [ -n "$start" ]; then
      kind=$(blkid -p -O "$start" -o value -s TYPE "$stick" 2>/dev/null || true)
      case "$kind" in exfat | vfat) stick_kind=$kind stick_offset=$start; return 0 ;; esac
      what="a DOS partition table whose first partition holds ${kind:-nothing}"
    else
      what="a DOS partition table without partitions"
    fi
  fi
  echo "run: --stick: $stick holds no exFAT or FAT file system, over the whole image or in the first" \
       "partition of a DOS partition table (found: $what)" >&2
  exit 2
}
if [ -n "$stick" ]; then
  [ -f "$stick" ] || { echo "run: --stick: no image file $stick" >&2; exit 2; }
  [ "$(id -u)" -eq 0 ] || { echo "run: --stick needs root (loop devices and a mount namespace)" >&2; exit 2; }
  check_stick
fi

# --- the terminal's side ----------------------------------------------------------------------------
# The script runs twice over: here, on the terminal, where it takes the lock and installs, and then as
# the run itself, in a session of its own, which it waits for. A Ctrl-C (or a hangup) reaches this side
# alone, waiting there, and is passed on to the run as SIGTERM. Bash does not act on a SIGINT reliably
# while it runs commands of its own: one that comes while a command of the script runs in the
# foreground and does not die of it (a command substitution's subshell in its first moment) is dropped,
# the run going on; one that comes while it expands a command substitution runs the trap inside that
# unfinished parse ("interrupt trap: line 2: unexpected EOF while looking for matching `)'"), and the
# script ends with status 2; any signal that comes while it carries out a `continue` is dropped. Waiting
# on the run is all this side does once the run has started, and a signal that comes while bash waits
# is acted on at once.
if [ -z "${ORVANTA_RUN_SIDE:-}" ]; then
  # One run per checkout: the lock is held for as long as the run goes (the run inherits it).
  mkdir -p "$top/var"
  exec 9>"$top/var/run.lock"
  if ! flock -n 9; then
    echo "run: the system of this checkout is already running (pid $(cat "$top/var/run.pid" 2>/dev/null || echo '?'));" \
         "stop it with Ctrl-C first" >&2
    exit 1
  fi
  echo $$ >"$top/var/run.pid"
  stop_asked=0
  trap 'echo "run: stopping"; rm -f "$top/var/run.pid"; exit 0' INT TERM HUP
  # In the foreground: installing may ask for the caller's password on the terminal. A Ctrl-C ends it
  # with the script.
  ./scripts/install-deps.sh
  side=(env ORVANTA_RUN_SIDE=run bash)
  [[ $- != *x* ]] || side+=(-x)
  side+=("$top/${0##*/}" "${args[@]}")
  # The stick's loop devices, its by-id link and every mount of it belong to a mount namespace of the
  # run only: the host's /dev/disk/by-id and mount table stay as they are.
  [ -z "$stick" ] || side=(unshare --mount --propagation private "${side[@]}")
  # Every path of the run under var/ (the harness of the tests finds what a run left by it).
  export QV_ROOT="$top/var"
  # A stop request is passed on to the run (one that comes as the run is being started, once its
  # process is known).
  run=
  trap 'stop_asked=1; [ -z "$run" ] || kill -TERM "$run" 2>/dev/null || true' INT TERM HUP
  setsid "${side[@]}" &
  run=$!
  while running "$run"; do
    if [ "$stop_asked" -eq 0 ]; then
      wait "$run" 2>/dev/null || true
      continue
    fi
    # Bash drops a signal that comes while it carries out a `continue` (the run's loops have them), and
    # then waits on: the stop is asked again every second until the run ends.
    kill -TERM "$run" 2>/dev/null || true
    sleep 1 &
    wait -n "$run" "$!" 2>/dev/null || true
    kill "$!" 2>/dev/null || true
  done
  status=0
  wait "$run" 2>/dev/null || status=$?
  # The run's programs hold the lock with it. A run that ended by its own stop has seen them end; one
  # whose bash was killed (a power cut's) may leave them ending still, killed with it: this side ends
  # once they have (within a bound), so that a run started next finds the checkout free.
  exec 9>&- 8>"$top/var/run.lock"
  free=$((SECONDS + 30))
  until flock -n 8 || [ $SECONDS -ge $free ]; do sleep 0.1; done
  exec 8>&-
  rm -f "$top/var/run.pid"
  # A stop asked before the run had set its own handler ends it by the signal: the stop it was.
  [ "$stop_asked" -eq 0 ] || [ "$status" -ne 143 ] || status=0
  exit "$status"
fi

# --- the run ----------------------------------------------------------------------------------------
trap stop_requested INT TERM HUP
trap finish EXIT
# One compiler cache for every checkout of the project on this machine: paths are taken relative to
# the checkout, so a fresh clone (as CI makes) reuses what earlier builds compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvanta-ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
step --quiet cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
step cmake --build build -j "$(nproc)"

# ./var is the system root: every system path lies under it, so the system's logs (/var/log) and the
# programs' output are in var/var/log/.
export QV_ROOT="$top/var"
export QV_PREFIX=/usr
export QV_DATA=/orvanta
export J4SYS_NO_FALLBACK=1
# glibc's own fatal messages (a heap found corrupted, a failed assertion) go to the program's output,
# which the run keeps, not to a terminal the run does not have.
export LIBC_FATAL_STDERR_=1
logs="$QV_ROOT/var/log"
mkdir -p "$QV_ROOT$QV_PREFIX" "$QV_ROOT$QV_DATA" "$QV_ROOT/etc" "$logs" "$QV_ROOT/tmp"
# A new box gets its time zone at the factory; the emulated box is a ZJ edition, whose data set keeps
# Asia/Tokyo: the run's root gets that zone's clock file and local-time link once, so the back-end's
# offset, the setup page and every program's clock (libj4sys follows the root's zone) agree.
if [ ! -e "$QV_ROOT/etc/sysconfig/clock" ]; then
  mkdir -p "$QV_ROOT/etc/sysconfig"
  echo 'ZONE="Asia/Tokyo"' >"$QV_ROOT/etc/sysconfig/clock"
  ln -sfn /usr/share/zoneinfo/Asia/Tokyo "$QV_ROOT/etc/localtime"
fi
# The box has one zone for the whole system: every program from its first line on, the system logger's
# stamps and the dates this script writes (the service-log index) are in the root's zone, not the
# host's. The zone's name where the link names one of the zone database, else the file itself.
box_zone=$(readlink "$QV_ROOT/etc/localtime" 2>/dev/null || true)
case "$box_zone" in
  /usr/share/zoneinfo/?*) export TZ="${box_zone#/usr/share/zoneinfo/}" ;;
  *) [ ! -e "$QV_ROOT/etc/localtime" ] || export TZ=":$QV_ROOT/etc/localtime" ;;
esac
# The installed system's release file (its first line is the version the About window and the recorded
# files' metadata give, its time the release's): the emulated box's release is this checkout's last
# commit, written once per root.
if [ ! -e "$QV_ROOT/etc/orvanta-version" ]; then
  released="$(git -C "$top" log -1 --format=%cI 2>/dev/null || date -u -Iseconds)"
  echo "1.00_$(date -u -d "$released" +%Y%m%d)" >"$QV_ROOT/etc/orvanta-version"
  touch -d "$released" "$QV_ROOT/etc/orvanta-version"
fi
# The SNMP agent's configuration as the system image installs it (the agent's local access line and the
# product's template), once per root: the network page reads the communities from it and rewrites it.
if [ ! -e "$QV_ROOT/etc/snmp/snmpd.conf" ]; then
  mkdir -p "$QV_ROOT/etc/snmp"
  printf '# agent configuration of the unit\ncom2sec VTX-local 127.0.0.1 ferny\n' >"$QV_ROOT/etc/snmp/snmpd.conf"
  chmod 600 "$QV_ROOT/etc/snmp/snmpd.conf"
  {
    echo 'com2sec VTX-local 127.0.0.1 ferny'
    for _ in 1 2; do printf 'com2sec VTX-public default kestra\ncom2sec VTX-admin default wandolt\n'; done
  } >"$QV_ROOT/etc/snmp/snmpd.conf.VTX"
fi
# The network interface's configuration as the system image installs it, once per root: eth0 on DHCP,
# IPv6 off (the factory settings); the network page reads the modes from it and rewrites it.
if [ ! -e "$QV_ROOT/etc/sysconfig/network-scripts/ifcfg-eth0" ]; then
  mkdir -p "$QV_ROOT/etc/sysconfig/network-scripts"
  printf 'DEVICE="eth0"\nNM_CONTROLLED="no"\nONBOOT="yes"\nBOOTPROTO="dhcp"\nIPV6INIT="no"\n' \
    >"$QV_ROOT/etc/sysconfig/network-scripts/ifcfg-eth0"
fi
# The box's name servers are its own (the host's are none of the run's business): on DHCP its client
# writes them, and the emulated network gives none, so the root's file names no server. Once per root.
if [ ! -e "$QV_ROOT/etc/resolv.conf" ]; then
  echo '; the name servers the DHCP client was given (none on the emulated network)' >"$QV_ROOT/etc/resolv.conf"
fi
# What the build makes and the run puts in place; one that is missing is a fault of the build, said
# plainly before anything starts.
need() { [ -e "$1" ] || { echo "run: $1 is missing after the build" >&2; exit 1; }; }

# The system's GStreamer elements (file sources, decoders, card sinks) for the player workers.
export GST_PLUGIN_PATH="$top/build/media/gstplugins/plugins:$top/build/media/gstplugins/sink-plugins"
# The black picture the media player opens when it is initialised, where the installed system keeps it.
need build/media/mediaservice/images/black.jpg
mkdir -p "$QV_ROOT$QV_PREFIX/share/mediaplayer/images"
ln -sfn "$top/build/media/mediaservice/images/black.jpg" "$QV_ROOT$QV_PREFIX/share/mediaplayer/images/black.jpg"
# The renderer's programs and the test pictures it shows for inputs without a card, where the installed
# system keeps them.
mkdir -p "$QV_ROOT$QV_PREFIX/lib64/orvanta" "$QV_ROOT$QV_PREFIX/share/orvanta"
ln -sfn "$top/render/libgpucompose/shaders" "$QV_ROOT$QV_PREFIX/lib64/orvanta/Cg"
need build/render/libgpucompose/test_images
ln -sfn "$top/build/render/libgpucompose/test_images" "$QV_ROOT$QV_PREFIX/share/orvanta/test_images"
# The panels' font families (made at build time under the maker's names), where the GUIs load them
# before their first window: without them the titler refuses every title set in them.
need build/gui/fonts
ln -sfn "$top/build/gui/fonts" "$QV_ROOT$QV_PREFIX/share/orvanta/fonts"
# The licence texts the About window shows (the end-user licence and the open-source notices made at
# build time), where the installed system keeps them.
ln -sfn "$top/licences/EULA.html" "$QV_ROOT$QV_PREFIX/share/orvanta/EULA.html"
need build/licences/OSS.html
ln -sfn "$top/build/licences/OSS.html" "$QV_ROOT$QV_PREFIX/share/orvanta/OSS.html"
# The GUIs' runtime files stay under the run's root too (Qt wants the folder private).
export XDG_RUNTIME_DIR="$QV_ROOT/run/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
# So does everything the programs keep per user: the run's own home (the input method's learning in
# .anthy), caches (Mesa's shader cache, fonts, GStreamer's registry), settings and data. The build above
# still used the caller's home (its compiler cache).
export HOME="$QV_ROOT/home/operator"
export XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export MESA_SHADER_CACHE_DIR="$XDG_CACHE_HOME/mesa_shader_cache"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# The first program of that name under build/. Tests and builds write into build/ while a run starts,
# and a folder that goes while find walks the tree makes it fail: what it found is what counts.
built() { find build -type f -name "$1" -perm -u+x -print -quit 2>/dev/null || true; }

# The recording service salvages a clip a cut left with the append tool, which it looks up on the PATH
# (the installed system's bin/ holds both).
splice=$(built MXFSplice-x64)
[ -z "$splice" ] || export PATH="$top/${splice%/*}:$PATH"

# --- card emulation -------------------------------------------------------------------------------
# Every program that uses the card loads libJ4Avio.so.1; in the emulated run that name is a link to the
# emulation (libAvioSim) in the run's library folder, and the emulation's test data lies where it looks.
use_card_emulation() {
  local libdir="$QV_ROOT$QV_PREFIX/lib64" data="$QV_ROOT$QV_PREFIX/share/orvanta/TestData" f
  need build/libAvioSim/libAvioSim.so.1
  mkdir -p "$libdir" "$data"
  ln -sfn "$(readlink -f build/libAvioSim/libAvioSim.so.1)" "$libdir/libJ4Avio.so.1"
  for f in VideoData.yuv AudioData.pcm; do
    need "build/libAvioSim/TestData/$f"
    ln -sfn "$top/build/libAvioSim/TestData/$f" "$data/$f"
  done
  # Without a card no camera is wired to the serial ports: the emulation's false-data mode answers for
  # the eight cameras (and moves the audio meters), so the cameras initialise and take commands. A run
  # root that says "false" there keeps its silent cameras.
  local config="$QV_ROOT/usr/share/orvanta/ConfigFiles"
  mkdir -p "$config"
  [ -e "$config/audio_false_data.txt" ] || echo true >"$config/audio_false_data.txt"
  # The emulated card's picture memory (what its HPS output last showed, which comes back as the
  # switcher's movie picture) starts empty in every run, as the card's does at power-on: black.
  rm -rf "$QV_ROOT/run/avsim"
  # The card driver's status file, as the driver publishes it at every start: the four boards (switcher,
  # then the input modules) alive from their normal images, a ZJ edition at 59.94 Hz, no HDCP handling.
  local status="$QV_ROOT/proc/driver/J4Avio" board id alive
  mkdir -p "$status"
  {
    echo "J4Avio driver status"
    for board in "7500 00000013" "7501 00000001" "7502 00000001" "7503 00000001"; do
      read -r id alive <<<"$board"
      printf 'VendorID=1d6f DeviceID=%s\nConfig : 00000000\nAlive  : %s\n' "$id" "$alive"
    done
  } >"$status/status"
  export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
}
use_card_emulation
# The box's hardware monitor, as its sensor driver publishes it at every start: the two fans turning
# (rpm). A host has no such sensors; without them the main panel's fan check finds no fan.
box_sensors() {
  local hwmon="$QV_ROOT/sys/class/hwmon/hwmon1/device" fan
  mkdir -p "$hwmon"
  for fan in 1 2; do echo 4800 >"$hwmon/fan${fan}_input"; done
}
box_sensors
# ---------------------------------------------------------------------------------------------------

# --- stored data and installed tables ---------------------------------------------------------------
# The factory data sets go where the installed system keeps them; the back-end fills the data root from
# them on a first run.
install_data_sets() {
  local sets="$QV_ROOT$QV_PREFIX/share/orvanta/root" d
  mkdir -p "$sets"
  for d in DefaultData_ZJ DefaultData_CN; do
    need "build/factory/$d"
    rm -rf "$sets/$d.new" && cp -a "build/factory/$d" "$sets/$d.new" && rm -rf "$sets/$d" && mv "$sets/$d.new" "$sets/$d"
  done
}
install_data_sets

# The input-method server's tables go where the installed system keeps them; the Chinese user library
# (plib.txt) is copied only once, so what the engine learned stays from run to run.
install_ime_data() {
  local share="$QV_ROOT$QV_PREFIX/share/orvanta" cime=build/imeserver/data/cime f
  need "$cime"
  mkdir -p "$share/anthyengine" "$share/cimeengine"
  cp imeserver/data/input.txt "$share/anthyengine/input.txt"
  for f in clist.txt plist.txt cangjiepinyin.txt; do cp "$cime/$f" "$share/cimeengine/$f"; done
  [ -e "$share/cimeengine/plib.txt" ] || cp "$cime/plib.txt" "$share/cimeengine/plib.txt"
}
install_ime_data

# The panels' and the titler's translations go where their windows load them for the system language.
install_translations() {
  local qm dir="$QV_ROOT$QV_PREFIX/share/orvanta/translations/$1"
  shift
  mkdir -p "$dir"
  for qm in "$@"; do
    need "$qm"
    cp "$qm"/*.qm "$dir/"
  done
}
install_translations MainPanel build/gui/mainpanel/shell/messages
install_translations SubPanel build/gui/subpanel/window/translations build/gui/subpanel/audio/translations
install_translations titler build/gui/titler/app/translations
# ---------------------------------------------------------------------------------------------------

# --- the stick (--stick) ---------------------------------------------------------------------------
# Attached on loop devices with the by-id links the back-end lists (the whole disk, and the first
# partition as "-part1" when the image has a partition table); the platform-daemon double is told which
# device is the stick and which daemon mounts exFAT.
stick_loops=()
stick_args=()
attach_stick() {
  local disk dev link=/dev/disk/by-id/usb-Orvanta_RunStick_0001-0:0 shown p
  [ -n "$stick" ] || return 0
  # A box without udev may lack the folder the tmpfs goes on: made, and left (an empty folder every udev
  # box has). Removing it would take the by-id tmpfs of every other namespace that has one there with it
  # (a folder that is a mount point elsewhere is removed, and those mounts detached), such as a test's
  # stick beside this run.
  mkdir -p /dev/disk/by-id
  mount -t tmpfs -o mode=0755 runstick /dev/disk/by-id
  disk=$(losetup --find --show "$stick")
  stick_loops+=("$disk")
  ln -s "$disk" "$link"
  dev=$disk shown=$link
  if [ "$stick_offset" -gt 0 ]; then
    dev=$(losetup --find --show --offset "$stick_offset" "$stick")
    stick_loops+=("$dev")
    ln -s "$dev" "$link-part1"
    shown=$link-part1
  fi
  # The back-end mounts FAT itself; exFAT is mounted by the daemon, with the built exfatmount.
  [ "$stick_kind" != exfat ] || stick_args=(--stick "$dev" --exfatmount "$top/build/exfatmount/exfatmount")
  export BLKID_FILE="$QV_ROOT/run/blkid.tab"
  echo "run: stick $stick ($stick_kind) attached on $dev as $shown"
}
detach_stick() {
  local point l p
  [ ${#stick_loops[@]} -gt 0 ] || return 0
  for point in $(findmnt -rn -o TARGET | grep "^$QV_ROOT/media/" || true); do
    fusermount -u "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
  done
  umount -l /dev/disk/by-id 2>/dev/null || true
  for l in "${stick_loops[@]}"; do
    for _ in $(seq 100); do losetup -d "$l" 2>/dev/null && break; sleep 0.1; done
  done
  stick_loops=()
}
attach_stick
# ---------------------------------------------------------------------------------------------------

start() { # name, binary, args...
  local name=$1 bin=$2
  shift 2
  # In a session of its own, so that Ctrl-C reaches this script alone, which then stops it.
  setsid "$bin" "$@" >"$logs/$name.out" 2>&1 </dev/null &
  names[$!]=$name
  echo "run: started $name (pid $!), output in var/var/log/$name.out"
}

# What runs: one line per program, in start order: name, binary under build/ (found by name when not
# given), arguments.
programs=(
  # The platform daemons' loopback double: surrogate parent (12865) and shutdown service (12866).
  "sysdaemons tools/doubles/sysdaemons/sysdaemons --journal $logs/sysdaemons.jsonl ${stick_args[*]}"
  # The player worker server of the media service (127.0.0.1:60999); its workers play on the X screen.
  "PlayerHostServer"
  "VX2MediaService"
  "VX2RecordingService"
  "VX2StreamingService"
  "UnitControlService"
  "imeserver"
  "VX2MainPanel"
  "VX2SubPanel gui/subpanel/shell/VX2SubPanel -down"
  "VX2Titler gui/titler/app/VX2Titler"
)
# RUN_ONLY (tests that run one program among the fewest peers): the names of the programs to start; the
# others are left out, and the worker double stands in for the services and panels among them.
left_out=()
bins=()
for line in "${programs[@]}"; do
  read -r -a words <<<"$line"
  name=${words[0]} rel=${words[1]:-}
  if [ -n "${RUN_ONLY:-}" ] && [[ " $RUN_ONLY " != *" $name "* ]]; then
    left_out+=("$name")
    bins+=("")
    continue
  fi
  if [ -n "$rel" ] && [ -x "build/$rel" ]; then
    bin="build/$rel"
  else
    bin=$(built "$name")
  fi
  [ -n "$bin" ] || { echo "run: the program $name is missing under build/ after the build" >&2; exit 1; }
  bins+=("$bin")
done
if [ ${#left_out[@]} -gt 0 ]; then
  echo "run: left out (RUN_ONLY): ${left_out[*]}"
fi

# The worker double at the identities of the worker services (streaming 1005, recording 1007, media 1008)
# and the panels (sub panel 1002, titler 1003; journal only) that RUN_ONLY leaves out, so the back-end
# and the panels find every peer they wait for. It starts before the back-end.
start_worker_double() {
  local offsets=() w off prog
  for w in "5 VX2StreamingService" "7 VX2RecordingService" "8 VX2MediaService" "2 VX2SubPanel" "3 VX2Titler"; do
    read -r off prog <<<"$w"
    if printf '%s\n' "${left_out[@]}" | grep -qx "$prog"; then offsets+=("$off"); fi
  done
  if [ ${#offsets[@]} -gt 0 ]; then
    start workers tools/doubles/workers/ptcworkers.py "${offsets[@]}" --catalogue build/gen/ipc/ptc_catalogue.py \
      --journal "$logs/workers.jsonl" --strict
  fi
}

# A helper the programs need before they start (the system logger, the X screen), in a session of its own,
# awaited until the test given ("-S", "-s") holds for the path it makes, within a bound; when it does not,
# the end of what it said ends the run.
start_awaited() { # name, what, test, path, command...
  local name=$1 what=$2 test=$3 path=$4
  shift 4
  setsid "$@" >"$logs/$name.out" 2>&1 </dev/null &
  names[$!]=$name
  for _ in $(seq 100); do [ "$test" "$path" ] && break; sleep 0.1; done
  if ! [ "$test" "$path" ]; then
    echo "run: $what did not start; the end of var/var/log/$name.out:" >&2
    tail -n 20 "$logs/$name.out" >&2
    exit 1
  fi
}

# The system logger, as on the box: every program's system-log lines (libj4sys sends them to its socket,
# var/dev/log) go to var/var/log/syslog in the logger's line form ("time host identity[pid]: text"); those
# at error priority or above also to var/var/log/errors.log, which that line form does not tell (a name
# the service-log page, which lists the system log and its rotations, does not take for one of them).
# Its configuration is the run's own, written here, so the host's logger and /dev/log stay untouched.
start_logger() {
  local conf="$QV_ROOT/etc/rsyslog.conf" socket="$QV_ROOT/dev/log"
  mkdir -p "$QV_ROOT/var/lib/rsyslog" "$QV_ROOT/dev" "$QV_ROOT/run"
  cat >"$conf" <<EOF
# Written by run.sh at every start.
global(workDirectory="$QV_ROOT/var/lib/rsyslog" net.enableDNS="off")
module(load="imuxsock" SysSock.Use="off")
input(type="imuxsock" Socket="$socket" CreatePath="on" RateLimit.Interval="0")
*.* action(type="omfile" File="$logs/syslog" Template="RSYSLOG_TraditionalFileFormat")
*.err action(type="omfile" File="$logs/errors.log" Template="RSYSLOG_TraditionalFileFormat")
EOF
  # A socket left by a run that was killed would take the first lines before the logger is there. Its
  # pid file too is a dead run's (this run holds the checkout's lock), and on the box var/run is emptied
  # at every boot: after a power cut its process id may by now be another program's, and the logger
  # would not start beside that one.
  rm -f "$socket" "$QV_ROOT/run/rsyslogd.pid"
  start_awaited rsyslogd "the system logger" -S "$socket" rsyslogd -n -f "$conf" -i "$QV_ROOT/run/rsyslogd.pid"
  export J4SYS_LOG_SOCKET="$socket"
  echo "run: started rsyslogd (pid $!), the system log in var/var/log/syslog"
  # The platform's log rotation keeps the date index of the logs ("name first last"), which the
  # service-log page lists; the run keeps the current log's line, from the run that began it.
  if ! grep -q '^syslog ' "$logs/loglist" 2>/dev/null; then
    local began
    began=$(date '+%Y/%m/%d %H:%M')
    echo "syslog $began $began" >>"$logs/loglist"
  fi
  # The line's last time follows the log as it grows, as the rotation's index does on the box: the
  # page shows the range the log holds, not the minute the run began.
  export -f keep_log_index
  setsid bash -c 'keep_log_index "$0"' "$logs" </dev/null >/dev/null 2>&1 &
  steps[$!]="the log index"
}
keep_log_index() { # log folder: the current log's index line gets the time of its last change
  local index="$1/loglist" line last
  while sleep 10; do
    last=$(date -r "$1/syslog" '+%Y/%m/%d %H:%M' 2>/dev/null) || continue
    line=$(grep -m1 '^syslog ' "$index" 2>/dev/null) || continue
    read -r -a line <<<"$line"
    [ "${#line[@]}" -ge 3 ] && [ "${line[*]:3}" != "$last" ] || continue
    # Replaced whole, never half-written under the back-end reading it.
    awk -v last="$last" '!done && $1 == "syslog" { print $1, $2, $3, last; done = 1; next } { print }' \
      "$index" >"$index.new" && mv -f "$index.new" "$index"
  done
}
start_logger

# One X screen for the GUIs and the player worker (1920 x 1848: the main panel's screen above the sub
# panel's), started before them; every program of the run gets its display.
start_x_screen() {
  local file="$logs/xvfb.display"
  # Xvfb writes its display number to descriptor 3, the file the run keeps it in.
  exec 3>"$file"
  start_awaited Xvfb "the X screen" -s "$file" \
    Xvfb -displayfd 3 -screen 0 1920x1848x24 +extension GLX -nolisten tcp -noreset
  exec 3>&-
  export DISPLAY=":$(tr -dc 0-9 <"$file")"
  # The GUIs draw their GL views with Mesa's software renderer on the X screen.
  export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
  # Xvfb reads no input devices: the soft keyboard types through XTest (a uinput device would type
  # into the host's own desktop instead).
  export SOFTKEYBOARD_KEY_OUTPUT=xtest
  echo "run: started Xvfb on $DISPLAY (1920 x 1848), output in var/var/log/Xvfb.out"
}
start_x_screen
i=0
for line in "${programs[@]}"; do
  read -r -a words <<<"$line"
  [ "${words[0]}" = UnitControlService ] && start_worker_double
  [ -z "${bins[$i]}" ] || start "${words[0]}" "${bins[$i]}" "${words[@]:2}"
  i=$((i + 1))
done
echo "run: data root $QV_ROOT$QV_DATA; press Ctrl-C to stop"

# Any program that ends ends the run: its output's last lines are shown and the others are stopped.
# A power-off ends the worker services, the panels and the back-end by themselves, each with status
# 0: once the back-end has ended its run so, the others that a power-off ends are given a bound to end
# too, each reported as it goes; what still runs after it (the X screen, the doubles) is stopped.
powers_off() {
  case "$1" in VX2RecordingService | VX2StreamingService | VX2MediaService | VX2MainPanel | VX2SubPanel | VX2Titler) return 0 ;; esac
  return 1
}
poweroff_bound=${RUN_POWEROFF_BOUND:-60}
powered_off=0
# One program that has ended: reported, and the run ended where that ends it.
ended() { # pid, status
  local pid=$1 status=$2 name=${names[$1]} p left
  unset "names[$pid]"
  if [ "$name" = UnitControlService ] && [ "$status" -eq 0 ]; then
    echo "run: the back-end ended its run (power-off)"
    powered_off=1
    sleep "$poweroff_bound" &
    timer=$!
  elif [ "$status" -eq 130 ]; then
    # Killed by SIGINT: an interrupt, as a Ctrl-C typed where the program runs would give it, taken for
    # the stop it asks for (the run's own terminal gives its Ctrl-C to the terminal's side only).
    stop_requested
  elif powers_off "$name" && [ "$status" -eq 0 ]; then
    # A worker service or a panel ends with status 0 when the back-end powers it off.
    echo "run: $name ended after its power-off"
  else
    echo "run: $name (pid $pid) exited with status $status; the end of its output (var/var/log/$name.out):" >&2
    tail -n 20 "$logs/$name.out" | sed 's/^/  | /' >&2
    echo "run: stopping the others" >&2
    exit $((status == 0 ? 1 : status))
  fi
  if [ $powered_off -eq 1 ]; then
    left=0
    for p in "${!names[@]}"; do powers_off "${names[$p]}" && left=$((left + 1)); done
    if [ $left -eq 0 ]; then
      kill "$timer" 2>/dev/null || true
      echo "run: every program ended after the power-off; stopping the others"
      exit 0
    fi
  fi
}
power_off_overdue() {
  local p status=0
  for p in "${!names[@]}"; do
    if powers_off "${names[$p]}"; then
      echo "run: ${names[$p]} (pid $p) did not end within ${poweroff_bound} s of the power-off; stopping it" >&2
      status=1
    fi
  done
  echo "run: stopping the others"
  exit $status
}
# Each round first takes every program that has ended, then waits for the next end: a program that
# ended while the others were being started, before any wait began, is taken as any other.
while true; do
  for p in "${!names[@]}"; do
    running "$p" && continue
    status=0
    wait "$p" || status=$?
    ended "$p" "$status"
  done
  if [ -n "$timer" ] && ! running "$timer"; then
    power_off_overdue
  fi
  wait -n "${!names[@]}" $timer 2>/dev/null || true
done
