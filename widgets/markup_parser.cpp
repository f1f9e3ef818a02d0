// The mark-up parser: paragraphs are split at newlines, words at blanks;
// tags change the style state, every other word is measured once and fitted
// onto lines. Words are walked by position, so a word sent on to the next
// line is only read again, and a long paragraph costs linear time.
//
// Where the layout could not end (a word or picture that fits no line, a
// canvas narrower than anything), it is made to: a fresh line always takes
// its first word; a word that does not fit a line that holds no word yet
// stays there alone, cut off at the edge; a picture from the canvas width
// less 5 up to the canvas width that comes first on a line without indent
// starts no indent. A line that took no word, only tags, is not stored.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/config/parse_long.h"
#include "widgets/markup_pictures.h"
#include "widgets/markup_prepass.h"
#include "widgets/scroll_text.h"
#include "widgets/text_measure.h"

namespace {

using scroll_text::saturate;
using text_measure::Extent;

constexpr int kPictureIndentGap = 5;  // between a hanging picture and the text beside it
constexpr int kTabBlanks = 5;
constexpr char kMissingPicture[] = "NO_SUCH_PICTURE";

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A prefix tag: the prefix, anything, and the closing '>'.
bool is_prefix_tag(std::string_view word, std::string_view prefix) {
  return word.size() > prefix.size() && starts_with(word, prefix) && word.back() == '>';
}

bool is_clip_alignment(TextAlign align) { return align == TextAlign::LeftClip || align == TextAlign::RightClip; }

struct PictureTag {
  std::string_view prefix;
  PicturePlacement placement;
};
constexpr PictureTag kPictureTags[] = {
    {"<pic_up_", PicturePlacement::Up},
    {"<pic_down_", PicturePlacement::Down},
    {"<pic_center_", PicturePlacement::Center},
};

struct AlignmentTag {
  std::string_view tag;
  TextAlign align;
};
constexpr AlignmentTag kAlignmentTags[] = {
    {"<left>", TextAlign::Left},          {"<justify>", TextAlign::Justify}, {"<center>", TextAlign::Center},
    {"<left_clip>", TextAlign::LeftClip}, {"<right>", TextAlign::Right},     {"<right_clip>", TextAlign::RightClip},
};

struct FlagTag {
  std::string_view tag;
  int32_t flag;
  bool on;
};
constexpr FlagTag kFlagTags[] = {
    {"<b>", TextStyle::Bold, true},     {"</b>", TextStyle::Bold, false},    {"<i>", TextStyle::Italic, true},
    {"</i>", TextStyle::Italic, false}, {"<u>", TextStyle::Underline, true}, {"</u>", TextStyle::Underline, false},
};

// One parse call's state: the alignment, the starting style, the paragraph
// and the line being filled.
class MarkupLayout {
 public:
  MarkupLayout(AScrollText& text, TextAlign align)
      : t_(text), canvas_(*text.m_Canvas), align_(align), start_(text.m_Style), width_(text.m_Width) {}

  void Run(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      RunParagraph(text.substr(pos, end - pos));
      pos = end + 1;
    }
  }

 private:
  struct Word {
    size_t start = 0;  // where the word starts in the paragraph, to send it on
    std::string_view text;
  };

  void RunParagraph(std::string_view paragraph) {
    para_ = paragraph;
    pos_ = 0;
    line_height_ = 0;
    placement_ = PicturePlacement::Center;
    place_pictures_ = false;
    picture_indent_ = 0;
    first_line_ = true;
    while (pos_ < para_.size()) RunLine();
    if (!t_.m_Lines.empty()) {
      AScrollString& last = *t_.m_Lines.back();
      last.m_LastInParagraph = true;
      last.m_Gap = Blank(t_.m_Style).width;
    }
  }

  void StartLine() {
    line_ = std::make_unique<AScrollString>();
    x_ = picture_indent_;
    indent_here_ = false;
    line_open_ = true;
  }

  // A fresh line takes its first word before the width is looked at.
  void RunLine() {
    StartLine();
    bool ended = false;
    do {
      ended = TakeWord();
    } while (!ended && pos_ < para_.size() && !(x_ >= width_ && !is_clip_alignment(align_)));
    FinishLine();
  }

  Word NextWord() {
    Word word;
    word.start = pos_;
    size_t end = para_.find(' ', pos_);
    if (end == std::string_view::npos) end = para_.size();
    word.text = para_.substr(pos_, end - pos_);
    pos_ = end;
    while (pos_ < para_.size() && para_[pos_] == ' ') ++pos_;
    return word;
  }

  // The word goes back to the paragraph: it is read again on the next line.
  void SendOn(const Word& word) { pos_ = word.start; }

