#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zibu needs.
# Does nothing when they are all present. Run as root, or with sudo available.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # game state, content and scripts
  nlohmann-json3-dev libglm-dev
  # window, input, sound, drawing, text, pictures
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
  libfreetype-dev fonts-dejavu-core libstb-dev
  # physics
  libbullet-dev
  # time service and dates
  libcurl4-openssl-dev libhowardhinnant-date-dev libcpp-httplib-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
