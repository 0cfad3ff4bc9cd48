#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins
  libqt6svg6 qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher sqlite3 libsqlite3-dev
  libxlsxwriter-dev libqpdf-dev zlib1g-dev libjpeg-dev libgif-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  poppler-utils unzip shared-mime-info
  fonts-noto-cjk
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  liblua5.4-dev libmuparser-dev
  libxcb1-dev
  xvfb xauth openbox xdotool wmctrl x11-utils
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