  // True when the word ended the line.
  bool TakeWord() {
    const Word word = NextWord();
    const std::string written(word.text);
    const std::string lower = LowerCopy(written);
    if (ApplyTag(written, lower)) return false;
    auto item = std::make_unique<AScrollWord>();
    item->m_Kind = WordKind::Text;
    for (const PictureTag& tag : kPictureTags) {
      if (lower.find(tag.prefix) == std::string::npos) continue;
      const std::string name = PictureName(written, tag.prefix.size());
      const auto found = t_.m_Pictures.find(name);
      if (found != t_.m_Pictures.end()) return PlacePicture(word, std::move(item), name, *found->second, tag);
      item->m_Text = kMissingPicture;
      const Extent e = Measure(t_.m_Style, item->m_Text);
      return Fit(word, std::move(item), e.width, e.height, nullptr);
    }
    item->m_Text = written;
    Extent e;
    if (written == "\t") {
      const Extent blank = Blank(t_.m_Style);
      e.width = kTabBlanks * blank.width;
      e.height = blank.height;
    } else {
      e = Measure(t_.m_Style, written);
    }
    return Fit(word, std::move(item), e.width, e.height, nullptr);
  }

  // The word as written, less the prefix and the closing character; empty
  // when the word is no longer than the prefix.
  static std::string PictureName(const std::string& written, size_t prefix) {
    if (written.size() <= prefix) return {};
    return written.substr(prefix, written.size() - prefix - 1);
  }

  bool PlacePicture(const Word& word, std::unique_ptr<AScrollWord> item, const std::string& name,
                    const OBitmap& picture, const PictureTag& tag) {
    const int64_t w = picture.Width();
    int64_t h = picture.Height();
    const int remembered = line_height_;
    if (x_ + w > width_ && w < width_ && !line_->m_Words.empty()) {
      SendOn(word);
      FinishLine();
      return true;
    }
    if (h < line_height_) place_pictures_ = true;
    // First on a line without indent, a picture hangs beside the lines
    // below; but near the canvas's width it stands in its line: an indent
    // would leave no room beside it, nor for itself.
    const bool first_without_indent = x_ == 0;
    const bool stands = first_without_indent && w >= width_ - kPictureIndentGap && w <= width_;
    if (first_without_indent && !stands) {
      picture_indent_ = w < width_ ? w + kPictureIndentGap : 0;
      indent_here_ = true;
      h = line_height_;
      x_ = kPictureIndentGap;
    }
    placement_ = tag.placement;
    item->m_Kind = WordKind::Picture;
    item->m_Text = name;
    if (w >= width_ && !stands) h = remembered;
    return Fit(word, std::move(item), w, h, &picture);
  }

  // Fits one measured word or picture onto the line; true when it ended
  // the line.
  bool Fit(const Word& word, std::unique_ptr<AScrollWord> item, int64_t w, int64_t h, const OBitmap* picture) {
    line_height_ = std::max(line_height_, saturate(h));
    if (is_clip_alignment(align_) || x_ + w <= width_) {
      FillWord(*item, w);
      line_->m_Words.push_back(std::move(item));
      x_ += w + Blank(t_.m_Style).width;
      return false;
    }
    if (w > width_ || line_->m_Words.empty()) {
      StoreAlone(std::move(item), w, picture);
      return true;
    }
    SendOn(word);
    FinishLine();
    return true;
  }

  void FillWord(AScrollWord& item, int64_t w) const {
    item.m_Style = t_.m_Style;
    item.m_ShadowStyle = t_.m_ShadowStyle;
    item.m_Shadow = t_.m_Shadow;
    item.m_Width = saturate(w);
  }

  // A word wider than the canvas, or one that fits no line of its own, on
  // a line of its own after the words before it.
  void StoreAlone(std::unique_ptr<AScrollWord> item, int64_t w, const OBitmap* picture) {
    const int h = line_height_;
    if (!line_->m_Words.empty()) FinishLine();
    FillWord(*item, w);
    auto alone = std::make_unique<AScrollString>();
    alone->m_Words.push_back(std::move(item));
    const int height = picture && picture->Height() > h ? picture->Height() : h;
    alone->Set(saturate(w), height, align_, false, placement_, place_pictures_, LineIndent(), first_line_,
               Blank(start_).width);
    t_.m_Lines.push_back(std::move(alone));
    first_line_ = false;
    line_height_ = Measure(t_.m_Style, "W").height;
    line_open_ = false;
  }

  int LineIndent() const { return indent_here_ ? 0 : saturate(picture_indent_); }

  // A line is stored once, and only when it holds a word: the tags of a
  // wordless line have acted, and the line before keeps its place as the
  // paragraph's last.
  void FinishLine() {
    if (!line_open_) return;
    line_open_ = false;
    if (line_->m_Words.empty()) return;
    if (line_height_ == 0) line_height_ = Measure(start_, "W").height;
    const int64_t blank = Blank(start_).width;
    int64_t gap = blank;
    if (align_ == TextAlign::Justify) {
      const int64_t spaces = std::max<int64_t>(static_cast<int64_t>(line_->m_Words.size()) - 1, 1);
      gap = (width_ - x_) / spaces + blank;
    }
    line_->Set(saturate(x_), line_height_, align_, false, placement_, place_pictures_, LineIndent(), first_line_,
               saturate(gap));
    t_.m_Lines.push_back(std::move(line_));
    first_line_ = false;
    line_height_ = Measure(t_.m_Style, "W").height;
  }

