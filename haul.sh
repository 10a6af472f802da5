#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./haul.sh play [game options]   install what is missing, build, start the game
#   ./haul.sh test [ctest options]  install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libopenal-dev libsdl2-dev libbullet-dev
  libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive $line
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive $line
  else
    echo "haul: these Debian packages are missing; as root, run:" >&2
    echo "  apt-get update && $line" >&2
    exit 1
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)
command=${1:-play}
[ $# -gt 0 ] && shift
case "$command" in
  play)
    install_missing
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs"
    exec build/release/app/haul "$@"
    ;;
  test)
    install_missing
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs" "$@"
    ;;
  *)
    echo "usage: ./haul.sh play|test" >&2
    exit 2
    ;;
esac
