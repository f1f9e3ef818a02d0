#!/bin/sh
# Fails when docs/behaviour.md names a test that does not exist. Every name
# in backticks that looks like a test's (words joined by dots, no blank) is
# checked the way the document tells a reader to use it:
# - a name written as "`<ctest>`: `<case>`, `<case>`" names the cases of the
#   program that CTest test runs as a whole (the SDL window tests, the SDL
#   program): each case, a GoogleTest filter, must select a case of that
#   program, whatever its prefix;
# - every other name is taken as `ctest -R '<name>'` and must select at
#   least one test of the build.
doc="${1:?usage: check_behaviour_tests.sh DOC CTEST BUILD_DIR}"
ctest="${2:?}"
build="${3:?}"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT

# Each test's name and its command, one "name<TAB>command" line a test.
"$ctest" --test-dir "$build" -N -V 2>/dev/null | awk '
  /^[0-9]+: Test command:/ { n = $1; sub(/:$/, "", n); c = $0; sub(/^[0-9]+: Test command: */, "", c); command[n] = c }
  /^ *Test *#[0-9]+: / { n = $0; sub(/^ *Test *#/, "", n); sub(/:.*/, "", n)
                         name = $0; sub(/^ *Test *#[0-9]+: */, "", name); print name "\t" command[n] }
' > "$scratch/tests"
[ -s "$scratch/tests" ] || { echo "no tests listed in $build"; exit 2; }
cut -f1 "$scratch/tests" > "$scratch/names"

# Every name in backticks, followed by the CTest test it is a case of when
# it is one's: a paragraph or a list item at a time, as a name in
# backticks may break across lines.
awk '
  function flush(   rest, token, after) {
    owner = ""
    rest = block
    while (match(rest, /`[^`]*`/)) {
      token = substr(rest, RSTART + 1, RLENGTH - 2)
      rest = substr(rest, RSTART + RLENGTH)
      after = rest; sub(/^ */, "", after)
      if (token !~ /^[A-Za-z_][A-Za-z0-9_*\/]*(\.[A-Za-z0-9_*\/]+)+$/) continue
      if (substr(after, 1, 1) == ":") { print token; owner = token; continue }
      print token " " owner
    }
    block = ""
  }
  /^[[:space:]]*$/ || /^#/ || /^- / { flush() }
  { block = block " " $0 }
  END { flush() }
' "$doc" | sort -u > "$scratch/names_in_doc"
[ -s "$scratch/names_in_doc" ] || { echo "$doc names no test"; exit 2; }

# The cases of the program that CTest test $1 runs as a whole, one a line,
# or nothing when it runs none (a single case, a script).
cases_of() {
  command=$(awk -F '\t' -v name="$1" '$1 == name { print $2; exit }' "$scratch/tests")
  case "$command" in *--gtest_filter*|"") return ;; esac
  case "$command" in
    *\") program=$(printf '%s\n' "$command" | sed 's/.*"\([^"]*\)"$/\1/') ;;
    *) program=${command##* } ;;
  esac
  case "$(basename "$program")" in test_*) ;; *) return ;; esac
  [ -x "$program" ] || return
  "$program" --gtest_list_tests </dev/null 2>/dev/null | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'
}

status=0
checked=0
while read -r name owner; do
  if [ -z "$owner" ]; then
    grep -qE -- "$name" "$scratch/names" || { echo "ctest -R '$name' selects no test"; status=1; }
  else
    cases_of "$owner" > "$scratch/cases"
    if [ ! -s "$scratch/cases" ]; then
      echo "$owner runs no test program of its own, so it has no case $name"
      status=1
    else
      # A GoogleTest filter: * any text, ? one character.
      pattern=$(printf '%s\n' "$name" | sed 's/[].[^$\\+(){}|]/\\&/g; s/\*/.*/g; s/?/./g')
      grep -qxE -- "$pattern" "$scratch/cases" || { echo "not a case of $owner: $name"; status=1; }
    fi
  fi
  checked=$((checked + 1))
done < "$scratch/names_in_doc"
[ "$status" -eq 0 ] && echo "$checked names of $doc select tests"
exit "$status"
