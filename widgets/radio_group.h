#pragma once

// Check boxes of which exactly one is checked once a box was selected: the
// pick-game and options dialogs' choices. Not a control itself: the owner
// screen hands it every released control.

#include <span>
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

class ARadioGroup {
 public:
  // One box per source clip, copied; the sources stay the caller's.
  // Stacked, box i stands below y by the heights of boxes 0 to i and i
  // spacings; otherwise each box takes its source's place and depth. A box
  // given a width answers clicks over the label beside it too; widths may
  // be empty, or shorter than the sources.
  ARadioGroup(OEngine* owner, std::vector<OClip*> sources, int x, int y, int z, int spacing,
              std::span<const int> widths, bool stacked);
  virtual ~ARadioGroup();
  ARadioGroup(const ARadioGroup&) = delete;
  ARadioGroup& operator=(const ARadioGroup&) = delete;

  // True when the control is one of the boxes, which becomes the selected
  // one (clicking the checked box leaves it checked).
  virtual bool OnClick(OClipControl* control);

  // 0 to the box count - 1; any other index changes nothing.
  void Select(int index);

  OEngine* m_Owner = nullptr;
  int m_Selected = 0;
  int m_X = 0;
  int m_Y = 0;
  int m_Z = 0;
  std::vector<OClipCheckBox*> m_Boxes;  // in the order of the sources; controls of the owner
};
