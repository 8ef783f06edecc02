#!/usr/bin/env bash
# Installs the Debian packages the build, the asset pack and the tests need,
# only when something is missing, so a second run costs a second.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl1 libgl1-mesa-dri libegl-mesa0
  flite festival festvox-us-slt-hts lame vorbis-tools sox
  fonts-dejavu-core fonts-freefont-ttf fonts-comic-neue fonts-noto-color-emoji
)
# The fuzzers need clang and its sanitizer runtimes; only the sanitizer and
# fuzz targets ask for them, so the plain build and test stay lighter.
if [[ "${1:-}" == "--fuzz" ]]; then
  PKGS+=(clang libclang-rt-14-dev clang-16 libclang-rt-16-dev)
fi
# The frame benchmark draws in a real window on a virtual X server.
if [[ "${1:-}" == "--bench" ]]; then
  PKGS+=(xvfb xauth)
fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
