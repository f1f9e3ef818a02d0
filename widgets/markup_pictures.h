#pragma once

// Pictures that mark-up loads by name: a JPEG file, or the first frame of a
// sprite container. The file names come from the text, which is data: only
// readable regular files below the working directory are opened.

#include <memory>
#include <string>

#include "engine/image/bitmap.h"
#include "plat/files.h"

namespace markup {

enum class PictureSource { Jpeg, Clip };

// True for a relative path without a ".." component ('\\' counts as '/')
// that names a readable regular file. Checked before anything opens it: a
// device or a pipe would block the program before its first frame.
bool picture_path_allowed(const std::string& path);

// The identity of the file a picture path names, when the path is allowed
// and opens a regular file: one file under many spellings ("c", "./c",
// ".//c") is one identity.
bool picture_identity(const std::string& path, plat::FileIdentity& identity);

// The path with '/' for '\\' and without its empty and "." components
// ("./a//b" is "a/b", "/./a" is "/a"): spellings of one path that no file
// system tells apart.
std::string plain_path(const std::string& path);

// The picture, or a 10 x 10 red square when the file is refused or cannot
// be read, or a container gives no first frame.
std::unique_ptr<OBitmap> load_picture(PictureSource source, const std::string& path);

}  // namespace markup
