#!/bin/sh
# Fails when a source file outside platform/sdl/ includes SDL, either an SDL
# header itself or one of the backend's headers that brings SDL in. The
# backend's own tests and benchmarks are no exception: they go through
# sdl_probe.h, which is free of SDL.
root="${1:?usage: check_sdl_includes.sh SOURCE_DIR}"
cd "$root" || exit 2

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
sources() {
  grep -rlE "$1" --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' --include='*.cpp' \
       platform engine game widgets app tools tests bench 2>/dev/null | grep -vE '^platform/sdl/'
}

# The backend's headers that include SDL, directly or through one another.
sdl_headers=$(grep -lE "${include}[<\"](SDL2/)?SDL" platform/sdl/*.h 2>/dev/null)
while :; do
  names=$(for h in $sdl_headers; do basename "$h"; done | sed 's/\./\\./g' | paste -sd'|' -)
  [ -n "$names" ] || break
  grown=$( (echo "$sdl_headers"; grep -lE "${include}[<\"](platform/sdl/)?($names)[>\"]" platform/sdl/*.h) | sort -u)
  [ "$grown" = "$(echo "$sdl_headers" | sort -u)" ] && break
  sdl_headers=$grown
done

found=$(sources "${include}[<\"](SDL2/)?SDL")
if [ -n "$names" ]; then
  found=$(printf '%s\n%s\n' "$found" "$(sources "${include}[<\"](platform/sdl/)?($names)[>\"]")" |
          grep -v '^$' | sort -u)
fi
if [ -n "$found" ]; then
  echo "SDL included outside platform/sdl/ (directly or through a backend header):"
  echo "$found"
  exit 1
fi
echo "no SDL includes outside platform/sdl/"
