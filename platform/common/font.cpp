// System fonts through fontconfig (which face) and FreeType (which pixels).
//
// The game lays text out with the metrics of the Windows font mapper: a cell
// of the face's Windows ascent and descent, each glyph advancing by its
// design width rounded to whole pixels, no pair kerning. Those numbers are
// computed from the font tables, not taken from the hinter, so the layout
// holds across FreeType versions; only the antialiased ink may differ.

#include "plat/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "plat/codepage.h"

namespace plat {

namespace font_detail {

struct Glyph {
  int advance = 0;
  int left = 0;  // ink's first column, from the pen
  int top = 0;   // ink's first row, above the baseline
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows top-down, `width` bytes each
};

// Bytes of glyph pictures held by every entry alive.
std::atomic<int64_t> g_glyph_bytes{0};

struct Entry {
  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() {
    g_glyph_bytes -= glyph_bytes;
    if (face) FT_Done_Face(face);
  }

  FT_Face face = nullptr;  // null for the synthetic font
  std::string family;
  FontMetrics metrics;
  int underline_offset = 1;  // underline's first row, below the baseline
  int underline_thickness = 1;
  bool embolden = false;  // bold asked, only a lighter face found
  bool oblique = false;   // italic asked, only an upright face found
  std::unordered_map<char32_t, Glyph> glyphs;
  int64_t glyph_bytes = 0;
};

}  // namespace font_detail

using font_detail::Entry;
using font_detail::Glyph;

namespace {

constexpr int kDefaultPpem = 13;  // height 0: 10 points at 96 dots per inch
constexpr int kMaxPpem = 1024;    // keeps glyph bitmaps reasonable
constexpr size_t kMaxCachedRequests = 256;
// Glyphs of large sizes take up to a megabyte each: past this many bytes
// of them the cache starts over, whatever the number of entries.
constexpr int64_t kMaxGlyphBytes = int64_t{64} << 20;
constexpr char kSyntheticFamily[] = "Synthetic";

std::atomic<bool> g_synthetic{false};

int64_t round_div(int64_t num, int64_t den) {
  const bool negative = (num < 0) != (den < 0);
  const int64_t n = num < 0 ? -num : num;
  const int64_t d = den < 0 ? -den : den;
  const int64_t q = (n + d / 2) / d;
  return negative ? -q : q;
}

// Font-unit value at ppem, to whole pixels.
int scale(int64_t units, int ppem, int upem) {
  return upem > 0 ? static_cast<int>(round_div(units * ppem, upem)) : 0;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

using RequestKey = std::tuple<int, int, bool, bool, int, std::string, bool>;

struct Resolved {
  bool found = false;
  std::string file;
  int index = 0;
  bool embolden = false;
  bool oblique = false;
};

// Process-wide state. Made once and never destroyed: fonts held by static
// objects elsewhere may outlive any destruction order we could choose.
struct System {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool fontconfig = false;
  std::map<RequestKey, std::shared_ptr<Entry>> requests;
  std::map<std::tuple<std::string, bool, bool>, Resolved> resolutions;
};

System& sys() {
  static System* s = [] {
    auto* created = new System;
    if (FT_Init_FreeType(&created->library) != 0) created->library = nullptr;
    created->fontconfig = FcInit() == FcTrue;
    return created;
  }();
  return *s;
}

Resolved match_face(const std::string& family, bool bold, bool italic) {
  Resolved out;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return out;
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return out;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    out.found = true;
    out.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // The font mapper simulates what the face lacks.
    out.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    out.oblique = italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return out;
}

const Resolved& resolve(System& s, const std::string& family, bool bold, bool italic) {
  const auto key = std::make_tuple(lower(family), bold, italic);
  auto it = s.resolutions.find(key);
  if (it == s.resolutions.end()) {
    it = s.resolutions.emplace(key, s.fontconfig ? match_face(family, bold, italic) : Resolved{}).first;
  }
  return it->second;
}

int clamp_ppem(int64_t ppem) { return static_cast<int>(std::clamp<int64_t>(ppem, 1, kMaxPpem)); }

int requested_em(int height) {
  if (height < 0) return clamp_ppem(-int64_t{height});
  if (height == 0) return kDefaultPpem;
  return clamp_ppem(height);  // a cell height; faces with tables refine it
}

std::shared_ptr<Entry> make_synthetic(const FontRequest& request, bool bold, bool italic) {
  auto entry = std::make_shared<Entry>();
  // A positive (cell) height is taken as the em height: the test font has
  // no design to relate the two.
  const int e = requested_em(request.height);
  entry->family = kSyntheticFamily;
  entry->metrics = FontMetrics{e, e - 1, e / 4, e - 1 + e / 4, bold, italic, request.underline, true};
  entry->underline_offset = entry->metrics.descent >= 2 ? 1 : 0;
  entry->underline_thickness = 1;
  entry->embolden = bold;
  return entry;
}

// The Windows cell: usWinAscent and usWinDescent, which is what the game's
// layouts were made with; faces without them fall back to hhea.
void cell_units(FT_Face face, int64_t* ascent, int64_t* descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
  } else {
    *ascent = face->ascender;
    *descent = -int64_t{face->descender};
  }
}

bool size_scalable(Entry& e, int height) {
  FT_Face face = e.face;
  const int upem = face->units_per_EM;
  int64_t asc = 0, desc = 0;
  cell_units(face, &asc, &desc);
  int ppem = requested_em(height);
  if (height > 0 && asc + desc > 0) ppem = clamp_ppem(round_div(int64_t{height} * upem, asc + desc));
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
  e.metrics.ppem = ppem;
  e.metrics.ascent = scale(asc, ppem, upem);
  e.metrics.descent = scale(desc, ppem, upem);
  e.underline_offset = scale(-int64_t{face->underline_position}, ppem, upem);
  e.underline_thickness = std::max(1, scale(face->underline_thickness, ppem, upem));
  return true;
}

// Bitmap-only faces: the strike nearest the size asked for.
bool size_fixed(Entry& e, int height) {
  FT_Face face = e.face;
  if (face->num_fixed_sizes <= 0) return false;
  const int want = requested_em(height);
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (std::abs(face->available_sizes[i].height - want) < std::abs(face->available_sizes[best].height - want)) {
      best = i;
    }
  }
  if (FT_Select_Size(face, best) != 0) return false;
  const FT_Size_Metrics& m = face->size->metrics;
  e.metrics.ppem = m.y_ppem;
  e.metrics.ascent = static_cast<int>((m.ascender + 32) >> 6);
  e.metrics.descent = static_cast<int>((-m.descender + 32) >> 6);
  e.underline_offset = 1;
  e.underline_thickness = 1;
  return true;
}

std::shared_ptr<Entry> make_face(System& s, const FontRequest& request, const Resolved& found) {
  auto entry = std::make_shared<Entry>();
  if (!s.library || FT_New_Face(s.library, found.file.c_str(), found.index, &entry->face) != 0) return nullptr;
  const bool sized = FT_IS_SCALABLE(entry->face) ? size_scalable(*entry, request.height)
                                                 : size_fixed(*entry, request.height);
  if (!sized) return nullptr;
  FontMetrics& m = entry->metrics;
  m.height = m.ascent + m.descent;
  entry->embolden = found.embolden;
  entry->oblique = found.oblique;
  m.bold = found.embolden || (entry->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  m.italic = found.oblique || (entry->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  m.underline = request.underline;
  entry->family = entry->face->family_name ? entry->face->family_name : "";
  return entry;
}

std::shared_ptr<Entry> make_entry(System& s, const FontRequest& request, bool synthetic) {
  const bool bold = request.weight >= 600;
  if (!synthetic) {
    const Resolved& found = resolve(s, request.face, bold, request.italic);
    if (found.found) {
      if (auto entry = make_face(s, request, found)) return entry;
    }
  }
  return make_synthetic(request, bold, request.italic);
}

void synthetic_glyph(const Entry& e, char32_t code, Glyph& g) {
  const FontMetrics& m = e.metrics;
  const int base = (m.ppem + 1) / 2;
  g.advance = base + (e.embolden ? 1 : 0);
  if (code == U' ' || code == 0xA0) return;
  g.left = 1;
  g.top = m.ascent - 2;
  g.width = std::max(0, base - 2);
  g.rows = std::max(0, m.ascent - 2);
  g.coverage.assign(static_cast<size_t>(g.width) * g.rows, 255);
}

// Any pixel mode to 8-bit coverage, rows top-down.
void take_bitmap(FT_Library library, const FT_Bitmap& bitmap, Glyph& g) {
  FT_Bitmap gray;
  FT_Bitmap_Init(&gray);
  const FT_Bitmap* src = &bitmap;
  int levels = bitmap.num_grays;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library, &bitmap, &gray, 1) != 0) return;
    src = &gray;
    levels = gray.num_grays;
  }
  g.width = static_cast<int>(src->width);
  g.rows = static_cast<int>(src->rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  const int pitch = src->pitch;
  const uint8_t* row = pitch >= 0 ? src->buffer : src->buffer + static_cast<ptrdiff_t>(g.rows - 1) * -pitch;
  for (int r = 0; r < g.rows; ++r, row += pitch) {
    for (int c = 0; c < g.width; ++c) {
      const int v = row[c];
      g.coverage[static_cast<size_t>(r) * g.width + c] =
          static_cast<uint8_t>(levels > 1 && levels != 256 ? std::min(255, v * 255 / (levels - 1)) : v);
    }
  }
  FT_Bitmap_Done(library, &gray);
}

void face_glyph(const Entry& e, char32_t code, Glyph& g) {
  FT_Face face = e.face;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  FT_Fixed design = 0;
  const bool scalable = FT_IS_SCALABLE(face);
  if (scalable && FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &design) == 0) {
    g.advance = scale(design, e.metrics.ppem, face->units_per_EM);
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0 &&
      FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
    return;
  }
  FT_GlyphSlot slot = face->glyph;
  if (!scalable) g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (e.embolden) g.advance += 1;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (e.oblique) FT_GlyphSlot_Oblique(slot);
    if (e.embolden) FT_GlyphSlot_Embolden(slot);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  take_bitmap(slot->library, slot->bitmap, g);
}

