#pragma once

// The mark-up text sprite: a text laid out into lines of measured words and
// inline pictures, drawn onto a canvas that is the sprite's only frame. The
// canvas is keyed on its background colour, so only text and pictures show
// on the screen. Lines come from the mark-up parser (markup_parser.cpp) or
// from the one-character-per-word layout; drawing them is text_render.cpp.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/image/bitmap.h"
#include "engine/image/text_style.h"
#include "plat/files.h"

// How a line is laid out and drawn. The tags of the mark-up set all but
// Characters, which only the parse call's own argument selects.
enum class TextAlign : int32_t {
  Left = 0,
  Justify = 1,
  Center = 2,
  LeftClip = 3,  // never wrapped; cut off by the canvas
  Right = 4,
  RightClip = 5,  // never wrapped; flush right while it fits
  Characters = 6,
};

// Where text and pictures of one line sit inside the line's height.
enum class PicturePlacement : int32_t { Up = 0, Down = 1, Center = 2 };

enum class WordKind : uint8_t { Text = 0, Picture = 1 };

// A copy with 'A' to 'Z' made lower case; every other byte, those above 127
// included, stays as it is.
std::string LowerCopy(const std::string& text);

namespace scroll_text {

// Bold 16-point "Arial", dark green on white: what a word and a text sprite
// start with.
TextStyle default_style();

// A width or height kept in 64 bits while it is summed, stored in an int.
int saturate(int64_t value);

}  // namespace scroll_text

// One word of a line, or an inline picture named by its text.
class AScrollWord {
 public:
  AScrollWord();

  WordKind m_Kind = WordKind::Text;
  std::string m_Text;
  TextStyle m_Style;
  TextStyle m_ShadowStyle;
  int m_Width = 0;  // measured at layout: a tab word 5 blanks, a picture its width
  bool m_Shadow = false;
};

// One laid-out line.
class AScrollString {
 public:
  AScrollString() = default;
  virtual ~AScrollString();
  AScrollString(const AScrollString&) = delete;
  AScrollString& operator=(const AScrollString&) = delete;

  void Set(int width, int height, TextAlign align, bool last, PicturePlacement placement, bool placePictures,
           int indent, bool first, int gap);

  std::vector<std::unique_ptr<AScrollWord>> m_Words;  // in drawing order
  // Where the layout's x ended: the picture indent in force and a blank
  // after every word included. Right and centred lines are placed by it.
  int m_Width = 0;
  int m_Height = 0;
  TextAlign m_Align = TextAlign::Justify;
  bool m_LastInParagraph = true;
  bool m_FirstInParagraph = true;
  PicturePlacement m_Placement = PicturePlacement::Up;
  // Set: the placement moves the pictures and the text stays at the top;
  // clear: it moves the text and the pictures stay at the top.
  bool m_PlacePictures = false;
  int m_Indent = 0;  // room beside a picture hanging down from a line above
  int m_Gap = 5;     // added after every word of non-zero width
};

class AScrollText : public OClip {
 public:
  // A null style takes the default. The text, when not empty, is parsed
  // and drawn from line 0.
  AScrollText(const TextStyle* style, int x, int y, int width, int height, const std::string& text, TextAlign align,
              bool shadow, int shadowColour);
  ~AScrollText() override;

  void SetTextStyle(TextStyle style, int shadowColour);
  // The map refers to the picture; the caller keeps it. A name already
  // there keeps its old picture.
  void AddPicture(OBitmap* picture, const std::string& name);
  void DeletePictures();
  void DeleteLines();
  void ClearCanvas();
  void ClearAll();

  // Lays the mark-up out into lines (markup_parser.cpp). Appending keeps the
  // lines made before; either way the caller renders afterwards.
  void ParseMarkup(std::string text, TextAlign align, bool append);
  // One character per word, tags and all, wrapped at the canvas width.
  void LayoutCharacters(std::string text);

  // Draws from a line index (line mode) or a pixel offset from the top of
  // the text (pixel mode) (text_render.cpp).
  void RenderLines(int start, bool pixelMode);
  // How many lines below `start` fit the sprite's height; line spacing is
  // not counted.
  int LinesThatFit(int start) const;
  // Every line's height plus the line spacing, saturated.
  int TotalHeight() const;

  OBitmap* m_Canvas = nullptr;  // the only frame; deleted with the frames
  TextStyle m_Style;            // new words take it; its background is the canvas's
  TextStyle m_ShadowStyle;
  std::map<std::string, OBitmap*> m_Pictures;             // names compare case-sensitively
  std::vector<std::unique_ptr<OBitmap>> m_OwnedPictures;  // loaded by the parser
  // The first picture the parser loaded from each file (keyed by how it was
  // read, as a container or not, and the file's identity, whatever the
  // spelling of its path): a file named again under another name shares
  // its pixels instead of being read and decoded once more.
  using PictureFile = std::pair<bool, plat::FileIdentity>;
  std::map<PictureFile, const OBitmap*> m_PicturesByFile;
  // The same by the path as written, less its "." components and doubled
  // separators: a spelling met before costs no look-up of the file.
  std::map<std::pair<bool, std::string>, const OBitmap*> m_PicturesByPath;
  std::vector<std::unique_ptr<AScrollString>> m_Lines;  // top to bottom
  bool m_Shadow = false;
  int m_ShadowOffsetX = 1;
  int m_ShadowOffsetY = 1;
  int m_LineSpacing = 2;
  // The mark-up given since the last replacing parse, or the text of the
  // last character layout.
  std::string m_MarkupText;
};
