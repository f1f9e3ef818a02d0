#!/bin/sh
# Fails when a source file includes a header of a layer above its own.
# Layers only look down: platform <- engine <- game, widgets <- app; game and
# widgets never include each other; tools and the benchmarks may use
# anything below app, and the application's own benchmarks (bench/app/) the
# application too; each test folder keeps the floor of the layer it
# tests, and the fuzz targets that of the readers they feed (anything below
# app). Includes name their path from the repository root, so the first
# folder of the included path is its layer ("plat/..." is the platform
# interface and may be included from anywhere).
root="${1:?usage: check_layers.sh SOURCE_DIR}"
cd "$root" || exit 2

# Each rule: a folder, then the folders that files in it must not include
# from. A file follows the rule of the longest folder that holds it.
rules='
platform/        engine/ game/ widgets/ app/ tools/ bench/ tests/
engine/          game/ widgets/ app/ tools/ bench/ tests/
game/            widgets/ app/ tools/ bench/ tests/
widgets/         game/ app/ tools/ bench/ tests/
app/             tools/ bench/ tests/
tools/           app/ bench/ tests/
bench/           app/ tests/
bench/app/       tests/
tests/support/   game/ widgets/ app/ tools/ bench/ tests/platform/ tests/engine/ tests/game/ tests/widgets/ tests/app/ tests/tools/
tests/fuzz/      app/ tools/ bench/ tests/platform/ tests/engine/ tests/game/ tests/widgets/ tests/app/ tests/tools/
tests/platform/  engine/ game/ widgets/ app/ tools/ bench/ tests/engine/ tests/game/ tests/widgets/ tests/app/ tests/tools/
tests/engine/    game/ widgets/ app/ bench/ tests/game/ tests/widgets/ tests/app/ tests/tools/
tests/game/      widgets/ app/ bench/ tests/widgets/ tests/app/ tests/tools/
tests/widgets/   game/ app/ bench/ tests/game/ tests/app/ tests/tools/
tests/app/       bench/ tests/tools/
tests/tools/     app/ bench/ tests/app/
'

# What a folder may include although its rule forbids the layer: the game's
# test host (a headless host screen on the generated data set) serves the
# game's tests, its fuzzers and its benchmark alike.
allowed='
bench/           tests/game/host/
tests/fuzz/      tests/game/host/
'

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
found=$(grep -rnE "$include" --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' \
          --include='*.cpp' --include='*.in' platform engine game widgets app tools bench tests 2>/dev/null |
  awk -v rules="$rules" -v allowed="$allowed" '
    BEGIN {
      n = split(rules, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (split(lines[i], words, " ") < 2) continue
        dirs[++count] = words[1]
        forbidden[count] = lines[i]
      }
      n = split(allowed, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (split(lines[i], words, " ") < 2) continue
        allow_dirs[++allow_count] = words[1]
        allow[allow_count] = lines[i]
      }
    }
    {
      file = $0
      sub(/:.*/, "", file)
      if (!match($0, /#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]/)) next
      path = substr($0, RSTART, RLENGTH)
      sub(/^#[[:space:]]*include[[:space:]]*[<"]/, "", path)
      sub(/[>"]$/, "", path)
      rule = 0
      for (i = 1; i <= count; i++)
        if (index(file, dirs[i]) == 1 && (rule == 0 || length(dirs[i]) > length(dirs[rule]))) rule = i
      if (rule == 0) next
      for (i = 1; i <= allow_count; i++) {
        if (index(file, allow_dirs[i]) != 1) continue
        k = split(allow[i], words, " ")
        for (j = 2; j <= k; j++)
          if (index(path, words[j]) == 1) next
      }
      k = split(forbidden[rule], words, " ")
      for (j = 2; j <= k; j++)
        if (index(path, words[j]) == 1) { print $0; next }
    }')

if [ -n "$found" ]; then
  echo "Includes of a higher layer:"
  echo "$found"
  exit 1
fi
echo "every include looks down"
