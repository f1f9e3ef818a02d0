/*
 * Paints still pictures of the program's main screen and dialogs from the clips of a data folder,
 * with cairo and fixed sample content. draw_mockups() runs one scene function after another on a
 * fresh surface, and they share one Clips cache, so a clip used by several scenes is loaded once.
 * Scene functions paint from back to front, so the order of their calls decides what covers what.
 * Clips and frames that cannot be found travel as null pointers and are skipped when drawn, which
 * leaves a gap in the picture instead of stopping the run.
 */
#include "tools/datagen/mockups.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/random.h"
#include "tools/datagen/skins.h"

namespace datagen {

namespace {

// The clips of one data folder, loaded once each through the program's
// loader.
class Clips {
 public:
  explicit Clips(std::string dir) : dir_(std::move(dir)) {}

  // Returns a pointer that the cache keeps owning, valid as long as this Clips object. A failed
  // load is stored as null too, so a missing file is tried only once.
  OClip* get(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    auto clip = std::make_unique<OClip>();
    if (!clip->Load(dir_ + "/clp/" + name + ".clp")) clip.reset();
    return clips_.emplace(name, std::move(clip)).first->second.get();
  }

  // The 40 x 40 board sprite of a cube file.
  const OBitmap* cube(int skin, int colour) {
    // The skin digit comes first: skin 2 and colour 5 give "25", read from clp/25.clp.
    const std::string name = std::to_string(skin) + std::to_string(colour);
    auto it = zooms_.find(name);
    if (it == zooms_.end()) {
      OClip* source = get(name);
      std::unique_ptr<OClip> zoom(source ? source->BuildZoomSet(38, 38, 1) : nullptr);
      it = zooms_.emplace(name, std::move(zoom)).first;
    }
    // Null when the file did not load or the zoomed clip has no frames; blit() accepts that.
    return it->second && !it->second->m_Frames.empty() ? it->second->m_Frames[0] : nullptr;
  }

