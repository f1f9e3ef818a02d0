/*
 * Builds the prototype cubes from the skin files and frees them again. Loading appends, so
 * FreeCubeSprites must run before a reload, or index colour - 1 would still find the old cubes.
 */
#include "game/cubes/cube_sprites.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/window/error_box.h"
#include "plat/system.h"

std::vector<SpaceVorlix::ACube*> CubePrototypes;

namespace {

constexpr int kColours = 6;
constexpr int kMissingFileExitCode = 255;

// Skin 2 and colour 3 give "clp/23.clp".
std::string skin_path(int skin, int colour) {
  char path[64];
  std::snprintf(path, sizeof path, "clp/%d%d.clp", skin, colour);
  return path;
}

// The zoom set needs the picture over black and over white.
bool is_usable_skin(const OClip& clip) { return clip.m_Frames.size() >= 2; }

// Deletes from the back down to first_new, so prototypes that were there before this load stay.
[[noreturn]] void fail_missing(const std::string& path, size_t first_new) {
  while (CubePrototypes.size() > first_new) {
    delete CubePrototypes.back();
    CubePrototypes.pop_back();
  }
  ReportError("Error: file %s not found!", path.c_str());
  plat::exit_process(kMissingFileExitCode);
}

}  // namespace

void LoadCubeSprites(std::vector<int> skins) {
  const size_t first_new = CubePrototypes.size();
  for (int colour = 1; colour <= kColours; ++colour) {
    const size_t entry = static_cast<size_t>(colour - 1);
    const int skin = entry < skins.size() ? skins[entry] : 0;
    const std::string path = skin_path(skin, colour);
    {
      auto loaded = std::make_unique<OClip>(nullptr);
      if (loaded->Load(path) && is_usable_skin(*loaded)) {
        std::unique_ptr<OClip> zoom(loaded->BuildZoomSet(kCubePictureSize, kCubePictureSize, 1));
        auto* cube = new SpaceVorlix::ACube;
        // The plain sprite copy: the prototype keeps colour 0, no targets
        // and its own fade step.
        cube->OClip::CopyFrom(zoom.get());
        CubePrototypes.push_back(cube);
        continue;
      }
    }
    // Reached only on failure, since success continues the loop. The block above has closed by
    // then, so the rejected clip is already freed; this call does not return to do it.
    fail_missing(path, first_new);
  }
}

void FreeCubeSprites() {
  for (SpaceVorlix::ACube* cube : CubePrototypes) delete cube;
  CubePrototypes.clear();
}
