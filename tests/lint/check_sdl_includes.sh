#!/bin/sh
# Fails when a source file outside the SDL backend (and the tests and
# benchmarks of that backend) includes an SDL header.
root="${1:?usage: check_sdl_includes.sh SOURCE_DIR}"
cd "$root" || exit 2
found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL' \
          --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' --include='*.cpp' \
          platform engine game widgets app tools tests bench 2>/dev/null |
        grep -vE '^(platform/sdl|tests/platform/sdl|bench/platform)/')
if [ -n "$found" ]; then
  echo "SDL included outside platform/sdl/:"
  echo "$found"
  exit 1
fi
echo "no SDL includes outside platform/sdl/"