// A tab or a carriage return inside a text (a CR LF file's line ends, a
// tab written into a word) takes a blank's room and draws nothing, in every
// face; a face would draw its missing-glyph box for them.
bool blank_control(char32_t code) { return code == U'\t' || code == U'\r'; }

const Glyph& glyph(Entry& e, char32_t code) {
  auto it = e.glyphs.find(code);
  if (it != e.glyphs.end()) return it->second;
  Glyph g;
  if (blank_control(code)) {
    g.advance = glyph(e, U' ').advance;
  } else if (e.face) {
    face_glyph(e, code, g);
  } else {
    synthetic_glyph(e, code, g);
  }
  const auto bytes = static_cast<int64_t>(g.coverage.size());
  e.glyph_bytes += bytes;
  font_detail::g_glyph_bytes += bytes;
  return e.glyphs.emplace(code, std::move(g)).first->second;
}

std::u32string decode(std::string_view cp1252) {
  const std::string utf8 = cp1252_to_utf8(cp1252);
  std::u32string out;
  out.reserve(cp1252.size());
  for (size_t pos = 0; pos < utf8.size();) out.push_back(next_utf8(utf8, pos));
  return out;
}

// Fonts are handed out const, but their glyph cache fills as text is drawn;
// every use holds the lock.
Entry& entry_of(const Font& font) { return const_cast<Entry&>(font.entry()); }

