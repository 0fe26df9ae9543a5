#!/usr/bin/env bash
# Installs the built program into temporary folders and checks what lands
# there: the files in their places, the installed program's session on pipes,
# the desktop entry, AppStream metadata and manual page through their
# validators; a PREFIX that cannot be written; then the Debian package: its
# files, fields and computed dependencies, lintian, and the program unpacked
# from it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "install-test: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "install-test: ok: $*"; }

# The session of the manual's example: the menu, option 1 with 5 and 10,
# Enter, then option 0. The built program's bytes are the reference.
session=$'1\n5\n10\n\n0\n'
expected=$(printf '%s' "$session" | env -u DISPLAY -u WAYLAND_DISPLAY "$build/fourier-tutor"; echo "status $?")
grep -q '^0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219 $' <<<"$expected" \
  || fail "the built program's option 1 is not the known 5-of-10 result"
runs_like_built() {  # program, what it is
  local got
  got=$(printf '%s' "$session" | env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1; echo "status $?")
  if [[ "$got" == "$expected" ]]; then pass "$2 runs the session as the built program does"
  else fail "$2 differs from the built program:"; diff <(echo "$expected") <(echo "$got") >&2 || true; fi
  [[ "$("$1" --version)" == "fourier-tutor 1.0.0" ]] || fail "$2 --version"
}

files=(bin/fourier-tutor
       share/applications/fourier-tutor.desktop
       share/icons/hicolor/scalable/apps/fourier-tutor.svg
       share/metainfo/io.github.fourier_tutor.FourierTutor.metainfo.xml
       share/man/man1/fourier-tutor.1.gz
       share/doc/fourier-tutor/README.md
       share/doc/fourier-tutor/manual.md
       share/doc/fourier-tutor/teaching.md
       share/doc/fourier-tutor/copyright
       share/doc/fourier-tutor/changelog.gz)
has_files() {  # root, what it is
  local f missing=0
  for f in "${files[@]}"; do [[ -f "$1/$f" ]] || { fail "$2 lacks $f"; missing=1; }; done
  [[ -x "$1/bin/fourier-tutor" ]] || fail "$2: the program is not executable"
  [[ $missing -eq 0 ]] && pass "$2 has all ${#files[@]} files"
  return 0
}

# make install with PREFIX and DESTDIR, with no network at all where this
# machine lets a new network namespace be made.
offline=()
if unshare --net true 2>/dev/null; then offline=(unshare --net); else echo "install-test: no network namespace here: installing with the network"; fi
dest=$work/dest
if "${offline[@]}" make --no-print-directory install BUILD="$build" PREFIX=/usr DESTDIR="$dest" >"$work/install.log" 2>&1; then
  has_files "$dest/usr" "make install PREFIX=/usr DESTDIR=..."
  runs_like_built "$dest/usr/bin/fourier-tutor" "the installed program"
else
  cat "$work/install.log" >&2; fail "make install PREFIX=/usr DESTDIR=..."
fi
# The default PREFIX.
if make --no-print-directory install BUILD="$build" DESTDIR="$work/default" >"$work/install.log" 2>&1; then
  has_files "$work/default/usr/local" "make install with the default PREFIX"
else
  cat "$work/install.log" >&2; fail "make install DESTDIR=..."
fi

# The validators, on the installed files.
share=$dest/usr/share
if out=$(desktop-file-validate "$share/applications/fourier-tutor.desktop" 2>&1) && ! grep -qE 'error|warning' <<<"$out"; then
  pass "desktop-file-validate${out:+ (${out##*: })}"
else fail "desktop-file-validate: $out"; fi
grep -qx 'Terminal=true' "$share/applications/fourier-tutor.desktop" || fail "the desktop entry does not ask for a terminal"
grep -qE '^Categories=(.*;)?Education;(.*;)?Science;' "$share/applications/fourier-tutor.desktop" \
  || fail "the desktop entry's categories lack Education and Science"
if out=$(appstreamcli validate --no-net "$share/metainfo/io.github.fourier_tutor.FourierTutor.metainfo.xml" 2>&1); then
  pass "appstreamcli validate --no-net"
else fail "appstreamcli validate: $out"; fi
if out=$(mandoc -T lint -W warning "$share/man/man1/fourier-tutor.1.gz" 2>&1) && [[ -z "$out" ]]; then
  pass "mandoc -T lint: no warnings"
else fail "mandoc -T lint: $out"; fi
if out=$(zcat "$share/man/man1/fourier-tutor.1.gz" | groff -man -ww -z 2>&1) && [[ -z "$out" ]]; then
  pass "groff -man -ww -z: no warnings"
else fail "groff -man -ww: $out"; fi
for section in NAME SYNOPSIS DESCRIPTION KEYS ENVIRONMENT 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
  zcat "$share/man/man1/fourier-tutor.1.gz" | grep -qx "\.SH \"\?$section\"\?" || fail "the manual page lacks $section"
done

# A PREFIX that cannot be written (below a plain file, so that root is refused
# too): the installer's own message and a failure.
touch "$work/plain-file"
if make --no-print-directory install BUILD="$build" PREFIX="$work/plain-file/usr" >"$work/install.log" 2>&1; then
  fail "make install into an unwritable PREFIX succeeded"
elif grep -q "CMake Error" "$work/install.log" && grep -q "$work/plain-file/usr" "$work/install.log"; then
  pass "an unwritable PREFIX fails: $(grep -m1 -o 'file INSTALL.*' "$work/install.log" || grep -m1 'Error' "$work/install.log")"
else
  cat "$work/install.log" >&2; fail "an unwritable PREFIX fails without naming it"
fi

# The Debian package, from the same build folder.
rm -f "$build"/fourier-tutor_*.deb
(cd "$build" && cpack >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$build"/fourier-tutor_1.0.0_*.deb 2>/dev/null | head -1)
if [[ -n "$deb" ]]; then
  listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
  missing=0
  for f in "${files[@]}"; do grep -qx "./usr/$f" <<<"$listing" || { fail "the package lacks /usr/$f"; missing=1; }; done
  [[ $missing -eq 0 ]] && pass "the package holds all ${#files[@]} files under /usr"
  field() { dpkg-deb -f "$deb" "$1"; }
  grep -q 'libc6 (>= ' <<<"$(field Depends)" && grep -q 'libstdc++6 (>= ' <<<"$(field Depends)" \
    && pass "Depends computed from the binary: $(field Depends)" || fail "Depends: '$(field Depends)'"
  [[ "$(field Recommends)" == libsdl2-2.0-0 ]] || fail "Recommends: '$(field Recommends)'"
  [[ "$(field Section)" == education ]] || fail "Section: '$(field Section)'"
  [[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
  [[ $(field Description | wc -l) -ge 3 ]] || fail "the Description has no extended text"
  # lintian warns against running as root; its findings are what count.
  lint=$(lintian --fail-on none "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  if grep -q '^E:' <<<"$lint"; then fail "lintian reports errors:"; echo "$lint" >&2
  else pass "lintian: no errors${lint:+ (}${lint//$'\n'/; }${lint:+)}"; fi
  dpkg-deb -x "$deb" "$work/unpacked"
  runs_like_built "$work/unpacked/usr/bin/fourier-tutor" "the program unpacked from the package"
else
  fail "no package was built"
fi

if [[ $failures -ne 0 ]]; then echo "install-test: $failures failures" >&2; exit 1; fi
echo "install-test: all passed"
