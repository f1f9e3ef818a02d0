/*
 * Copies clips into check boxes and keeps a single choice among them: Select clears every box
 * before it checks one, so whatever the clicked box did to itself is overwritten. The constructor
 * does not call Select, though m_Selected starts at 0.
 */
#include "widgets/radio_group.h"

#include <algorithm>

#include "widgets/owner_lists.h"

ARadioGroup::ARadioGroup(OEngine* owner, std::vector<OClip*> sources, int x, int y, int z, int spacing,
                         std::span<const int> widths, bool stacked)
    : m_Owner(owner), m_X(x), m_Y(y), m_Z(z) {
  int heights = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const OClip* source = sources[i];
    auto* box = new OClipCheckBox;
    box->CopyFrom(source);
    heights += box->m_Height;
    if (stacked) {
      box->m_X = x;
      // heights already includes this box: with y 50, spacing 5 and boxes 20 high, box 0 lands at
      // 70 and box 1 at 95.
      box->m_Y = y + heights + static_cast<int>(i) * spacing;
      box->m_Z = z;
    } else if (source) {
      box->m_X = source->m_X;
      box->m_Y = source->m_Y;
      box->m_Z = source->m_Z;
    }
    m_Boxes.push_back(box);
    if (m_Owner) m_Owner->AddControl(box);
    if (i < widths.size()) box->m_Width = widths[i];
  }
  m_Selected = 0;
}

ARadioGroup::~ARadioGroup() {
  for (auto it = m_Boxes.rbegin(); it != m_Boxes.rend(); ++it) owner_lists::remove_and_delete(m_Owner, *it);
}

bool ARadioGroup::OnClick(OClipControl* control) {
  const auto it = std::find(m_Boxes.begin(), m_Boxes.end(), control);
  if (it == m_Boxes.end()) return false;
  Select(static_cast<int>(it - m_Boxes.begin()));
  return true;
}

void ARadioGroup::Select(int index) {
  // Tested before the boxes are cleared, so a bad index leaves the choice as it was.
  if (index < 0 || index >= static_cast<int>(m_Boxes.size())) return;
  for (OClipCheckBox* box : m_Boxes) box->Uncheck();
  m_Boxes[static_cast<size_t>(index)]->Check();
  m_Selected = index;
}
