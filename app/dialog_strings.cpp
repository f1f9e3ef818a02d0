/*
 * Builds dialog texts through one helper that fixes depth, fly-in and sparkles, leaving each role
 * to set its flags and hand the string to the dialog, which deletes it later.
 */
#include "app/dialog_strings.h"

#include "app/framed_wnd.h"
#include "engine/cliptext/clip_fonts.h"
#include "engine/cliptext/clip_string.h"

namespace dialog_strings {

namespace {

AClipString* make(OClip* font, AFramedWnd& dialog, int x, int y, std::string_view text) {
  return new AClipString(font, &dialog, x, y, text, kDepth, true, SparkleClip);
}

}  // namespace

AClipString* add_title(AFramedWnd& dialog, int x, int y, std::string_view text) {
  AClipString* title = make(TitleFontClip, dialog, x, y, text);
  title->m_HoverWobble = false;
  // SetTitle also puts the string in the owned list; a further AddString would list it twice and
  // delete it twice.
  dialog.SetTitle(title);
  return title;
}

AClipString* add_button(AFramedWnd& dialog, int x, int y, std::string_view text) {
  AClipString* button = make(ButtonFontClip, dialog, x, y, text);
  button->m_Clickable = true;
  dialog.AddString(button);
  return button;
}

AClipString* add_text(AFramedWnd& dialog, OClip* font, int x, int y, std::string_view text) {
  AClipString* s = make(font, dialog, x, y, text);
  s->m_HoverWobble = false;
  dialog.AddString(s);
  return s;
}

}  // namespace dialog_strings
