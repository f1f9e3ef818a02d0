/*
 * Lays every .clp file of a folder, and the scene mockups, onto one PNG of fixed width whose
 * height follows from the content. Work runs in two passes: make_block loads each file and
 * measures its block, then, once all positions are known, the sheet surface is created and
 * draw_block paints into it. Both passes place frames through flow, so measured and painted
 * positions agree. The cairo surfaces held by items and scenes stay alive until the PNG has been
 * written and are released at the end of draw_contact_sheet.
 */
#include "tools/datagen/sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/mockups.h"
#include "tools/datagen/palette.h"

namespace datagen {

namespace {

namespace fs = std::filesystem;

constexpr int kSheetWidth = 1800;
constexpr int kMargin = 12;
constexpr int kGap = 4;       // between frames of one animation
constexpr int kAnimGap = 10;  // between animations
constexpr int kLabelHeight = 16;

struct Item {
  cairo_surface_t* surface;  // owned
  int width;
  int height;
  bool anim_start;
  Rgb backdrop;  // 0 = checkerboard
};

// One file's labelled panel. inner_width is the width that flow wraps at; width and height add
// label and padding and are what the sheet layout uses.
struct Block {
  std::string label;
  std::vector<Item> items;
  double scale = 1;
  int inner_width = 0;
  int width = 0;
  int height = 0;
};

// Appends the frames in order. Just frame 0 can carry anim_start, which widens the gap before it
// in flow but does not force a new row.
void add_frames(const OClip& clip, Block& block, bool first_of_anim) {
  for (size_t i = 0; i < clip.m_Frames.size(); ++i) {
    const OBitmap* f = clip.m_Frames[i];
    block.items.push_back({bitmap_surface(*f), f->Width(), f->Height(), first_of_anim && i == 0, 0});
  }
}

// Where the items of a block go, rows flowed inside its width.
template <typename Place>
int flow(const Block& b, int max_width, Place place) {
  int x = 0, y = 0, row_h = 0;
  for (const Item& it : b.items) {
    const int w = static_cast<int>(std::ceil(it.width * b.scale));
    const int h = static_cast<int>(std::ceil(it.height * b.scale));
    const int gap = x == 0 ? 0 : (it.anim_start ? kAnimGap : kGap);
    // The x > 0 test lets an item wider than max_width stand alone on its row instead of wrapping
    // for ever onto empty ones. A wrapped item drops its gap and starts at 0.
    if (x > 0 && x + gap + w > max_width) {
      x = 0;
      y += row_h + kAnimGap;
      row_h = 0;
    } else {
      x += gap;
    }
    place(it, x, y, w, h);
    x += w;
    row_h = std::max(row_h, h);
  }
  return y + row_h;
}

// Loads one container and works out its panel. The clip is local, while the surfaces made from its
// frames live on in the block.
Block make_block(const fs::path& file) {
  Block block;
  OClip clip;
  const bool loaded = clip.Load(file.string());
  const std::string name = "clp/" + file.filename().string();
  if (!loaded) {
    // A file that fails to load still gets a panel, 196 by 32 with the label alone, so the sheet
    // shows the failure rather than stopping.
    block.label = name + "  LOAD FAILED";
  } else if (clip.HasAnimations()) {
    block.label = name + "  " + std::to_string(clip.m_Animations.size()) + " anims";
    for (const OClip* a : clip.m_Animations) add_frames(*a, block, true);
  } else {
    block.label = name + "  " + std::to_string(clip.m_Frames.size()) + " frames";
    add_frames(clip, block, true);
    // Cube pairs: also what the board makes of them.
    const std::string stem = file.stem().string();
    // Matches two-character names that begin with a digit, such as "07", but not "007" or "a7".
    // The cast is needed because isdigit is undefined for negative char values.
    if (stem.size() == 2 && std::isdigit(static_cast<unsigned char>(stem[0])) && clip.m_Frames.size() >= 2) {
      std::unique_ptr<OClip> zoom(clip.BuildZoomSet(38, 38, 1));
      if (zoom && !zoom->m_Frames.empty()) {
        const OBitmap* f = zoom->m_Frames[0];
        block.items.push_back({bitmap_surface(*f), f->Width(), f->Height(), true, palette::kNight});
      }
    }
  }
  // Starting at 1 keeps the divisions below valid when there are no items.
  int max_w = 1, max_h = 1;
  for (const Item& it : block.items) {
    max_w = std::max(max_w, it.width);
    max_h = std::max(max_h, it.height);
  }
  // Shrinks so that the largest frame fits 800 by 600, never enlarging: 1200 by 400 gives min(1,
  // 1.5, 0.667) = 0.667. Tiny frames are doubled instead by the next line.
  block.scale = std::min({1.0, 600.0 / max_h, 800.0 / max_w});
  if (max_w <= 24 && max_h <= 24) block.scale = 2;
  int natural = 0;
  // Counts the wider gap for every item, so this is an upper bound for a single row; rows wrap
  // only where the clamp cuts it to 1760.
  for (const Item& it : block.items) natural += static_cast<int>(std::ceil(it.width * block.scale)) + kAnimGap;
  block.inner_width = std::clamp(natural, 180, kSheetWidth - 2 * kMargin - 16);
  const int content_h = flow(block, block.inner_width, [](const Item&, int, int, int, int) {});
  int used_w = 0;
  // A second dry run finds the widest row. Narrowing to it keeps the same row breaks, because what
  // fitted still fits and what wrapped still wraps, so content_h stays valid.
  flow(block, block.inner_width, [&](const Item&, int x, int, int w, int) { used_w = std::max(used_w, x + w); });
  block.inner_width = std::max(used_w, 180);
  block.width = block.inner_width + 16;
  block.height = kLabelHeight + content_h + 16;
  return block;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Cells are whole 8-pixel squares, so the clip trims those that overhang the right and bottom
  // edges.
  cairo_clip(cr);
  for (int cy = 0; cy * 8 < h; ++cy)
    for (int cx = 0; cx * 8 < w; ++cx) {
      set_rgb(cr, (cx + cy) % 2 ? 0x8A8A8A : 0xB4B4B4);
      cairo_rectangle(cr, x + cx * 8, y + cy * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

void draw_block(cairo_t* cr, const Block& b, int bx, int by) {
  set_rgb(cr, 0x262B33);
  rounded_rect(cr, bx, by, b.width, b.height, 6);
  cairo_fill(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 11);
  set_rgb(cr, 0xE8EEF8);
  cairo_move_to(cr, bx + 8, by + 13);
  cairo_show_text(cr, b.label.c_str());
  const int ox = bx + 8, oy = by + kLabelHeight + 6;
  flow(b, b.inner_width, [&](const Item& it, int x, int y, int w, int h) {
    if (it.backdrop) {
      set_rgb(cr, it.backdrop);
      cairo_rectangle(cr, ox + x, oy + y, w, h);
      cairo_fill(cr);
    } else {
      checkerboard(cr, ox + x, oy + y, w, h);
    }
    cairo_save(cr);
    cairo_translate(cr, ox + x, oy + y);
    cairo_scale(cr, b.scale, b.scale);
    cairo_set_source_surface(cr, it.surface, 0, 0);
    // The filter belongs to the pattern that cairo_set_source_surface has just made, so it must be
    // set after that call. Nearest keeps doubled pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), b.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  });
}

}  // namespace

bool draw_contact_sheet(const std::string& data_dir, const std::string& png_path) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(data_dir) / "clp", ec))
    if (entry.path().extension() == ".clp") files.push_back(entry.path());
  // A folder that cannot be opened sets ec, and one without .clp files leaves the list empty;
  // neither writes a PNG.
  if (ec || files.empty()) return false;
  // Directory order is unspecified; sorting makes the sheet repeatable.
  std::sort(files.begin(), files.end());

  std::vector<Block> blocks;
  blocks.reserve(files.size());
  for (const fs::path& f : files) blocks.push_back(make_block(f));

  // The scenes first, two to a row, then the blocks flowed into rows.
  const std::vector<Mockup> scenes = draw_mockups(data_dir);
  struct At {
    int x, y;
  };
  std::vector<At> scene_at;
  int x = kMargin, y = kMargin + 30, row_h = 0;
  for (const Mockup& m : scenes) {
    const int w = cairo_image_surface_get_width(m.surface), h = cairo_image_surface_get_height(m.surface);
    if (x > kMargin && x + w > kSheetWidth - kMargin) {
      x = kMargin;
      // row_h holds the picture height alone, so the label strip above each scene is added here
      // and again after the last row.
      y += row_h + kMargin + kLabelHeight;
      row_h = 0;
    }
    scene_at.push_back({x, y + kLabelHeight});
    x += w + kMargin;
    row_h = std::max(row_h, h);
  }
  x = kMargin;
  y += row_h + 2 * kMargin + kLabelHeight;
  row_h = 0;
  std::vector<At> at;
  for (const Block& b : blocks) {
    if (x > kMargin && x + b.width > kSheetWidth - kMargin) {
      x = kMargin;
      y += row_h + kMargin;
      row_h = 0;
    }
    at.push_back({x, y});
    x += b.width + kMargin;
    row_h = std::max(row_h, b.height);
  }
  // The last row is not yet counted in y, hence row_h here.
  const int height = y + row_h + kMargin;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  set_rgb(cr, 0x15181D);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  set_rgb(cr, 0xFFFFFF);
  cairo_move_to(cr, kMargin, kMargin + 16);
  const std::string title = "Vorlix data set: " + std::to_string(files.size()) + " sprite containers";
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 13);
  for (size_t i = 0; i < scenes.size(); ++i) {
    set_rgb(cr, 0xE8EEF8);
    cairo_move_to(cr, scene_at[i].x, scene_at[i].y - 4);
    cairo_show_text(cr, scenes[i].title.c_str());
    cairo_set_source_surface(cr, scenes[i].surface, scene_at[i].x, scene_at[i].y);
    cairo_paint(cr);
  }
  for (size_t i = 0; i < blocks.size(); ++i) draw_block(cr, blocks[i], at[i].x, at[i].y);
  // If cairo could not create the sheet, the surface carries an error status, the write fails and
  // the result is false.
  const bool ok = cairo_surface_write_to_png(sheet, png_path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(sheet);
  for (Block& b : blocks)
    for (Item& it : b.items) cairo_surface_destroy(it.surface);
  for (const Mockup& m : scenes) cairo_surface_destroy(m.surface);
  return ok;
}

}  // namespace datagen
