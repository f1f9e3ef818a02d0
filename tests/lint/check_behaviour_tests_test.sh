#!/bin/sh
# The behaviour document's check against small documents made here, on the
# tests of this build: each stale name must fail it, whatever its prefix, and names that select tests must pass it.
check="${1:?usage: check_behaviour_tests_test.sh CHECK_SCRIPT CTEST BUILD_DIR [WHOLE_PROGRAM_TEST CASE]}"
ctest="${2:?}"
build="${3:?}"
whole="${4:-}"
case="${5:-}"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # expect pass|fail DOCUMENT
  printf '# Behaviour\n\n%s\n' "$2" > "$scratch/doc.md"
  if sh "$check" "$scratch/doc.md" "$ctest" "$build" > "$scratch/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    echo "expected $1, got $got:"
    cat "$scratch/doc.md" "$scratch/out"
    failures=$((failures + 1))
  fi
}

expect pass '- A choice. `lint.behaviour_names_select_tests`'
expect pass '- A choice. `LayerCheck*`, `lint.layers*`'
expect fail '- A choice. `lint.no_such_test`'
expect fail '- A choice. `NoSuchSuite.AnyCase`'
expect fail '- A choice. `NoSuchSuite.*`'
expect fail '- A choice. `lint.behaviour_names_select_tests`: `AnyCase.Whatever`'
if [ -n "$whole" ]; then
  expect pass "- A choice. \`$whole\`: \`$case\`"
  expect pass "- A choice. \`$whole\`: \`${case%%.*}.*\`"
  expect pass "- A choice. \`lint.layers_look_down\`, \`$whole\`:
  \`$case\`, \`${case%%.*}.*\`"
  expect fail "- A choice. \`$whole\`: \`$case\`, \`${case%%.*}.NoSuchCase\`"
  expect fail "- A choice. \`$whole\`: \`NoSuchSuite.*\`"
  expect fail "- A choice. \`$whole\`: \`$case\`
- Another choice, of no program. \`$case\`"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures document(s) judged wrongly"
  exit 1
fi
echo "every stale name was caught; names that select tests pass"
