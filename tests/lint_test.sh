#!/usr/bin/env bash
# make lint's checks on a small tree of their own (the repository's CONTRIBUTING.md,
# rooms.toml, .clang-format and .clang-tidy, a few files): each passes on good
# files and fails, naming the fault, on one bad file; the layers and the table
# of rooms also pass on the repository itself.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
lint=$source_dir/scripts/lint.sh
for tool in clang-format clang-tidy python3; do
  command -v "$tool" >/dev/null || { echo "lint_test: $tool is not installed"; exit 77; }
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$source_dir/CONTRIBUTING.md" "$source_dir/rooms.toml" "$source_dir/.clang-format" "$source_dir/.clang-tidy" "$tree/"
mkdir -p "$tree/common" "$tree/display" "$tree/build"

failures=0
# expect NAME STATUS PATTERN CHECK [ROOT]: the check's status and a line of its
# output, in the small tree or in ROOT.
expect() {
  local name=$1 want=$2 pattern=$3 check=$4 root=${5:-$tree} out status
  out=$("$lint" --root "$root" --build "$tree/build" --jobs 2 "$check" 2>&1)
  status=$?
  local right=0
  [[ $want == pass && $status -eq 0 ]] && right=1
  [[ $want == fail && $status -ne 0 ]] && right=1
  if ((right)) && grep -qE -- "$pattern" <<<"$out"; then
    echo "ok   $name"
  else
    echo "FAIL $name (status $status, wanted $want and /$pattern/):"
    sed 's/^/    /' <<<"$out"
    failures=$((failures + 1))
  fi
}

# The compile database clang-tidy reads: every .cpp of the tree.
compile_database() {
  (cd "$tree" && find common display -name '*.cpp' | sort) | python3 -c '
import json, sys
root = sys.argv[1]
print(json.dumps([{"directory": root, "file": f,
                   "command": "c++ -std=c++20 -I" + root + " -c " + f} for f in sys.stdin.read().split()]))
' "$tree" >"$tree/build/compile_commands.json"
}

cat >"$tree/common/sum.h" <<'EOF'
// The sum of two counts.
#pragma once

int Sum(int a, int b);
EOF
cat >"$tree/common/sum.cpp" <<'EOF'
#include "common/sum.h"

int Sum(int a, int b) { return a + b; }
EOF
cat >"$tree/display/show.cpp" <<'EOF'
#include "common/sum.h"

int Shown(int a) { return Sum(a, 1); }
EOF
compile_database

expect "format: a formatted tree passes" pass "format ok" format
printf 'int  Badly( ){return 1;}\n' >"$tree/common/badly.cpp"
expect "format: a file in the wrong format fails" fail "common/badly.cpp.*clang-format" format
rm "$tree/common/badly.cpp"

expect "tidy: short functions pass" pass "tidy ok" tidy
{
  echo '#include "common/sum.h"'
  echo
  echo 'int Long(int a) {'
  for k in $(seq 1 60); do echo "    a = Sum(a, $k);"; done
  echo '    return a;'
  echo '}'
} >"$tree/common/long.cpp"
compile_database
expect "tidy: a function of 62 lines fails" fail "common/long.cpp:3:5: .*readability-function-size" tidy
rm "$tree/common/long.cpp"
{
  # Six loops, each inside the one before, and a test in the innermost:
  # 1 + 2 + ... + 6 + 7 = 28.
  echo 'int Tangled(int a) {'
  echo '    int n = 0;'
  for depth in 1 2 3 4 5 6; do
    printf '%*sfor (int i%d = 0; i%d < a; ++i%d)\n' $((4 * depth)) '' $depth $depth $depth
  done
  echo '                            if (n < a) ++n;'
  echo '    return n;'
  echo '}'
} >"$tree/common/tangled.cpp"
compile_database
expect "tidy: a function of cognitive complexity over 25 fails" fail \
  "common/tangled.cpp:1:5: .*readability-function-cognitive-complexity" tidy
rm "$tree/common/tangled.cpp"
compile_database

# The layers: a file of each room that rooms.toml's rules name, including only
# what the rules allow.
mkdir -p "$tree/graph" "$tree/screens" "$tree/transform" "$tree/sampling"
printf '#pragma once\n#include "common/sum.h"\n' >"$tree/graph/draw.h"
printf '#pragma once\n#include "graph/draw.h"\n' >"$tree/screens/device.h"
printf '#pragma once\n#include "common/sum.h"\n' >"$tree/transform/fft.h"
printf '#pragma once\n#include "common/sum.h"\n' >"$tree/sampling/thin.h"
printf '#pragma once\n#include "graph/draw.h"\n#include "transform/fft.h"\n' >"$tree/display/show.h"
expect "layers: includes down the order, none a rule forbids, pass" pass "layers ok" layers
expect "layers: the repository's own tree passes" pass "layers ok" layers "$source_dir"

