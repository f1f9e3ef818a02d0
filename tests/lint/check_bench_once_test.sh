#!/bin/sh
# The benchmark stage's runner (scripts/bench_once) against fake benchmark
# programs made here, each writing the report it is asked for, and against a
# real program with a benchmark that reports an error, when one is given:
# every benchmark that reports an error, every program that fails or leaves
# no report must fail the runner; a clean report must pass it.
bench_once="${1:?usage: check_bench_once_test.sh BENCH_ONCE [ERROR_BENCHMARK]}"
real="${2:-}"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

# A report as Google Benchmark writes it: the context, then one entry per
# benchmark; `entry NAME [MESSAGE]` gives one, in error when MESSAGE is given.
entry() {
  printf '    {\n      "name": "%s",\n      "family_index": 0,\n      "run_name": "%s",\n      "run_type": "iteration",\n' "$1" "$1"
  printf '      "repetitions": 1,\n      "threads": 1,\n'
  if [ -n "${2:-}" ]; then
    printf '      "error_occurred": true,\n      "error_message": "%s",\n' "$2"
  fi
  printf '      "iterations": 1000,\n      "real_time": 1.0e+01,\n      "time_unit": "ns"\n    }'
}
report() {  # report ENTRY…
  printf '{\n  "context": {\n    "host_name": "here",\n    "executable": "./fake",\n    "num_cpus": 8\n  },\n'
  printf '  "benchmarks": [\n'
  separator=""
  for one in "$@"; do printf '%s%s' "$separator" "$one"; separator=",
"; done
  printf '\n  ]\n}\n'
}

# fake NAME EXIT_CODE [REPORT]: a program that writes REPORT where it is told
# to (none when empty) from its own folder, and ends with EXIT_CODE.
fake() {
  mkdir -p "$scratch/bin"
  printf '%s' "${3:-}" > "$scratch/bin/$1.report"
  cat > "$scratch/bin/$1" <<PROGRAM
#!/bin/sh
[ "\$(pwd)" = "$scratch/bin" ] || { echo "not run in its own folder"; exit 9; }
for argument; do
  case "\$argument" in --benchmark_out=*) out="\${argument#--benchmark_out=}" ;; esac
done
[ -s "$1.report" ] && [ -n "\${out:-}" ] && cp "$1.report" "\$out"
exit $2
PROGRAM
  chmod +x "$scratch/bin/$1"
}

expect() {  # expect pass|fail WHAT COMMAND…
  want="$1" what="$2"
  shift 2
  if (cd / && sh "$bench_once" "$@") > "$scratch/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$want" ]; then
    echo "expected $want, got $got: $what"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

fake clean 0 "$(report "$(entry BM_One)" "$(entry BM_Two/800)")"
expect pass "a clean report" "$scratch/bin/clean"
expect pass "a clean report, run through another command" env "$scratch/bin/clean"

fake erring 0 "$(report "$(entry BM_One)" "$(entry BM_Present/800 'no display')" "$(entry BM_Three)")"
expect fail "a benchmark that reports an error" "$scratch/bin/erring"
expect fail "a benchmark that reports an error, run through another command" env "$scratch/bin/erring"
grep -q 'BM_Present/800 reported an error: "no display"' "$scratch/out" ||
  { echo "the runner does not name the benchmark in error:"; cat "$scratch/out"; failures=$((failures + 1)); }

fake silent 0 ""
expect fail "a program that leaves no report" "$scratch/bin/silent"
fake crashing 134 "$(report "$(entry BM_One)")"
expect fail "a program that fails" "$scratch/bin/crashing"

if [ -n "$real" ]; then
  expect fail "a real benchmark that reports an error" "$real"
  grep -q 'ReportsAnError reported an error: "planted error"' "$scratch/out" ||
    { echo "the runner does not name the real benchmark in error:"; cat "$scratch/out"; failures=$((failures + 1)); }
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) judged wrongly"
  exit 1
fi
echo "every reported error and every failed or silent program failed the runner; clean reports pass"