 private:
  std::string dir_;
  std::map<std::string, std::unique_ptr<OClip>> clips_;
  std::map<std::string, std::unique_ptr<OClip>> zooms_;
};

// Finds a frame without ever running past the end: an index that is too high is clamped to the
// last animation or frame. A clip without animations is used as its own single animation, and anim
// is then ignored.
const OBitmap* frame_of(const OClip* clip, int anim, int frame = 0) {
  if (!clip) return nullptr;
  const OClip* leaf = clip->HasAnimations() ? clip->m_Animations[std::min<size_t>(anim, clip->m_Animations.size() - 1)] : clip;
  if (leaf->m_Frames.empty()) return nullptr;
  return leaf->m_Frames[std::min<size_t>(frame, leaf->m_Frames.size() - 1)];
}

// Draws a frame at (x, y) shifted by the frame's own offset. The temporary surface can be released
// right after painting because the context holds its own reference to its source.
void blit(cairo_t* cr, const OBitmap* f, double x, double y) {
  if (!f) return;
  cairo_surface_t* s = bitmap_surface(*f);
  cairo_set_source_surface(cr, s, x + f->m_OffsetX, y + f->m_OffsetY);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// Clip-drawn text as the program lays it out: one glyph frame per
// character, a pen step of 83 % of the '0' frame's width, earlier letters
// in front.
int text_width(const OClip* font, const std::string& text) {
  // One '0' width plus one step per character, spaces included. With a '0' 30 wide the step is 24
  // (24.9 cut down), so "SCORE" measures 30 + 5 * 24 = 150, although its last glyph cell ends at 4
  // * 24 + 30 = 126.
  const OBitmap* zero = frame_of(font, 0);
  if (!zero) return 0;
  return zero->Width() + static_cast<int>(text.size()) * static_cast<int>(0.83 * zero->Width());
}

// Animation number of a character in a font clip: digits 0 to 9, letters 10 to 35 with both cases
// alike, then three signs. 'C' gives 12. Other characters fall back to 0 and so show as '0'.
int glyph_index(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + c - 'A';
  if (c >= 'a' && c <= 'z') return 10 + c - 'a';
  if (c == '-') return 36;
  if (c == '!') return 37;
  if (c == '?') return 38;
  return 0;
}

// Draws the first frame of each glyph's animation, or the last one when resting is set. The font
// has to be a clip with an animation for each glyph index the string uses.
void text(cairo_t* cr, const OClip* font, const std::string& s, double x, double y, bool resting = false) {
  const OBitmap* zero = frame_of(font, 0);
  if (!zero) return;
  // Must be cut to a whole number just as in text_width(), or centred texts would drift.
  const int step = static_cast<int>(0.83 * zero->Width());
  // Runs from the last letter to the first, so that each letter overlaps the one on its right.
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    // A space draws nothing but still takes a step, because positions come from the index i.
    if (s[i] == ' ') continue;
    const OClip* anim = font->m_Animations[glyph_index(s[i])];
    const int frame = resting ? static_cast<int>(anim->m_Frames.size()) - 1 : 0;
    blit(cr, frame_of(font, glyph_index(s[i]), frame), x + i * step, y);
  }
}

// The start is cut to a whole pixel so that glyph bitmaps are not resampled. With a '0' 30 wide,
// "NOVICE" measures 174 and, centred on 710, starts at 623.
void centred(cairo_t* cr, const OClip* font, const std::string& s, double cx, double y) {
  text(cr, font, s, std::trunc(cx - text_width(font, s) / 2.0), y);
}

void tiled_background(cairo_t* cr, Clips& clips) {
  const OClip* tiles = clips.get("lc");
  if (!tiles || tiles->m_Frames.empty()) return;
  // A constant seed, so the choice of tiles does not depend on the time of the run.
  Random rnd(5);
  const OBitmap* t0 = tiles->m_Frames[0];
  // Only tiles that fit whole within 800 x 600 are laid, then moved 10 to the left. With 100 x 100
  // tiles the last column starts at 690 and ends at 790, which still covers a dialog 780 wide.
  for (int y = 0; y + t0->Height() <= 600; y += t0->Height())
    for (int x = 0; x + t0->Width() <= 800; x += t0->Width())
      blit(cr, tiles->m_Frames[rnd.below(static_cast<int>(tiles->m_Frames.size()))], x - 10, y);
}

// Draws the game screen in one of two variants. With mixed_skins, cubes and side strips take skin
// colour % 5 (colour 6 gets skin 1), the board uses another seed, and the word UNDO replaces the
// clp1 picture.
void main_screen(cairo_t* cr, Clips& clips, bool mixed_skins) {
  blit(cr, frame_of(clips.get("bg"), 0), 0, 0);
  Random rnd(mixed_skins ? 3 : 2);
  const auto skin = [&](int colour) { return mixed_skins ? colour % 5 : 0; };
  // A new game's chessboard of 61 cubes, and one cube on its way in.
  for (int r = 1; r <= 11; ++r)
    for (int c = 1; c <= 11; ++c)
      if ((r + c) % 2 == 0) {
        // A number is drawn for occupied squares only. Column 1 starts at x = 80 and column 11 at
        // 480; the 61 cubes are 6 * 6 on odd rows and 5 * 5 on even ones.
        const int colour = 1 + rnd.below(6);
        blit(cr, clips.cube(skin(colour), colour), 40 + 40 * c, 40 + 40 * r);
      }
  // Column 6, one row above the board's first, which starts at y = 80.
  blit(cr, clips.cube(skin(4), 4), 40 + 40 * 6, 40);
  // In the strip loop below the entries stand for top, bottom, left and right.
  const int side_colour[4] = {4, 1, 3, 6};
  for (int p = 1; p <= 11; ++p) {
    const std::string i = "_";
    // File names count colours from 0, so colour 4 with skin 0 is "gbh3_0". The top strip at
    // column 6, in line with the incoming cube, shows animation 2 instead of 0.
    blit(cr, frame_of(clips.get("gbh" + std::to_string(side_colour[0] - 1) + i + std::to_string(skin(side_colour[0]))), p == 6 ? 2 : 0), 41 + 40 * p, 8);
    blit(cr, frame_of(clips.get("gbh" + std::to_string(side_colour[1] - 1) + i + std::to_string(skin(side_colour[1]))), 0), 41 + 40 * p, 571);
    blit(cr, frame_of(clips.get("gbv" + std::to_string(side_colour[2] - 1) + i + std::to_string(skin(side_colour[2]))), 0), 9, 41 + 40 * p);
    blit(cr, frame_of(clips.get("gbv" + std::to_string(side_colour[3] - 1) + i + std::to_string(skin(side_colour[3]))), 0), 569, 41 + 40 * p);
  }
  // Frame buttons, right to left, the postcard after a 3-pixel gap.
  const char* buttons[] = {"but7", "but10", "but8", "but9", "but12", "but11"};
  // x is the left edge of the last button placed. Each button moves it left by its own width
  // before being drawn, and a missing one takes no room.
  double x = 800;
  for (const char* b : buttons) {
    const OBitmap* f = frame_of(clips.get(b), 0);
    if (!f) continue;
    x -= f->Width();
    blit(cr, f, x, 4);
  }
  if (const OBitmap* f = frame_of(clips.get("but13"), 0)) blit(cr, f, x - f->Width() - 3, 4);

  const OClip* caption = clips.get("alph4");
  const OClip* label = clips.get("alph2");
  const OClip* button = clips.get("alph");
  centred(cr, caption, "UNICOLOR", 710, 50);
  centred(cr, caption, "STRATEGY", 710, 85);
  centred(cr, caption, "NOVICE", 710, 120);
  if (mixed_skins)
    text(cr, button, "UNDO", 620, 185);
  else
    blit(cr, frame_of(clips.get("clp1"), 0), 648, 155);
  text(cr, button, "MENU", 630, 270);
  text(cr, caption, "SCORE", 650, 330);
  text(cr, label, "12450", 605, 360);
  for (int i = 0; i < 2; ++i) {
    const OBitmap* zero = frame_of(label, 0);
    // These digits are placed one by one, a full '0' width plus 1 apart, so they do not overlap as
    // letters within one string do. With a '0' 24 wide the first pair stands at 602 and 627.
    const int pitch = zero ? zero->Width() + 1 : 25;
    text(cr, label, std::string(1, "09"[i]), 602 + i * pitch, 410, true);
    text(cr, label, std::string(1, "12"[i]), 745 + i * pitch, 410, true);
  }
  const int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
  for (int i = 0; i < 4; ++i) blit(cr, clips.cube(skin(side_colour[i]), side_colour[i]), 678 + 40 * dx[i], 459 + 40 * dy[i]);
  text(cr, caption, "YOU HAVE 3 MISSES ONLY!", 70, 45);
  text(cr, label, "MORE GAMES", 590, 547);
  text(cr, label, "TOLVERN", 590, 575);
  const OClip* sparkles = clips.get("gst");
  // A generator of its own, so the sparkles do not depend on how many numbers the board has used.
  Random sp(9);
  for (int i = 0; i < 14; ++i) blit(cr, frame_of(sparkles, 3, sp.below(6)), 300 + sp.below(60), 8 + sp.below(24));
}

// A check box, radio box or bar segment: the shared dialog button 1.
void check_box(cairo_t* cr, Clips& clips, double x, double y, bool checked) {
  // The state is picked by animation, not by frame: 1 is checked, 0 is unchecked.
  blit(cr, frame_of(clips.get("bt1"), checked ? 1 : 0), x, y);
}

// A bar of boxes, each after its spacing, lit up to `level`.
void bar(cairo_t* cr, Clips& clips, int x, int y, int spacing, int count, int level) {
  // The 30 is the room counted for one box. With x = 350 and spacing 3 the boxes start at 353, 386
  // and so on up to 650. The level is an inclusive index: level 6 lights seven boxes, and -1 would
  // light none.
  for (int i = 0; i < count; ++i) check_box(cr, clips, x + (i + 1) * spacing + i * 30, y, i <= level);
}

// Title-font texts centre with the font's width added, as the dialogs do.
void title_centred(cairo_t* cr, const OClip* font, const std::string& s, double y) {
  const OBitmap* zero = frame_of(font, 0);
  // The added '0' width cancels the one inside text_width(), leaving 780 minus the steps, halved.
  // With a '0' 60 wide the step is 49, so the ten characters of "YOUR SCORE" start at (780 - 490)
  // / 2 = 145.
  text(cr, font, s, std::trunc((780 - text_width(font, s) + (zero ? zero->Width() : 0)) / 2.0), y);
}

// Draws the options page with sample settings. The background goes first because it covers the
// whole page; boxes, bars and texts then stand at fixed positions.
void options_dialog(cairo_t* cr, Clips& clips) {
  tiled_background(cr, clips);
  const OClip* label = clips.get("alph2");
  const OClip* caption = clips.get("alph4");
  const OClip* button = clips.get("alph");
  text(cr, clips.get("alph3"), "OPTIONS", 240, 4);
  // Boxes with their labels 50 right and 5 down.
  const struct {
    int x, y;
    bool checked;
    const char* label;
  } boxes[] = {{50, 405, true, "SOUND"},
               {50, 475, true, "MUSIC"},
               {400, 143, true, "ANIMATION"},
               {400, 103, true, "BLOCK EXPLOSION"},
               {400, 63, false, "AUTOSAVE"}};
  for (const auto& b : boxes) {
    check_box(cr, clips, b.x, b.y, b.checked);
    text(cr, label, b.label, b.x + 50, b.y + 5);
  }
  const char* levels[] = {"EASYRIDE", "NOVICE", "EXPERT", "MASTER"};
  const int level_y[] = {50, 83, 116, 152};
  for (int i = 0; i < 4; ++i) {
    // The four levels exclude one another, so just one box, NOVICE, is checked.
    check_box(cr, clips, 90, level_y[i], i == 1);
    text(cr, label, levels[i], 140, level_y[i] + 5);
  }
  bar(cr, clips, 350, 405, 3, 10, 6);
  bar(cr, clips, 350, 475, 3, 10, 4);
  bar(cr, clips, 350, 327, 3, 10, 5);
  // Ten boxes with spacing 3 for the bars above, six with spacing 13 here, starting at 303 and
  // ending with the one at 518. Level 2 lights three of them.
  bar(cr, clips, 290, 252, 13, 6, 2);
  // "High" and "Light" stand 60 left of the bar's end.
  const struct {
    const char* s;
    int x, y;
  } captions[] = {{"VOLUME", 210, 410}, {"LOW", 340, 440},   {"HIGH", 620, 445},       {"VOLUME", 210, 480},
                  {"LOW", 340, 510},    {"HIGH", 620, 515},  {"BACKGROUND", 110, 335}, {"DARK", 340, 370},
                  {"LIGHT", 620, 367},  {"SPEED", 160, 260}, {"LOW", 280, 285},        {"HIGH", 488, 285},
                  {"SKINS", 160, 200}};
  for (const auto& c : captions) text(cr, caption, c.s, c.x, c.y);
  // Shows one cube per colour, 50 pixels apart from x = 300, with the skin changing from cube to
  // cube: colour 1 has skin 2, colour 4 has skin 0.
  for (int c = 1; c <= kColourCount; ++c) blit(cr, clips.cube((c + 1) % 5, c), 50 * (c - 1) + 300, 190);
  text(cr, button, "OK", 130, 555);
  text(cr, button, "CANCEL", 440, 555);
}

void pick_game_dialog(cairo_t* cr, Clips& clips) {
  tiled_background(cr, clips);
  const OClip* label = clips.get("alph2");
  text(cr, clips.get("alph3"), "PICK GAME", 200, 15);
  const char* kinds[] = {"UNICOLOR", "QUADCOLOR", "SMART MIX", "ADVANCED MIX"};
  const char* modes[] = {"STRATEGY", "ARCADE", "SNIPER", "SHOOTOUT"};
  for (int i = 0; i < 4; ++i) {
    const int y = 190 + 60 * i;
    // Each column is a choice of its own with one checked box: the last kind on the left and the
    // first mode on the right. Rows lie at y = 190, 250, 310 and 370.
    check_box(cr, clips, 90, y, i == 3);
    text(cr, label, kinds[i], 130, y + 5);
    check_box(cr, clips, 475, y, i == 0);
    text(cr, label, modes[i], 515, y + 5);
  }
  text(cr, clips.get("alph"), "DEMO", 70, 520);
  text(cr, clips.get("alph"), "PLAY", 550, 520);
}

void top10_dialog(cairo_t* cr, Clips& clips) {
  tiled_background(cr, clips);
  const OClip* caption = clips.get("alph4");
  const OClip* button = clips.get("alph");
  text(cr, clips.get("alph3"), "TOP 10", 260, 17);
  const std::string subtitle = "ADVANCED MIX  SHOOTOUT  EASYRIDE";
  const OBitmap* zero = frame_of(caption, 0);
  // The same centring as in title_centred(), where the '0' width drops out of the sum.
  text(cr, caption, subtitle,
       std::trunc((zero ? zero->Width() : 0) * 0.5 + (780 - text_width(caption, subtitle)) * 0.5), 90);
  const char* names[] = {"MARGARETHE WILLOWBROOK-AY", "TOLVERN", "ANONYMOUS", "PLAYER ONE"};
  // Scores are padded with spaces to eight characters. Since a space takes a full step, their last
  // digits line up on the right.
  const char* scores[] = {"   12450", "    9870", "     640", "     210"};
  // Ten rows in any case, from y = 135 to 468; those after the four samples show NOBODY and 0.
  for (int row = 0; row < 10; ++row) {
    const int y = 135 + 37 * row;
    text(cr, caption, row < 4 ? names[row] : "NOBODY", 40, y);
    text(cr, caption, row < 4 ? scores[row] : "       0", 575, y);
  }
  text(cr, button, "PUBLISH", 10, 545);
  text(cr, button, "PLAY", 350, 545);
  text(cr, button, "CLEAR", 570, 545);
}

// A picture of the help text: the text's canvas is keyed on its
// background, so the key-coloured surround does not show.
void blit_keyed(cairo_t* cr, const OBitmap* f, double x, double y, Rgb key) {
  // Changes only a temporary surface made for this call, so the clip's frame keeps its
  // key-coloured pixels for later use.
  if (!f) return;
  cairo_surface_t* s = bitmap_surface(*f);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int row = 0; row < f->Height(); ++row)
    for (int col = 0; col < f->Width(); ++col) {
      uint32_t px;
      unsigned char* at = data + static_cast<ptrdiff_t>(row) * stride + col * 4;
      // Copies the bytes into a real uint32_t rather than casting the pointer, which avoids
      // aliasing trouble. ARGB32 pixels are native-endian words, so the low 24 bits are the colour
      // on either byte order.
      std::copy_n(at, 4, reinterpret_cast<unsigned char*>(&px));
      // The alpha byte is left out of the comparison. All four bytes are cleared because the
      // format is premultiplied, where a transparent pixel has zero colour as well.
      if ((px & 0xFFFFFF) == key) std::fill_n(at, 4, 0);
    }
  // Cairo has to be told that pixels were written behind its back before it uses the surface
  // again.
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, x + f->m_OffsetX, y + f->m_OffsetY);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// Help-text words at a baseline, in the help screen's face: bold or not.
double words(cairo_t* cr, const char* s, double x, double baseline, Rgb colour, double px, bool bold,
             bool italic = false) {
  // Sets face and size on each call and leaves them set in the context. The result is the advance
  // of the text, not its inked width, so a caller can add it to x to place the next word.
  cairo_select_font_face(cr, "Liberation Sans", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, px);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s, &e);
  set_rgb(cr, colour);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, s);
  return e.x_advance;
}

