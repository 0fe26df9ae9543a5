#!/usr/bin/env bash
# scripts/setup.sh's package lists, for each architecture, and what it would
# install on a machine with a given set of packages installed: each machine is
# a dpkg database of its own (written here as dpkg keeps it, with the names a
# package provides), and apt-get, sudo and uname are stand-ins on PATH that
# record their calls, so nothing is installed and no root is needed.
set -euo pipefail
setup=$(cd "$(dirname "$0")/.." && pwd)/scripts/setup.sh
command -v dpkg-query >/dev/null || { echo "SKIP: no dpkg-query here"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok   $*"; }

# The stand-ins: apt-get and sudo note their arguments and fail (nothing may
# reach them unless the case expects it), uname says $FAKE_UNAME.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo" >>"$CALLS"
exec "$@"
EOF
cat >"$work/bin/uname" <<'EOF'
#!/bin/sh
if [ "$1" = -m ] && [ -n "$FAKE_UNAME" ]; then echo "$FAKE_UNAME"; else exec /bin/uname "$@"; fi
EOF
chmod +x "$work/bin"/*

# Runs setup.sh with the stand-ins first on PATH; the architecture from uname
# (FT_ARCH unset) or FT_ARCH. Sets out, status and calls.
run() {  # admindir, uname -m's answer, FT_ARCH ("" for unset), arguments...
  local admindir=$1 uname_m=$2 ft_arch=$3
  shift 3
  : >"$work/calls"
  status=0
  out=$(env -u FT_ARCH ${ft_arch:+FT_ARCH=$ft_arch} PATH="$work/bin:$PATH" CALLS="$work/calls" \
        FAKE_UNAME="$uname_m" FT_DPKG_ADMINDIR="$admindir" "$setup" "$@" 2>&1) || status=$?
  calls=$(cat "$work/calls")
}

# The names g++ provides on each architecture: its own triplet's cross
# compiler name, which is never installed as a package of its own there.
triplet_name() {
  case $1 in
    x86_64) echo g++-x86-64-linux-gnu ;;
    aarch64) echo g++-aarch64-linux-gnu ;;
  esac
}
dpkg_arch() {
  case $1 in
    x86_64) echo amd64 ;;
    aarch64) echo arm64 ;;
  esac
}

# A dpkg database holding the given packages installed, as a machine of the
# architecture holds them: a name g++ provides there is in g++'s Provides, not
# a package of its own.
machine() {  # folder, architecture, packages...
  local dir=$1 arch=$2 p provided
  shift 2
  provided=$(triplet_name "$arch")
  mkdir -p "$dir"
  : >"$dir/status"
  for p in "$@"; do
    [[ $p == "$provided" ]] && continue
    {
      echo "Package: $p"
      echo "Status: install ok installed"
      echo "Maintainer: Someone <someone@example.org>"
      echo "Architecture: $(dpkg_arch "$arch")"
      echo "Version: 1.0"
      [[ $p == g++ ]] && echo "Provides: c++-compiler, $provided (= 1.0)"
      echo "Description: $p"
      echo
    } >>"$dir/status"
  done
}

# Each set's list on each architecture: what it must hold and what it must not.
#   architecture | set | must hold | must not hold
lists=(
  "x86_64|||g++-aarch64-linux-gnu qemu-user libgtest-dev"
  "aarch64|||g++-aarch64-linux-gnu qemu-user libgtest-dev"
  "x86_64|--test|g++ cmake libgtest-dev xvfb tmux clang g++-aarch64-linux-gnu qemu-user chromium|"
  "aarch64|--test|g++ cmake libgtest-dev xvfb tmux clang chromium|g++-aarch64-linux-gnu qemu-user"
  "aarch64|--fuzz|clang libclang-rt-14-dev|g++-aarch64-linux-gnu qemu-user"
  "aarch64|--package|dpkg-dev|g++-aarch64-linux-gnu qemu-user"
  "aarch64|--web|emscripten|g++-aarch64-linux-gnu qemu-user"
)
for row in "${lists[@]}"; do
  IFS='|' read -r arch set wanted unwanted <<<"$row"
  run "$work/none" "" "$arch" $set --print-packages
  listed=$'\n'$out$'\n'
  bad=""
  for p in g++ cmake ninja-build pkg-config libsdl2-dev zlib1g-dev $wanted; do
    [[ $listed == *$'\n'"$p"$'\n'* ]] || bad+=" lacks $p;"
  done
  for p in $unwanted; do
    [[ $listed != *$'\n'"$p"$'\n'* ]] || bad+=" holds $p;"
  done
  if [[ $status -ne 0 || -n $bad ]]; then fail "$arch ${set:-(build)} list (status $status):$bad"$'\n'"$out"
  else pass "$arch ${set:-(build)} list: $(wc -l <<<"$out") packages"; fi
done

# Every package of the list installed: nothing asked for, nothing run; the
# architecture from uname -m, and from FT_ARCH whatever uname says.
#   uname -m | FT_ARCH | set
complete=(
  "x86_64||--test" "aarch64||--test" "x86_64|aarch64|--test" "aarch64|x86_64|--test"
  "aarch64||" "aarch64||--fuzz" "aarch64||--web" "aarch64||--package" "x86_64||"
)
for row in "${complete[@]}"; do
  IFS='|' read -r uname_m ft_arch set <<<"$row"
  arch=${ft_arch:-$uname_m}
  run "$work/none" "$uname_m" "$ft_arch" $set --print-packages
  db=$work/complete-$arch
  rm -rf "$db"
  # shellcheck disable=SC2086
  machine "$db" "$arch" $out
  run "$db" "$uname_m" "$ft_arch" $set
  what="uname -m $uname_m${ft_arch:+, FT_ARCH=$ft_arch}, ${set:-(build)}"
  if [[ $status -ne 0 || -n $out || -n $calls ]]; then
    fail "$what, every package installed: status $status, said: ${out:-nothing}; ran: ${calls:-nothing}"
  else pass "$what, every package installed: asks for nothing"; fi
  run "$db" "$uname_m" "$ft_arch" $set --print-missing
  [[ $status -eq 0 && -z $out ]] || fail "$what, every package installed: --print-missing says: $out"
done

# Some missing (one removed with its configuration left, which is not
# installed): exactly those asked for, in one update and one install.
#   architecture | set | missing
partial=(
  "aarch64|--test|tmux cmake"
  "aarch64||g++"
  "x86_64|--test|qemu-user g++-aarch64-linux-gnu xvfb"
)
for row in "${partial[@]}"; do
  IFS='|' read -r arch set absent <<<"$row"
  run "$work/none" "" "$arch" $set --print-packages
  wanted=$out present=() expected=()
  for p in $wanted; do
    if [[ " $absent " == *" $p "* ]]; then expected+=("$p"); else present+=("$p"); fi
  done
  db=$work/partial-$arch
  rm -rf "$db"
  machine "$db" "$arch" "${present[@]}"
  # The first of them removed, its configuration files kept.
  printf 'Package: %s\nStatus: deinstall ok config-files\nMaintainer: Someone <someone@example.org>\nArchitecture: %s\nVersion: 1.0\nDescription: %s\n\n' \
    "${expected[0]}" "$(dpkg_arch "$arch")" "${expected[0]}" >>"$db/status"
  what="$arch ${set:-(build)} without ${expected[*]}"
  run "$db" "" "$arch" $set --print-missing
  [[ $status -eq 0 && $out == "$(printf '%s\n' "${expected[@]}")" ]] \
    && pass "$what: --print-missing names them" || fail "$what: --print-missing says: $out"
  run "$db" "" "$arch" $set
  want_calls="apt-get update -qq"$'\n'"apt-get install -y -qq --no-install-recommends ${expected[*]}"
  [[ $(id -u) -ne 0 ]] && want_calls="sudo"$'\n'"apt-get update -qq"$'\n'"sudo"$'\n'"apt-get install -y -qq --no-install-recommends ${expected[*]}"
  if [[ $status -eq 0 && $out == "Installing: ${expected[*]}" && $calls == "$want_calls" ]]; then
    pass "$what: installs exactly them"
  else fail "$what: status $status, said: $out; ran:"$'\n'"$calls"; fi
done

# An unknown argument is refused, and asks for nothing.
run "$work/none" "" aarch64 --tests
[[ $status -eq 2 && -z $calls ]] && pass "an unknown argument is refused" || fail "--tests: status $status, ran: $calls"

if [[ $failures -ne 0 ]]; then echo "setup_packages_test: $failures failed" >&2; exit 1; fi
echo "setup_packages_test: all passed"
