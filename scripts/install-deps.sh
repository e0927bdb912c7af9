#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# As root it runs apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libbullet-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libstb-dev libtinygltf-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri
  fonts-dejavu-core fonts-wqy-microhei
  clang libclang-rt-14-dev  # the fuzz targets (tools/fuzz.sh); the suite runs them briefly
  clang-format  # the layout check (tools/format.sh)
  pyflakes3  # the Python check (tools/lint.sh)
  ccache  # rebuilds after a clean come from the cache
)

missing=()
for p in "${packages[@]}"; do
  # "dpkg -s" also succeeds for a removed package whose configuration files remain.
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Install them as root:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