void help_dialog(cairo_t* cr, Clips& clips) {
  tiled_background(cr, clips);
  text(cr, clips.get("alph3"), "HELP", 300, 20);
  blit(cr, frame_of(clips.get("hlp5"), 0), -2, 70);
  const OBitmap* up = frame_of(clips.get("bt2"), 0);
  const OBitmap* track = frame_of(clips.get("bt5"), 0);
  if (up && track) {
    // Puts the track's right edge at x = 757. The clips bt2 and bt3 are centred on the track above
    // and below it, and bt4 lies on it, 60 pixels from its top.
    const int tx = 740 + 17 - track->Width();
    blit(cr, track, tx, 70 + up->Height());
    blit(cr, up, tx + (track->Width() - up->Width()) / 2, 70);
    blit(cr, frame_of(clips.get("bt3"), 0), tx + (track->Width() - up->Width()) / 2, 70 + up->Height() + track->Height());
    blit(cr, frame_of(clips.get("bt4"), 2), tx, 70 + up->Height() + 60);
  }
  // The help text itself is drawn by the program with a system face; a
  // stand-in shows its colours on the page: 14-point words in the text
  // colour, headings as inverse words whose letters show the page.
  const double left = 13, size = 18.7;
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 37.3);
  cairo_text_extents_t title;
  // Extents depend on the context's current font, so the face and size set before measuring must
  // match those that words() sets for drawing. The centring is within a column 697 wide that
  // starts at 13.
  cairo_text_extents(cr, "VORLIX", &title);
  words(cr, "VORLIX", left + (697 - title.x_advance) / 2, 120, palette::kHelpText, 37.3, true);
  const char* motto = "Push the cubes, match the colours, clear the board.";
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t m;
  cairo_text_extents(cr, motto, &m);
  words(cr, motto, left + (697 - m.x_advance) / 2, 144, palette::kHelpText, size, false, true);
  double x = left;
  for (const char* w : {"THE", "BOARD"}) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, w, &e);
    // The box has to be filled before the word is drawn, or it would cover the letters. It is as
    // wide as the word's advance and reaches from 174 to 196, around the baseline at 190; the next
    // word follows 5 pixels later.
    cairo_rectangle(cr, x, 174, e.x_advance, 22);
    set_rgb(cr, palette::kHelpText);
    cairo_fill(cr);
    x += words(cr, w, x, 190, palette::kHelpPage, size, true) + 5;
  }
  const char* lines[] = {"The board has 13 x 13 squares. The outer ring is the launch lane; the inner 11 x",
                         "11 squares are the play area. A new game starts with 61 cubes set out like a",
                         "chessboard, in these colours:"};
  for (int i = 0; i < 3; ++i) words(cr, lines[i], left, 213 + 23 * i, palette::kHelpText, size, false);
  blit_keyed(cr, frame_of(clips.get("hp1"), 0), left + 25, 263, palette::kHelpPanel);
  blit(cr, frame_of(clips.get("hlp6"), 0), 3, 510);
  blit(cr, frame_of(clips.get("hlp0"), 1), 5, 510);
  blit(cr, frame_of(clips.get("hlp4"), 0), 185, 510);
  const OClip* button = clips.get("alph");
  // Centred on the 780-pixel page, then moved 280 to the right. With a '0' 30 wide the text
  // measures 150 and starts at 315 + 280 = 595.
  text(cr, button, "PLAY!", std::trunc((780 - text_width(button, "PLAY!")) * 0.5 + 280), 550);
}