# One bad include for the order and for each rule of rooms.toml: the case, the
# file, what it includes, the line the check prints.
layer_cases=(
  "an include up the order|common/up.h|display/show.h|common/up.h:2: includes display/show.h \(display/\), above its own room \(common/\)"
  "transform/ using graph/|transform/bad.h|graph/draw.h|transform/bad.h:2: includes graph/draw.h: transform/ must not use graph/"
  "sampling/ using graph/|sampling/bad.h|graph/draw.h|sampling/bad.h:2: includes graph/draw.h: sampling/ must not use graph/"
  "sampling/ using transform/|sampling/bad.h|transform/fft.h|sampling/bad.h:2: includes transform/fft.h: sampling/ must not use transform/"
  "display/ using screens/|display/bad.h|screens/device.h|display/bad.h:2: includes screens/device.h: display/ must not use screens/"
  "transform/ reaching graph/ through screens/|transform/bad.h|screens/device.h|transform/bad.h:2: includes screens/device.h, which reaches graph/draw.h: transform/ must not use graph/"
)
for case in "${layer_cases[@]}"; do
  IFS='|' read -r name file target pattern <<<"$case"
  printf '#pragma once\n#include "%s"\n' "$target" >"$tree/$file"
  expect "layers: $name fails" fail "$pattern" layers
  rm "$tree/$file"
done

# CONTRIBUTING.md's table of rooms, written from rooms.toml. Each case changes the
# tree's copy of CONTRIBUTING.md or of rooms.toml; the check names the table's line.
job_changed() { sed -i 's/^\(| `transform\/` |\) .* |$/\1 another job |/' "$tree/CONTRIBUTING.md"; }
rows_swapped() { sed -i '/^| `sampling\/` |/{h;d};/^| `transform\/` |/G' "$tree/CONTRIBUTING.md"; }
row_missing() { sed -i '/^| `display\/` |/d' "$tree/CONTRIBUTING.md"; }
room_added() { printf '\n[[room]]\npaths = ["gallery/"]\njob = "the gallery"\n' >>"$tree/rooms.toml"; }
key_misspelt() { printf '\n[[room]]\npaths = ["gallery/"]\njob = "the gallery"\nmust_not_used = []\n' >>"$tree/rooms.toml"; }
rule_misnamed() {
  printf '\n[[room]]\npaths = ["gallery/"]\njob = "the gallery"\nmust_not_use = [{ room = "screen/" }]\n' >>"$tree/rooms.toml"
}
readme_line=$(grep -n '^| folder |' "$tree/CONTRIBUTING.md" | cut -d: -f1)
table_fault="CONTRIBUTING.md:$readme_line: the table of rooms is not as rooms.toml has it"
# The case, the change, the check, the line it prints.
rooms_cases=(
  "a job changed in CONTRIBUTING.md only|job_changed|rooms|$table_fault"
  "two rooms swapped in CONTRIBUTING.md only|rows_swapped|rooms|$table_fault"
  "a room missing from CONTRIBUTING.md|row_missing|rooms|$table_fault"
  "a room added to rooms.toml only|room_added|rooms|^\+\| \`gallery/\` \| the gallery \|$"
  "a misspelt key in rooms.toml|key_misspelt|layers|rooms.toml: \[\[room\]\] [0-9]+: unknown key 'must_not_used'"
  "a rule naming no room|rule_misnamed|layers|rooms.toml: \[\[room\]\] [0-9]+: must_not_use names 'screen/', which is not another room"
)
expect "rooms: CONTRIBUTING.md's table as rooms.toml has it passes" pass "rooms ok" rooms
expect "rooms: the repository's own CONTRIBUTING.md passes" pass "rooms ok" rooms "$source_dir"
for case in "${rooms_cases[@]}"; do
  IFS='|' read -r name change check pattern <<<"$case"
  "$change"
  expect "$check: $name fails" fail "$pattern" "$check"
  cp "$source_dir/CONTRIBUTING.md" "$source_dir/rooms.toml" "$tree/"
done
# --fix (make rooms) writes the table again, and nothing else of CONTRIBUTING.md.
job_changed
room_added
"$lint" --root "$tree" --fix rooms >/dev/null
expect "rooms: the table written by --fix passes" pass "rooms ok" rooms
changed=$(diff "$source_dir/CONTRIBUTING.md" "$tree/CONTRIBUTING.md" | grep '^[<>]')
if [[ $changed == '> | `gallery/` | the gallery |' ]]; then
  echo "ok   rooms: --fix writes the new room's row and changes nothing else"
else
  echo "FAIL rooms: --fix changed CONTRIBUTING.md's lines:"
  sed 's/^/    /' <<<"$changed"
  failures=$((failures + 1))
fi
cp "$source_dir/CONTRIBUTING.md" "$source_dir/rooms.toml" "$tree/"

if ((failures)); then
  echo "lint_test: $failures failed"
  exit 1
fi
echo "lint_test: all passed"
