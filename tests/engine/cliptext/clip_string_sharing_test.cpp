// Letters borrow their font's glyphs: a letter makes its own copy of a
// glyph only once it shows it, so a text costs a glyph or two a letter
// however many glyphs the font has, and draws what a full copy draws.

#include <string>

#include "engine/cliptext/clip_string.h"
#include "tests/engine/cliptext/cliptext_test_util.h"

namespace cliptext_test {
namespace {

using ClipTextSharing = ClipTextTest;

int own_animations(const OClip& letter, const OClip& font) {
  int own = 0;
  for (size_t i = 0; i < letter.m_Animations.size(); ++i) own += letter.m_Animations[i] != font.m_Animations[i];
  return own;
}

TEST_F(ClipTextSharing, ALetterCopiesOnlyTheGlyphsItShows) {
  const int clips_before = OClip::LiveCount();
  AClipString text(font.get(), screen.get(), 10, 10, "ABBA", 0, false, sparkle.get());
  ASSERT_EQ(text.m_Letters.size(), 4u);
  for (const OClip* letter : text.m_Letters) {
    EXPECT_EQ(letter->m_Animations.size(), static_cast<size_t>(kGlyphs));
    // The first animation, which a copy shows before its glyph is chosen,
    // and the glyph.
    EXPECT_EQ(own_animations(*letter, *font), 2);
  }
  // A full copy would make 40 sprites a letter.
  EXPECT_EQ(OClip::LiveCount() - clips_before, 4 * 3);
  text.Clear();
  EXPECT_EQ(OClip::LiveCount(), clips_before);
  EXPECT_EQ(font->m_Animations.size(), static_cast<size_t>(kGlyphs)) << "the font keeps its glyphs";
}

// A glyph first shown after a fade and a colour key were given to the
// letter carries them as a copied one would, and the font's own frames
// are never touched.
TEST_F(ClipTextSharing, AGlyphShownLaterLooksAsInAFullCopy) {
  AClipString text(font.get(), screen.get(), 10, 10, "A", 0, false, sparkle.get());
  OClip* letter = text.m_Letters[0];
  OClip copy;
  copy.CopyFrom(font.get());
  copy.SetFrame(0, ClipGlyph::FromChar('A'));
  for (OClip* clip : {letter, &copy}) {
    clip->SetTransparency(120);
    clip->SetColourKey(0x123456);
    clip->SetFrame(1, ClipGlyph::FromChar('Q'));
  }
  const OBitmap* shown = letter->CurrentFrame();
  const OBitmap* expected = copy.CurrentFrame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_Transparency, expected->m_Transparency);
  EXPECT_EQ(shown->m_ColourKey, expected->m_ColourKey);
  EXPECT_EQ(shown->Pixels(), expected->Pixels()) << "the same pixels, shared";
  EXPECT_EQ(letter->m_FrameIndex, copy.m_FrameIndex);
  for (const OClip* glyph : font->m_Animations) {
    for (const OBitmap* frame : glyph->m_Frames) {
      EXPECT_EQ(frame->m_Transparency, 0);
      EXPECT_EQ(frame->m_ColourKey, -1);
    }
  }
}

}  // namespace
}  // namespace cliptext_test
