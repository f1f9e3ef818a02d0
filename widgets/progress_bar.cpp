/*
 * Copies one clip into a row of check boxes and shows a level by checking the boxes from the left
 * up to it. A click is traced to its box's position in m_Segments, which becomes the level through
 * SetLevel.
 */
#include "widgets/progress_bar.h"

#include <algorithm>

#include "widgets/owner_lists.h"

AProgressBar::AProgressBar(OEngine* owner, int count, int x, int y, int z, int spacing, const OClip* segment)
    : m_Owner(owner), m_X(x), m_Y(y), m_SegmentHeight(segment ? segment->m_Height : 0), m_Z(z) {
  for (int i = 0; i < count; ++i) {
    auto* box = new OClipCheckBox;
    box->CopyFrom(segment);
    // m_RowWidth holds the space used so far: with x 100, spacing 4 and width 20, the boxes start
    // at 104, then at 128.
    box->m_X = x + m_RowWidth + spacing;
    box->m_Y = y;
    box->m_Z = z;
    box->Uncheck();
    m_RowWidth += box->m_Width + spacing;
    m_Segments.push_back(box);
    if (m_Owner) m_Owner->AddControl(box);
  }
  m_Level = 0;
}

AProgressBar::~AProgressBar() {
  for (auto it = m_Segments.rbegin(); it != m_Segments.rend(); ++it) owner_lists::remove_and_delete(m_Owner, *it);
}

bool AProgressBar::OnClick(OClipControl* control) {
  const auto it = std::find(m_Segments.begin(), m_Segments.end(), control);
  if (it == m_Segments.end()) return false;
  const int index = static_cast<int>(it - m_Segments.begin());
  SetLevel(index);
  m_Level = index;
  return true;
}

// A full level lights the last segment: there is no segment past it.
void AProgressBar::SetLevel(int level) {
  const int count = static_cast<int>(m_Segments.size());
  if (level < 0 || level > count) return;
  // Of 5 segments, level 5 lights up to index 4 yet m_Level becomes 5; with no segments this is -1
  // and no box is touched.
  const int last_lit = std::min(level, count - 1);
  for (int i = 0; i < count; ++i) {
    if (i <= last_lit) {
      m_Segments[static_cast<size_t>(i)]->Check();
    } else {
      m_Segments[static_cast<size_t>(i)]->Uncheck();
    }
  }
  m_Level = level;
}
