#!/usr/bin/env bash
# Installs every Debian package the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config clang-format
  # libraries
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-websockets-dev qt6-webengine-dev
  qt6-base-dev-tools libqt6opengl6-dev libqt6svg6-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libcpp-httplib-dev libssl-dev libgif-dev libtag1-dev libffmpegthumbnailer-dev zlib1g-dev
  # the virtual cameras' GStreamer plugin
  libgstreamer1.0-dev
  libbenchmark-dev libgtest-dev
  # benchmarks: the downloader's yardstick
  curl
  # QML modules loaded at run time
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtmultimedia qml6-module-qtwebengine qml6-module-qt-labs-qmlmodels
  qml6-module-qtqml-models qml6-module-qtqml
  # the desktop file dialog and its Qt Quick fallback
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  # playback
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # recording: x264enc
  gstreamer1.0-plugins-ugly
  # headless test environment
  xvfb xauth libgl1-mesa-dri dbus gnome-keyring libsecret-1-0 ffmpeg fonts-dejavu-core openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
