#include "widgets/markup_pictures.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "engine/clip/clip.h"
#include "engine/image/picture_budget.h"
#include "engine/image/picture_limits.h"
#include "plat/files.h"

namespace markup {

namespace {

constexpr int kMissingSize = 10;
constexpr int kMissingColour = 0xFF0000;

bool has_parent_component(std::string_view path) {
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(pos, end - pos) == "..") return true;
    pos = end + 1;
  }
  return false;
}

// The first frame of the container, or of its first animation.
const OBitmap* first_frame(const OClip& clip) {
  if (clip.HasFrames()) return clip.m_Frames.front();
  if (clip.HasAnimations() && clip.m_Animations.front()->HasFrames()) {
    return clip.m_Animations.front()->m_Frames.front();
  }
  return nullptr;
}

bool load_clip_frame(OBitmap& picture, const std::string& path) {
  OClip clip;
  if (!clip.Load(path)) return false;
  const OBitmap* frame = first_frame(clip);
  return frame && picture.ShareData(frame);
}

// A path that may name a picture, before the file system is asked.
bool path_stays_below(const std::string& path) {
  std::string slashed = path;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  return !slashed.empty() && slashed.front() != '/' && !has_parent_component(slashed);
}

}  // namespace

bool picture_path_allowed(const std::string& path) { return path_stays_below(path) && plat::file_is_readable(path); }

// Opening the file tells that it is a readable regular file: no need to
// ask that first.
bool picture_identity(const std::string& path, plat::FileIdentity& identity) {
  return path_stays_below(path) && plat::file_identity(path, identity);
}

std::string plain_path(const std::string& path) {
  // A path from the root stays one.
  std::string plain = !path.empty() && (path.front() == '/' || path.front() == '\\') ? "/" : "";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find_first_of("/\\", pos);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + pos, end - pos);
    if (!part.empty() && part != ".") {
      if (!plain.empty() && plain.back() != '/') plain += '/';
      plain += part;
    }
    pos = end + 1;
  }
  return plain;
}

// A picture the budget has no room for, or memory that cannot be had while
// it is read, is the picture's failure: it shows as a damaged one does.
std::unique_ptr<OBitmap> load_picture(PictureSource source, const std::string& path) {
  auto picture = std::make_unique<OBitmap>();
  bool loaded = false;
  const picture_budget::Reading reading(picture_limits::kHelpKeepsFree, picture_limits::kHelpKeepsWorkFree);
  try {
    if (picture_path_allowed(path)) {
      loaded = source == PictureSource::Jpeg ? picture->LoadJpegFile(path.c_str()) : load_clip_frame(*picture, path);
    }
  } catch (const std::bad_alloc&) {
    loaded = false;
  }
  if (!loaded) picture->Create(kMissingSize, kMissingSize, kMissingColour);
  return picture;
}

}  // namespace markup
