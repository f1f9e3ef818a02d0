/*
 * Defines the shared clips, null at start, and the animation switch, on.
 */
#include "engine/cliptext/clip_fonts.h"

OClip* ButtonFontClip = nullptr;
OClip* LabelFontClip = nullptr;
OClip* TitleFontClip = nullptr;
OClip* CaptionFontClip = nullptr;
OClip* SparkleClip = nullptr;

uint8_t AnimationOn = 1;
