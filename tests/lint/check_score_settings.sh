#!/bin/sh
# Configuration refuses score-service settings that could not stand in the
# program: a host with anything but lowercase letters, digits, '.' and '-'
# (it becomes part of a link handed to the desktop's opener), and encoding
# constants that are not bytes. One scratch build folder serves every case,
# so the compiler is looked at once.
source_dir="${1:?usage: check_score_settings.sh SOURCE_DIR}"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

refused() {  # refused <setting> <value> <words of the message>
  setting="$1" value="$2" message="$3"
  set -- -DVORLIX_SCORE_HOST=scores.vorlix.example -DVORLIX_PUBLISH_MASK=0xA5 -DVORLIX_PUBLISH_CHAIN=0x5C \
         "-DVORLIX_PUBLISH_TABLE=59,145,14,199,82,244,41,134,109,26" "-D$setting=$value"
  if cmake -S "$source_dir" -B "$scratch/build" -DVORLIX_BUILD_SDL=OFF -DVORLIX_BUILD_TESTS=OFF \
       -DVORLIX_BUILD_BENCH=OFF "$@" > "$scratch/out" 2>&1; then
    echo "accepted $setting=$value"
    failures=$((failures + 1))
  elif ! grep -q "$message" "$scratch/out"; then
    echo "$setting=$value refused without naming it:"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

refused VORLIX_SCORE_HOST "Scores.vorlix.example" "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST "scores.vorlix.example/x" "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST "scores.vorlix.example@evil.example" "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST "scores.vorlix.example:8080" "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST 'x$(id)' "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST "a b" "VORLIX_SCORE_HOST must be"
refused VORLIX_SCORE_HOST "" "VORLIX_SCORE_HOST must be"
refused VORLIX_PUBLISH_MASK "256" "VORLIX_PUBLISH_MASK"
refused VORLIX_PUBLISH_CHAIN "-1" "VORLIX_PUBLISH_CHAIN"
refused VORLIX_PUBLISH_TABLE "1,2,3" "VORLIX_PUBLISH_TABLE must hold ten values"
refused VORLIX_PUBLISH_TABLE "1,2,3,4,5,6,7,8,9,300" "VORLIX_PUBLISH_TABLE"

if [ "$failures" -ne 0 ]; then
  echo "$failures setting(s) not refused"
  exit 1
fi
echo "every bad score-service setting is refused"
