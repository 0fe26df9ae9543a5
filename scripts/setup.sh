#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs,
# only those that are missing, with one package-list update before.
#
#   setup.sh [--test | --fuzz | --web | --package] [--print-packages | --print-missing]
#
# --print-packages prints the packages wanted, one a line; --print-missing those
# of them not installed; neither installs anything. The machine's architecture
# is uname -m's, or FT_ARCH's where that is set (x86_64, aarch64, ...), and what
# is installed is what dpkg's database says (FT_DPKG_ADMINDIR names another).
set -euo pipefail

set_name="" print=""
for arg in "$@"; do
  case $arg in
    --test | --fuzz | --web | --package) set_name=${arg#--} ;;
    --print-packages | --print-missing) print=${arg#--print-} ;;
    *) echo "setup.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done
arch=${FT_ARCH:-$(uname -m)}

packages=(g++ cmake ninja-build pkg-config libsdl2-dev zlib1g-dev)
# Debian's clang and its libFuzzer runtime (libclang_rt.fuzzer).
fuzz=(clang libclang-rt-14-dev)
# The 64-bit ARM build: elsewhere a cross compiler, with qemu to run its
# programs. On a 64-bit ARM machine the native build is the ARM build, and
# g++-aarch64-linux-gnu is only a name that g++ provides there (never itself
# installed), so nothing is asked for.
arm64=(g++-aarch64-linux-gnu qemu-user)
[[ $arch == aarch64 ]] && arm64=()
if [[ $set_name == test ]]; then
  # Everything the tests need, the fuzzer's compiler and the 64-bit ARM build's
  # tools too, so that one package list update serves the whole run.
  packages+=(libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool x11-utils imagemagick evilwm tmux kitty "${fuzz[@]}"
             "${arm64[@]}" desktop-file-utils appstream mandoc lintian dpkg-dev clang-format clang-tidy)
fi
# The web page: Debian's emscripten and, for its tests and benchmark, Debian's
# chromium; Node.js and npm only where no node and npm are found.
web=(emscripten)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
if [[ $set_name == test ]]; then
  packages+=("${web[@]}" chromium)
fi
if [[ $set_name == web ]]; then
  packages+=("${web[@]}")
fi
if [[ $set_name == package ]]; then
  packages+=(dpkg-dev)  # dpkg-shlibdeps computes the package's dependencies
fi
if [[ $set_name == fuzz ]]; then
  packages+=("${fuzz[@]}")
fi

if [[ $print == packages ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

dpkg_query=(dpkg-query)
[[ -n ${FT_DPKG_ADMINDIR:-} ]] && dpkg_query+=(--admindir="$FT_DPKG_ADMINDIR")
missing=()
for p in "${packages[@]}"; do
  if ! "${dpkg_query[@]}" -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ $print == missing ]]; then
  [[ ${#missing[@]} -eq 0 ]] || printf '%s\n' "${missing[@]}"
  exit 0
fi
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
