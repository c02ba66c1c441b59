#!/usr/bin/env bash
# Shared by ./run and ./test: installs what is missing, then configures and builds build/.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(cmake ninja-build g++ clang qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n libgtest-dev
          libgmock-dev libbenchmark-dev fonts-liberation libclang-rt-14-dev poppler-utils python3
          desktop-file-utils shared-mime-info appstream groff-base xvfb x11-utils dpkg-dev qt6-svg-dev
          libglib2.0-bin clang-format git qpdf)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets manquants : ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"

# build_tree DIR TYPE [extra cmake args...]
build_tree() {
  local dir="$1" type="$2"; shift 2
  cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$top/$dir" -j "$jobs"
}
