#pragma once

// The six cube pictures of the current skins, from which every cube of the
// board is copied.

#include <vector>

#include "game/cubes/cube.h"

// Index colour - 1. Freeing the vector at exit does not free the cubes:
// FreeCubeSprites does.
extern std::vector<SpaceVorlix::ACube*> CubePrototypes;

// The cube sprite size: a 38 x 38 picture inside a one-pixel margin of the
// key colour.
inline constexpr int kCubePictureSize = 38;
inline constexpr int kCubeSpriteSize = kCubePictureSize + 2;

// Appends one prototype per colour 1 to 6, made from "clp/<skin><colour>.clp"
// with the skin of that colour (entry colour - 1, 0 when the list is
// shorter). The file's frames 0 and 1 are the picture over black and over
// white. A file that does not load, or holds fewer than those two frames,
// is a missing required file: the prototypes made so far are deleted, the
// error box names the file and the program ends with code 255.
void LoadCubeSprites(std::vector<int> skins);

// Deletes every prototype and empties the list.
void FreeCubeSprites();