int advance_sum(Entry& e, const std::u32string& text) {
  int64_t cx = 0;
  for (char32_t c : text) cx += glyph(e, c).advance;
  return static_cast<int>(std::min<int64_t>(cx, INT32_MAX));
}

// The part of [x0, x1) x [y0, y1) inside the section's device area.
struct Span {
  int x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Span clip(const DibMemory& dib, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  auto within = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
  return Span{within(x0, dib.width), within(y0, dib.rows), within(x1, dib.width), within(y1, dib.rows)};
}

void fill_span(DibMemory& dib, const Span& s, uint32_t rgb) {
  if (s.empty()) return;
  for (int g = s.y0; g < s.y1; ++g) {
    uint8_t* p = device_row(dib, g) + 3 * static_cast<ptrdiff_t>(s.x0);
    for (int x = s.x0; x < s.x1; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(rgb);
      p[1] = static_cast<uint8_t>(rgb >> 8);
      p[2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
}

uint8_t mix(int d, int t, int a) { return static_cast<uint8_t>((d * (255 - a) + t * a + 127) / 255); }

void blend_glyph(DibMemory& dib, const Glyph& g, int64_t left, int64_t top, uint32_t rgb) {
  const Span s = clip(dib, left, top, left + g.width, top + g.rows);
  if (s.empty()) return;
  const int blue = rgb & 0xFF, green = (rgb >> 8) & 0xFF, red = (rgb >> 16) & 0xFF;
  for (int row = s.y0; row < s.y1; ++row) {
    const uint8_t* cov = g.coverage.data() + static_cast<size_t>(row - top) * g.width + (s.x0 - left);
    uint8_t* p = device_row(dib, row) + 3 * static_cast<ptrdiff_t>(s.x0);
    for (int x = s.x0; x < s.x1; ++x, p += 3, ++cov) {
      const int a = *cov;
      if (a == 0) continue;
      p[0] = mix(p[0], blue, a);
      p[1] = mix(p[1], green, a);
      p[2] = mix(p[2], red, a);
    }
  }
}

}  // namespace

Font::Font(std::shared_ptr<font_detail::Entry> entry) : entry_(std::move(entry)) {}
Font::~Font() = default;

std::unique_ptr<Font> create_font(const FontRequest& request) {
  System& s = sys();
  const bool synthetic = g_synthetic.load();
  RequestKey key{request.height, request.weight, request.italic, request.underline,
                 request.charset, lower(request.face), synthetic};
  std::lock_guard lock(s.mutex);
  auto it = s.requests.find(key);
  if (it == s.requests.end()) {
    // Fonts made from dropped entries keep them alive; the cache only stops
    // growing without bound, in entries and in glyph bytes.
    if (s.requests.size() >= kMaxCachedRequests || font_detail::g_glyph_bytes > kMaxGlyphBytes) {
      s.requests.clear();
    }
    it = s.requests.emplace(std::move(key), make_entry(s, request, synthetic)).first;
  }
  return std::make_unique<Font>(it->second);
}

FontMetrics font_metrics(const Font& font) { return font.entry().metrics; }

std::string resolved_family(const Font& font) { return font.entry().family; }

bool text_extent(const Font& font, std::string_view cp1252, int* cx, int* cy) {
  if (!cx || !cy) return false;
  const std::u32string text = decode(cp1252);
  std::lock_guard lock(sys().mutex);
  Entry& e = entry_of(font);
  *cx = advance_sum(e, text);
  *cy = e.metrics.height;
  return true;
}

void text_out(const Font& font, DibMemory& dib, int x, int y_device, std::string_view cp1252,
              uint32_t text_rgb, uint32_t back_rgb) {
  if (!dib.bits || cp1252.empty()) return;
  const std::u32string text = decode(cp1252);
  std::lock_guard lock(sys().mutex);
  Entry& e = entry_of(font);
  const FontMetrics& m = e.metrics;
  const int64_t cx = advance_sum(e, text);
  fill_span(dib, clip(dib, x, y_device, x + cx, int64_t{y_device} + m.height), back_rgb & 0xFFFFFF);
  const int64_t baseline = int64_t{y_device} + m.ascent;
  int64_t pen = x;
  for (char32_t c : text) {
    const Glyph& g = glyph(e, c);
    if (!g.coverage.empty()) blend_glyph(dib, g, pen + g.left, baseline - g.top, text_rgb);
    pen += g.advance;
  }
  if (m.underline) {
    const int64_t top = baseline + e.underline_offset;
    fill_span(dib, clip(dib, x, top, x + cx, top + e.underline_thickness), text_rgb & 0xFFFFFF);
  }
}

int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t q = round_div(int64_t{a} * b, c);
  if (q < INT32_MIN || q > INT32_MAX) return -1;
  return static_cast<int>(q);
}

namespace detail {
void set_synthetic_font(bool on) { g_synthetic.store(on); }
bool synthetic_font() { return g_synthetic.load(); }
}  // namespace detail

}  // namespace plat

// fontconfig loses a few bytes while it parses the system's configuration, in
// every program that uses it. Sanitizer builds would report that in each test
// that draws text; this object is linked into exactly those programs.
#if defined(__SANITIZE_ADDRESS__)
#define VORLIX_FONT_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIX_FONT_LSAN 1
#endif
#endif
#ifdef VORLIX_FONT_LSAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
