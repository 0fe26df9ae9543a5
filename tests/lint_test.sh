#!/usr/bin/env bash
# make lint's checks on a small tree of their own (the repository's README,
# .clang-format and .clang-tidy, a few files): each passes on good files and
# fails, naming the fault, on one bad file.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
lint=$source_dir/scripts/lint.sh
for tool in clang-format clang-tidy python3; do
  command -v "$tool" >/dev/null || { echo "lint_test: $tool is not installed"; exit 77; }
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$source_dir/README.md" "$source_dir/.clang-format" "$source_dir/.clang-tidy" "$tree/"
mkdir -p "$tree/common" "$tree/display" "$tree/build"

failures=0
# expect NAME STATUS PATTERN CHECK: the check's status and a line of its output.
expect() {
  local name=$1 want=$2 pattern=$3 check=$4 out status
  out=$("$lint" --root "$tree" --build "$tree/build" --jobs 2 "$check" 2>&1)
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

expect "layers: includes down the table pass" pass "layers ok" layers
printf '#pragma once\n#include "display/show.h"\n' >"$tree/common/up.h"
expect "layers: an include up the table fails" fail "common/up.h:2: includes display/show.h" layers
rm "$tree/common/up.h"

if ((failures)); then
  echo "lint_test: $failures failed"
  exit 1
fi
echo "lint_test: all passed"
