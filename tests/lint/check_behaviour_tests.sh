#!/bin/sh
# Fails when docs/behaviour.md names a test that does not exist. Every
# `layer.…` name in backticks is taken the way the document tells a reader
# to use it, as `ctest -R '<name>'`, and must select at least one test of the
# build. The SDL window tests run as one CTest, platform.sdl.smoke; the
# document names their cases as `SdlSmoke.<Case>`, each of which must be a
# case of that program (listed by SMOKE_PROGRAM; without one, as in a build
# without SDL, they are not checked).
doc="${1:?usage: check_behaviour_tests.sh DOC CTEST BUILD_DIR [SMOKE_PROGRAM]}"
ctest="${2:?}"
build="${3:?}"
smoke="${4:-}"

tests=$("$ctest" --test-dir "$build" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*/\1/p')
[ -n "$tests" ] || { echo "no tests listed in $build"; exit 2; }

# Every name in backticks; a few lines of the document break inside none.
names=$(grep -o '`[^`]*`' "$doc" | tr -d '`' | grep -E '^(engine|platform|game|widgets|app|tools|lint|fuzz)\.[^ ]*$|^SdlSmoke\.[^ ]*$' |
        sort -u)
[ -n "$names" ] || { echo "$doc names no test"; exit 2; }

cases=""
if [ -n "$smoke" ]; then
  cases=$("$smoke" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
  [ -n "$cases" ] || { echo "$smoke lists no case"; exit 2; }
fi

status=0
checked=0
for name in $names; do
  case "$name" in
    SdlSmoke.*)
      [ -n "$smoke" ] || continue
      printf '%s\n' "$cases" | grep -qxF "$name" || { echo "not a case of platform.sdl.smoke: $name"; status=1; }
      ;;
    *)
      printf '%s\n' "$tests" | grep -qE -- "$name" || { echo "ctest -R '$name' selects no test"; status=1; }
      ;;
  esac
  checked=$((checked + 1))
done
[ "$status" -eq 0 ] && echo "$checked names of $doc select tests"
exit "$status"
