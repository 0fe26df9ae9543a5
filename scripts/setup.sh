#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs,
# only those that are missing, with one package-list update before.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsdl2-dev zlib1g-dev)
# Debian's clang and its libFuzzer runtime (libclang_rt.fuzzer).
fuzz=(clang libclang-rt-14-dev)
if [[ "${1:-}" == "--test" ]]; then
  # Everything the tests need, the fuzzer's compiler and the 64-bit ARM cross
  # compiler with qemu to run its programs too, so that one package list update
  # serves the whole run.
  packages+=(libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool x11-utils imagemagick tmux "${fuzz[@]}"
             g++-aarch64-linux-gnu qemu-user desktop-file-utils appstream mandoc lintian dpkg-dev)
fi
# The web page: Debian's emscripten and, for its tests and benchmark, Debian's
# chromium; Node.js and npm only where no node and npm are found.
web=(emscripten)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
if [[ "${1:-}" == "--test" ]]; then
  packages+=("${web[@]}" chromium)
fi
if [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
fi
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev)  # dpkg-shlibdeps computes the package's dependencies
fi
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=("${fuzz[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
