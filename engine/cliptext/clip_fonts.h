#pragma once

// The program-wide clips and the switch that clip-drawn text draws with.
// The window loads and owns the clips ("clp/alph.clp" and its siblings for
// the fonts, "clp/gst.clp" for the sparkles); they are null until then.

#include <cstdint>

class OClip;

// By role: clickable texts, labels beside boxes, titles and scores,
// captions; and the sparkles of pressed texts.
extern OClip* ButtonFontClip;
extern OClip* LabelFontClip;
extern OClip* TitleFontClip;
extern OClip* CaptionFontClip;
extern OClip* SparkleClip;

// The "Animation" setting: texts fly in and out and throw sparkles only
// while it is on.
extern uint8_t AnimationOn;
