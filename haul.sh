#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./haul.sh play [game options]   install what is missing, build, start the game
#   ./haul.sh test [ctest options]  install what is missing, build, run every test
#   ./haul.sh fuzz [seconds]        install clang, build the fuzz targets, run each that long
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config git
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libopenal-dev libsdl2-dev libbullet-dev
  libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth
  desktop-file-utils xdg-utils
  libcurl4-openssl-dev ca-certificates libcpp-httplib-dev)

# Only the fuzz targets need clang and its fuzzing runtime.
fuzz_packages=(clang libclang-rt-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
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
  fuzz)
    seconds=${1:-60}
    case "$seconds" in '' | *[!0-9]*)
      echo "usage: ./haul.sh fuzz [seconds]" >&2
      exit 2
      ;;
    esac
    install_missing "${fuzz_packages[@]}"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs" --target SceneFileFuzz InputScriptFuzz PromotionFuzz
    # Each target grows its corpus in the build folder from the seeds in the tree; a crash
    # leaves its input in build/fuzz/crashes and fails the run.
    declare -A seeds=([SceneFileFuzz]="assets/scenes assets/prefabs" [InputScriptFuzz]="tools/fuzz/corpus/input"
      [PromotionFuzz]="tools/fuzz/corpus/promotion")
    mkdir -p build/fuzz/crashes
    for target in SceneFileFuzz InputScriptFuzz PromotionFuzz; do
      mkdir -p "build/fuzz/corpus/$target"
      echo "haul: fuzzing $target for $seconds s"
      # shellcheck disable=SC2086 # the seed folders are words on purpose
      build/fuzz/tools/fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" \
        "build/fuzz/corpus/$target" ${seeds[$target]}
    done
    ;;
  *)
    echo "usage: ./haul.sh play|test|fuzz" >&2
    exit 2
    ;;
esac
