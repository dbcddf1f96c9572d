#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the runner need.
# Runs apt-get only when something is missing, so repeated calls are cheap.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-dev ccache pkg-config
  liblua5.3-dev zlib1g-dev liblzma-dev libssl-dev libzip-dev libpugixml-dev
  libasio-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  libfreetype-dev libpng-dev libjpeg62-turbo-dev
  python3 python3-websockets openssl
  rapidjson-dev nlohmann-json3-dev libsimdjson-dev libtweeny-dev libprotobuf-dev protobuf-compiler
  lua5.3 lua-check libuv1-dev libabsl-dev libimgui-dev
  lld
  libsdl2-dev
  xvfb
  libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
