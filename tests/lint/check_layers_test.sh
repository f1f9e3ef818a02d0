#!/bin/sh
# The layer check against small trees made here: each planted violation
# must fail it, and a tree of includes that all look down must pass it.
check="${1:?usage: check_layers_test.sh CHECK_LAYERS_SCRIPT}"
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

# plant <file> <include line>: a tree holding that one file.
plant() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/$(dirname "$1")"
  printf '#pragma once\n%s\n' "$2" > "$scratch/tree/$1"
}

expect() {  # expect pass|fail <file> <include line>
  plant "$2" "$3"
  if sh "$check" "$scratch/tree" > "$scratch/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    echo "expected $1, got $got: $2: $3"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

expect fail platform/common/x.cpp '#include "engine/image/bitmap.h"'
expect fail platform/headless/x.h '#include "tests/support/pixels.h"'
expect fail engine/clip/x.cpp '#include "game/board/game_field.h"'
expect fail engine/clip/x.cpp '  #  include <widgets/text/text_box.h>'
expect fail engine/screen/x.cpp '#include "app/main_wnd.h"'
expect fail game/board/x.cpp '#include "widgets/text/text_box.h"'
expect fail game/board/x.cpp '#include "app/main_wnd.h"'
expect fail widgets/text/x.cpp '#include "game/board/game_field.h"'
expect fail tools/clp/x.cpp '#include "app/main_wnd.h"'
expect fail bench/game/x.cpp '#include "app/main_wnd.h"'
expect fail tests/engine/clip/x.cpp '#include "game/cubes/cube.h"'
expect fail tests/engine/clip/x.cpp '#include "tests/game/game_test_util.h"'
expect fail tests/platform/common/x.cpp '#include "engine/clip/clip.h"'
expect fail tests/fuzz/x.cpp '#include "app/main_wnd.h"'
expect fail tests/fuzz/x.cpp '#include "tools/clp/clp_writer.h"'
expect fail bench/game/x.cpp '#include "tests/game/controller/controller_test_util.h"'
expect fail tests/fuzz/x.cpp '#include "tests/game/controller/controller_test_util.h"'
expect fail bench/app/x.cpp '#include "tests/app/program_test_util.h"'

expect pass engine/clip/x.cpp '#include "plat/window.h"'
expect pass engine/cliptext/x.cpp '#include "engine/clip/star.h"'
expect pass game/board/x.cpp '#include "engine/cliptext/clip_string.h"'
expect pass app/x.cpp '#include "game/board/game_field.h"'
expect pass app/x.cpp '#include "widgets/text/text_box.h"'
expect pass tools/datagen/x.cpp '#include "game/board/board_geometry.h"'
expect pass bench/jpeg/x.cpp '#include "tools/clp/clp_writer.h"'
expect pass tests/game/board/x.cpp '#include "tests/game/game_test_util.h"'
expect pass tests/engine/image/x.cpp '#include "tools/clp/clp_writer.h"'
expect pass tests/app/x.cpp '#include "game/board/game_field.h"'
expect pass tests/fuzz/x.cpp '#include "game/tables/move_log.h"'
expect pass bench/game/x.cpp '#include "tests/game/host/game_host_fixture.h"'
expect pass bench/app/x.cpp '#include "app/main_wnd.h"'
expect pass tests/fuzz/x.cpp '#include "game/controller/vorlix_game.h"'
expect pass tests/fuzz/x.cpp '#include "tests/game/host/game_host_fixture.h"'

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) judged wrongly"
  exit 1
fi
echo "every planted violation was caught; includes that look down pass"
