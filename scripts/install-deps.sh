#!/usr/bin/env bash
# Installs every build, test and run dependency of the system from Debian packages.
# Idempotent and quick when everything is present: apt runs only for what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache lld pkg-config python3 python3-msgpack
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  libboost-thread-dev libboost-filesystem-dev libboost-regex-dev libboost-system-dev
  libboost-serialization-dev libboost-date-time-dev libboost-chrono-dev
  libtinyxml-dev uuid-dev libblkid-dev librtmp-dev libcurl4-openssl-dev libssl-dev
  libmsgpack-dev libfuse-dev libsnmp-dev libhangul-dev libanthy-dev
  libsdl1.2-compat-dev libbsd-dev libepoxy-dev libutfcpp-dev
  qtbase5-dev libqt5opengl5-dev libqt5x11extras5-dev qttools5-dev-tools libqt5svg5-dev
  qt5-image-formats-plugins
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-tools
  libavcodec-dev libavformat-dev libswscale-dev libswresample-dev libavutil-dev libx264-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libxtst-dev
  # independent readers, system tools and servers used by tests and the emulated run
  ffmpeg libxml2-utils xvfb xauth dosfstools exfatprogs e2fsprogs parted fdisk util-linux
  iproute2 zip unzip tzdata snmpd snmp ntfs-3g mediainfo procps socat libexpat1-dev
  nginx libnginx-mod-rtmp iputils-ping
  # the system logger the emulated run starts (its own configuration and socket under the run's root)
  rsyslog
  # renderer, GUIs, streaming, media, exFAT and tools: libraries, independent readers and peers
  libpng-dev python3-numpy python3-opencv python3-fonttools xdotool x11-apps x11-utils mesa-utils
  x11-xserver-utils
  gstreamer1.0-plugins-good gstreamer1.0-libav exfat-fuse bzip2
  # the exFAT daemon's data paths are checked, and its access patterns driven, by fio
  fio
  fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho fonts-nanum fonts-dejavu-core fonts-dejavu-extra
  unicode-data rime-data-luna-pinyin anthy libhangul1
  # the icon theme the GUIs' skin pictures are drawn from at build time
  breeze-icon-theme
  # the card console's PCI configuration decoding is checked against lspci
  pciutils
  # the screen checks read the pages' texts from their grabs
  tesseract-ocr tesseract-ocr-eng
  # the installed tree's run paths (set on the installed copies, so the build tree's stay real folders)
  patchelf
  # the READMEs are read as Markdown by a CommonMark parser
  python3-markdown-it
  # the damaged-start test learns which stored files a start reads from a traced start
  strace
  # the run script's stop is checked with gdb holding its bash where bash drops a signal
  gdb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's package system may be busy with its own start (an upgrade holding the lock) and a
# mirror may be part-way through an update (a download refused, a list whose files do not match yet):
# each download is tried again, the lock is waited for, and an update and install that failed is made
# again after a pause (half a minute, then one, then one and a half), four times in all, before the
# install fails. A machine made from an image whose package lists are older than its mirror's last
# release takes the release's new names (a suite that became "oldstable"), as a person would answer
# apt's question, where apt alone refuses the update.
apt_options=(-o Acquire::Retries=5 -o DPkg::Lock::Timeout=600)
tries=4
for try in $(seq 1 "$tries"); do
  if $SUDO apt-get "${apt_options[@]}" update -qq --allow-releaseinfo-change &&
     $SUDO apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    exit 0
  fi
  if [ "$try" -eq "$tries" ]; then
    echo "install-deps: apt failed $tries times; nothing more is tried" >&2
    exit 1
  fi
  echo "install-deps: apt failed (try $try of $tries); trying again in $((30 * try)) s" >&2
  sleep $((30 * try))
  # An install cut off while it unpacked leaves packages half set up; the next try finishes them first.
  $SUDO dpkg --configure -a || true
done
