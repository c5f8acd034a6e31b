#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Vobrenix, when missing.
set -euo pipefail
packages=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
          qt6-qpa-plugins libgl-dev fonts-dejavu-core fonts-liberation2 libbenchmark-dev
          xdg-utils desktop-file-utils poppler-utils libcups2-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
