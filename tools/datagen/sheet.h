#pragma once

// The contact sheet: every sprite container of a data folder, read back
// through the program's own loader, each animation a row of its frames on
// a labelled grid, drawn over a checkerboard so that planes show.

#include <string>

namespace datagen {

bool draw_contact_sheet(const std::string& data_dir, const std::string& png_path);

}  // namespace datagen