// A qualifying score: the name field under its caption.
void game_over_dialog(cairo_t* cr, Clips& clips) {
  tiled_background(cr, clips);
  const OClip* title = clips.get("alph3");
  const OClip* caption = clips.get("alph4");
  text(cr, title, "GAME OVER!", 185, 30);
  title_centred(cr, title, "YOUR SCORE", 150);
  title_centred(cr, title, "00012450", 230);
  const OBitmap* field = frame_of(clips.get("bt0"), 0);
  // Without the field picture the sample name and the caption are left out as well.
  if (field) {
    const int fx = (780 - field->Width()) / 2;
    blit(cr, field, fx, 390);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    set_rgb(cr, 0xFFFF00);
    cairo_move_to(cr, fx + 15, 390 + 34);
    cairo_show_text(cr, "Anonymous");
    // The leading space counts in the width but shows nothing, which moves the visible words half
    // a step to the right of centre: 12 pixels for a step of 24.
    centred(cr, caption, " ENTER YOUR NAME", 390, 320);
  }
  text(cr, clips.get("alph"), "CONTINUE", 245, 525);
}

}  // namespace

// Converts a frame of bottom-up, 3-byte blue-green-red rows into a new top-down ARGB32 surface.
// The caller owns the result and must destroy it. An empty size is raised to 1 x 1 so that there
// is still a surface to paint, and a frame without pixels comes back fully transparent, as cairo
// clears new surfaces.
cairo_surface_t* bitmap_surface(const OBitmap& frame) {
  const int w = frame.Width();
  const int h = frame.Height();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  if (!frame.HasPixels()) return s;
  cairo_surface_flush(s);
  unsigned char* out = cairo_image_surface_get_data(s);
  const int out_stride = cairo_image_surface_get_stride(s);
  const uint8_t* bits = frame.Pixels();
  const int stride = frame.Stride();
  const uint8_t* plane = frame.AlphaPlane();
  for (int y = 0; y < h; ++y) {
    // Bottom-up rows; Pixels() is the frame's own first pixel.
    const uint8_t* row = bits + static_cast<ptrdiff_t>(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint32_t b = row[x * 3], g = row[x * 3 + 1], r = row[x * 3 + 2];
      uint32_t a = 255;
      if (plane)
        a = 255 - plane[static_cast<ptrdiff_t>(h - 1 - y) * w + x];
      else if (frame.m_ColourKey >= 0 && static_cast<int>(r << 16 | g << 8 | b) == frame.m_ColourKey)
        a = 0;
      // Cairo expects colours already multiplied by alpha: red 200 at alpha 128 is stored as 100.
      const uint32_t px = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
      std::copy_n(reinterpret_cast<const unsigned char*>(&px), 4, out + static_cast<ptrdiff_t>(y) * out_stride + x * 4);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Draws the scenes in table order and returns them with their titles. The lambdas refer to the
// local clips object, which is fine because they all run before the function returns.
std::vector<Mockup> draw_mockups(const std::string& data_dir) {
  Clips clips(data_dir);
  std::vector<Mockup> out;
  const struct {
    const char* title;
    int width;
    std::function<void(cairo_t*)> draw;
  } scenes[] = {
      {"main screen (skins 0)", 800, [&](cairo_t* cr) { main_screen(cr, clips, false); }},
      {"main screen (mixed skins, UNDO shown)", 800, [&](cairo_t* cr) { main_screen(cr, clips, true); }},
      {"options dialog", 780, [&](cairo_t* cr) { options_dialog(cr, clips); }},
      {"pick-game dialog", 780, [&](cairo_t* cr) { pick_game_dialog(cr, clips); }},
      {"Top-10 dialog", 780, [&](cairo_t* cr) { top10_dialog(cr, clips); }},
      {"help dialog", 780, [&](cairo_t* cr) { help_dialog(cr, clips); }},
      {"game-over dialog", 780, [&](cairo_t* cr) { game_over_dialog(cr, clips); }},
  };
  for (const auto& scene : scenes) {
    // The format has no alpha, so places that a scene leaves unpainted stay black.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, scene.width, 600);
    cairo_t* cr = cairo_create(s);
    scene.draw(cr);
    // The context goes first, which ends drawing and drops its reference. The surface itself is
    // not destroyed here: it leaves with the Mockup.
    cairo_destroy(cr);
    out.push_back({scene.title, s});
  }
  return out;
}

}  // namespace datagen
