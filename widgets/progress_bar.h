#pragma once

// A row of check-box segments of which segments 0 to the level are lit: the
// options dialogs' sliders. Not a control itself: the owner screen hands it
// every released control, and it tells whether that was one of its
// segments.

#include <vector>

#include "engine/clip/clip.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_check_box.h"
#include "engine/screen/clip_control.h"
#include "engine/screen/engine.h"

class AProgressBar {
 public:
  // Segment i starts at x + (i + 1) x spacing + the widths of the segments
  // before it. No segment is lit until SetLevel.
  AProgressBar(OEngine* owner, int count, int x, int y, int z, int spacing, const OClip* segment);
  virtual ~AProgressBar();
  AProgressBar(const AProgressBar&) = delete;
  AProgressBar& operator=(const AProgressBar&) = delete;

  // True when the control is one of the segments: the level becomes its
  // index, whatever the box's own toggle did.
  virtual bool OnClick(OClipControl* control);

  // 0 to the segment count; the count lights every segment, as count - 1
  // does. Any other level changes nothing.
  void SetLevel(int level);

  OEngine* m_Owner = nullptr;
  std::vector<OClipCheckBox*> m_Segments;  // left to right; controls of the owner
  int m_Level = 0;
  int m_X = 0;
  int m_Y = 0;
  int m_RowWidth = 0;       // each segment's width plus the spacing, so far
  int m_SegmentHeight = 0;  // the segment clip's height
  int m_Z = 0;
};