  bool ApplyTag(const std::string& written, const std::string& lower) {
    TextStyle& style = t_.m_Style;
    TextStyle& shadow = t_.m_ShadowStyle;
    for (const FlagTag& tag : kFlagTags) {
      if (lower != tag.tag) continue;
      SetFlag(style, tag.flag, tag.on);
      SetFlag(shadow, tag.flag, tag.on);
      return true;
    }
    for (const AlignmentTag& tag : kAlignmentTags) {
      if (lower != tag.tag) continue;
      align_ = tag.align;
      return true;
    }
    if (lower == "<normal>") {
      style.m_Flags = shadow.m_Flags = 0;
    } else if (lower == "<sh>" || lower == "</sh>") {
      t_.m_Shadow = lower == "<sh>";
    } else if (is_prefix_tag(lower, "<font_size_")) {
      const std::string digits = written.substr(11, written.size() - 12);
      const int32_t points = config::parse_long(digits);
      if (points != 0) style.m_PointSize = shadow.m_PointSize = points;
    } else if (lower == "</font_size>") {
      style.m_PointSize = shadow.m_PointSize = start_.m_PointSize;
    } else if (lower == "<inverse>") {
      std::swap(style.m_TextColour, style.m_BackColour);
      t_.m_Shadow = false;
    } else if (is_prefix_tag(written, "<add_jpeg_")) {
      LoadPicture(written, markup::PictureSource::Jpeg);
    } else if (is_prefix_tag(lower, "<add_clip_")) {
      LoadPicture(written, markup::PictureSource::Clip);
    } else {
      return false;
    }
    return true;
  }

  static void SetFlag(TextStyle& style, int32_t flag, bool on) {
    style.m_Flags = on ? (style.m_Flags | flag) : (style.m_Flags & ~flag);
  }

  // "<add_..._NAME_FILE>": loaded once per name, and read once per file:
  // a text that names one picture under a thousand names, or under a
  // thousand spellings of its path, costs one read and one copy of its
  // pixels, not a thousand; a spelling met before, not even a look-up. A
  // path that opens no file it may read shows the red square.
  void LoadPicture(const std::string& written, markup::PictureSource source) {
    const std::string rest = written.substr(10);
    const size_t split = rest.find('_');
    if (split == std::string::npos) return;
    const std::string name = rest.substr(0, split);
    if (t_.m_Pictures.count(name)) return;
    const std::string file = rest.substr(split + 1, rest.size() - split - 2);
    const bool clip = source == markup::PictureSource::Clip;
    const std::pair<bool, std::string> spelling{clip, markup::plain_path(file)};
    std::unique_ptr<OBitmap> picture;
    if (const auto met = t_.m_PicturesByPath.find(spelling); met != t_.m_PicturesByPath.end()) {
      picture = std::make_unique<OBitmap>(met->second);
    } else {
      plat::FileIdentity identity;
      const bool known = markup::picture_identity(file, identity);
      const AScrollText::PictureFile key{clip, identity};
      if (const auto read = t_.m_PicturesByFile.find(key); known && read != t_.m_PicturesByFile.end()) {
        picture = std::make_unique<OBitmap>(read->second);
      } else {
        picture = markup::load_picture(source, file);
        if (known) t_.m_PicturesByFile.emplace(key, picture.get());
      }
      t_.m_PicturesByPath.emplace(spelling, picture.get());
    }
    t_.AddPicture(picture.get(), name);
    t_.m_OwnedPictures.push_back(std::move(picture));
  }

  Extent Measure(const TextStyle& style, const std::string& text) {
    return text_measure::measure(canvas_, style, text);
  }

  // A blank is measured for nearly every word; its style seldom changes.
  Extent Blank(const TextStyle& style) {
    if (!blank_known_ || std::memcmp(&blank_style_, &style, sizeof style) != 0) {
      blank_style_ = style;
      blank_ = text_measure::blank(canvas_, style);
      blank_known_ = true;
    }
    return blank_;
  }

  AScrollText& t_;
  OBitmap& canvas_;
  TextAlign align_;
  const TextStyle start_;
  const int64_t width_;

  std::string_view para_;
  size_t pos_ = 0;
  int line_height_ = 0;
  PicturePlacement placement_ = PicturePlacement::Center;
  bool place_pictures_ = false;
  int64_t picture_indent_ = 0;
  bool first_line_ = true;

  std::unique_ptr<AScrollString> line_;
  int64_t x_ = 0;
  bool indent_here_ = false;
  bool line_open_ = false;

  bool blank_known_ = false;
  TextStyle blank_style_;
  Extent blank_;
};

}  // namespace

void AScrollText::ParseMarkup(std::string text, TextAlign align, bool append) {
  if (!append) {
    DeleteLines();
    m_MarkupText.clear();
  }
  m_MarkupText += text;
  if (text.empty() || text == " ") return;
  text += " \n";
  std::string prepared = markup::prepass(text);
  if (align == TextAlign::Characters) {
    LayoutCharacters(std::move(prepared));
    return;
  }
  const TextStyle start = m_Style;
  MarkupLayout layout(*this, align);
  layout.Run(prepared);
  m_Style = start;
}
