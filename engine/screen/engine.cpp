#include "engine/screen/engine.h"

#include <algorithm>

#include "engine/clip/clip_motion.h"
#include "engine/screen/clip_control.h"
#include "engine/window/window.h"
#include "plat/window.h"

OEngine* CurrentScreen = nullptr;

namespace {

// Used when a screen has no window to ask.
constexpr int kDefaultTickInterval = 30;
// The clipboard text handed to the controls, and the buffer it is read into.
constexpr int kMaxPasteLength = 32767;

bool is_empty_clip(const OClip* clip) {
  return clip == nullptr || (clip->m_FrameCount == 0 && clip->m_AnimCount == 0);
}

bool is_paste_key(int key, int shift) {
  if (key == 'V' && (shift & plat::kCtrlBit)) return true;
  return (key == plat::vk::Insert || key == plat::vk::Numpad0) && (shift & plat::kShiftBit);
}

}  // namespace

OEngine::OEngine(OWindow* window, int x, int y, int width, int height) : m_Window(window) {
  Init();
  SetBounds(x, y, width, height);
}

OEngine::~OEngine() {
  FreeBackBuffer();
  OEngine::RemoveAllClips(true);
}

void OEngine::Init() {
  m_DirtyRects.clear();
  m_Clips.clear();
  m_Controls.clear();
  m_DrawMode = EngineDrawMode::Full;
  m_BackgroundColour = 0;
  m_Width = m_Height = m_X = m_Y = 0;
  m_Present = 1;
  m_LeftButton = 0;
  m_Parent = nullptr;
  m_SkipDraw = 0;
  m_Slot = nullptr;
}

bool OEngine::SetBounds(int x, int y, int width, int height) {
  m_X = x;
  m_Y = y;
  m_Width = width;
  m_Height = height;
  if (m_BackBuffer) MakeBackBuffer();
  return true;
}

void OEngine::MakeBackBuffer() {
  FreeBackBuffer();
  m_BackBuffer = new OBitmap(m_Width, m_Height);
}

void OEngine::FreeBackBuffer() {
  delete m_BackBuffer;
  m_BackBuffer = nullptr;
}

void OEngine::SortByZ() {
  std::stable_sort(m_Clips.begin(), m_Clips.end(), [](const OClip* a, const OClip* b) { return a->m_Z > b->m_Z; });
}

void OEngine::ShowClip(OClip* clip, bool visible) {
  if (clip) clip->m_Visible = visible ? 1 : 0;
}

double OEngine::Sign(double value) { return clip_motion::sign(value); }

// --- lists ------------------------------------------------------------------

void OEngine::AddClip(OClip* clip) {
  if (is_empty_clip(clip)) return;
  // Where the clip was drawn before belongs to another screen, or to none.
  clip->m_Redraw.m_Drawn = 0;
  clip->m_Redraw.m_LastWidth = clip->m_Redraw.m_LastHeight = 0;
  clip->m_Screen = this;
  m_Clips.push_back(clip);
}

void OEngine::AddClipOrDelete(OClip* clip) {
  OEngine::AddClip(clip);
  if (clip != nullptr && clip->m_Screen != this) delete clip;
}

void OEngine::AddControl(OClipControl* control) {
  if (is_empty_clip(control)) return;
  control->m_Screen = this;
  m_Clips.push_back(control);
  m_Controls.push_back(control);
}

void OEngine::RemoveClip(OClip* clip, bool del) {
  const auto it = std::find(m_Clips.begin(), m_Clips.end(), clip);
  if (it == m_Clips.end()) return;
  InvalidateClip(clip);
  m_Clips.erase(it);
  Release(clip, del);
}

// A clip taken off the draw list stays in the control list unless it is
// deleted: a deleted control must not be offered input.
void OEngine::Release(OClip* clip, bool del) {
  if (clip->m_Screen == this) clip->m_Screen = nullptr;
  if (!del) return;
  const auto control = std::find(m_Controls.begin(), m_Controls.end(), clip);
  if (control != m_Controls.end()) m_Controls.erase(control);
  delete clip;
}

void OEngine::RemoveControl(OClipControl* control, bool del) {
  // Looked up first: the control may be deleted below.
  const auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
  if (it != m_Controls.end()) m_Controls.erase(it);
  RemoveClip(control, del);
}

void OEngine::RemoveAllClips(bool del) {
  m_Controls.clear();
  std::vector<OClip*> clips;
  clips.swap(m_Clips);
  for (OClip* clip : clips) {
    if (clip->m_Screen == this) clip->m_Screen = nullptr;
    if (del) delete clip;
  }
}

void OEngine::PurgeDeadClips(bool del) {
  std::vector<OClip*> dead;
  std::vector<OClip*> alive;
  alive.reserve(m_Clips.size());
  for (OClip* clip : m_Clips) {
    if (clip->m_Life != OClip::kDead) {
      alive.push_back(clip);
      continue;
    }
    clip->m_Life = -1;
    InvalidateClip(clip);
    dead.push_back(clip);
  }
  m_Clips.swap(alive);
  for (OClip* clip : dead) Release(clip, del);
}

// --- tick -------------------------------------------------------------------

void OEngine::Tick(int elapsed) {
  const int interval = m_Window ? m_Window->GetTickInterval() : kDefaultTickInterval;
  const double factor = clip_motion::tick_factor(elapsed, interval);
  // By index: handlers may remove clips or add new ones, which this pass
  // still reaches.
  for (size_t i = 0; i < m_Clips.size();) TickClipAt(i, factor, elapsed);
  if (m_SkipDraw) {
    m_SkipDraw = 0;
    return;
  }
  if (m_DrawMode == EngineDrawMode::Full) {
    RedrawAll();
  } else if (m_DrawMode == EngineDrawMode::Dirty) {
    RedrawDirty();
  }
}

// Moves and ticks the clip at `index`, then sets `index` to the next clip to
// visit. A handler that takes the clip off the list ends its turn; the clip
// that moved into its place is visited next.
void OEngine::TickClipAt(size_t& index, double factor, int elapsed) {
  OClip* clip = m_Clips[index];
  auto still_listed = [&] {
    if (index < m_Clips.size() && m_Clips[index] == clip) return true;
    const auto it = std::find(m_Clips.begin(), m_Clips.end(), clip);
    if (it == m_Clips.end()) return false;
    index = static_cast<size_t>(it - m_Clips.begin());
    return true;
  };
  const clip_motion::Motion motion = clip_motion::move_clip(*clip, factor);
  if (motion.result == clip_motion::MotionResult::Reached) {
    clip->OnWaypoint(motion.waypoint);
    if (!still_listed()) return;
    OnClipWaypoint(clip, motion.waypoint);
  } else if (motion.result == clip_motion::MotionResult::PathDone) {
    clip->OnPathDone(motion.waypoint);
    if (!still_listed()) return;
    OnClipPathDone(clip, motion.waypoint);
    if (!still_listed()) return;
    clip->m_VX = clip->m_VY = 0;
  }
  if (!still_listed()) return;
  clip->Tick(elapsed);
  if (!still_listed()) return;
  if (clip->m_Life != OClip::kDead) {
    ++index;
    return;
  }
  OnClipExpired(clip);
  if (!still_listed()) return;
  clip->OnExpire();
  if (!still_listed()) return;
  RemoveClip(clip, true);
}

// --- input ------------------------------------------------------------------

OClipControl* OEngine::OnMouseMove(int x, int y) { return MouseMoveExcept(x, y, {}); }

OClipControl* OEngine::MouseMoveExcept(int x, int y, std::span<OClipControl* const> skipped) {
  OClipControl* answered = nullptr;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    OClipControl* control = m_Controls[i];
    if (!control->m_Visible || std::find(skipped.begin(), skipped.end(), control) != skipped.end()) continue;
    if (control->OnMouseMove(x - m_X, y - m_Y, m_LeftButton != 0)) answered = control;
  }
  return answered;
}

OClipControl* OEngine::OnLButtonDown(int x, int y) {
  m_LeftButton = 1;
  OClipControl* answered = nullptr;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    OClipControl* control = m_Controls[i];
    if (control->m_Visible && control->OnLButtonDown(x - m_X, y - m_Y)) answered = control;
  }
  return answered;
}

// A release over a control whose press started on it is a click; the click
// ends the pass, since its handler may change the screen.
OClipControl* OEngine::OnLButtonUp(int x, int y) {
  m_LeftButton = 0;
  OClipControl* answered = nullptr;
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    OClipControl* control = m_Controls[i];
    if (control->m_Visible && control->OnLButtonUp(x - m_X, y - m_Y)) {
      answered = control;
      if (control->m_Pressed) {
        OnButtonClick(control);
        return control;
      }
    }
    control->m_Pressed = 0;
  }
  return answered;
}

int OEngine::OnKeyDown(int key, int shift) {
  if (key == plat::vk::Tab) {
    FocusNextControl();
  } else if (is_paste_key(key, shift)) {
    PasteClipboard();
  } else {
    for (size_t i = 0; i < m_Controls.size(); ++i) {
      if (m_Controls[i]->m_Focused) m_Controls[i]->OnKeyDown(key, shift);
    }
  }
  return 0;
}

void OEngine::OnChar(int ch, int shift) {
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    if (m_Controls[i]->m_Focused) m_Controls[i]->OnChar(static_cast<uint8_t>(ch), shift);
  }
}

// The scan goes on after the control that got the focus; a focus handed
// round from the last control to the first is not handed on again.
void OEngine::FocusNextControl() {
  const size_t n = m_Controls.size();
  size_t steps = 0;
  for (size_t i = 0; i < n && steps <= n; ++i, ++steps) {
    if (!m_Controls[i]->m_Focused) continue;
    m_Controls[i]->SetFocus(false);
    const size_t next = (i + 1) % n;
    m_Controls[next]->SetFocus(true);
    i = next;
  }
}

void OEngine::PasteClipboard() {
  std::vector<char> buffer(kMaxPasteLength + 1, '\0');
  if (m_Window) m_Window->GetClipboardText(buffer.data(), kMaxPasteLength);
  for (size_t i = 0; i < m_Controls.size(); ++i) {
    OClipControl* control = m_Controls[i];
    if (!control->m_Focused) continue;
    for (const char* c = buffer.data(); *c != '\0'; ++c) control->OnChar(static_cast<uint8_t>(*c), 0);
  }
}

// --- stacking ---------------------------------------------------------------

void OEngine::MouseMoveAtCursor() {
  int x = 0, y = 0;
  if (m_Window) m_Window->GetMousePosition(x, y);
  OnMouseMove(x, y);
}

void OEngine::Activate(OEngine** slot) {
  MakeBackBuffer();
  if (!slot) return;
  m_Slot = slot;
  // Activating the current screen again keeps the screen it covers.
  if (*slot != this) m_Parent = *slot;
  *slot = this;
  if (m_Parent) m_Parent->m_SkipDraw = 1;
  SortByZ();
  RedrawAll();
  MouseMoveAtCursor();
}

void OEngine::Close(int result) {
  FreeBackBuffer();
  OEngine* parent = m_Parent;
  OEngine** slot = m_Slot;
  if (!parent || !slot) return;
  // Unstacked before the screen beneath hears of it, so that its handler
  // may open this screen again.
  m_Parent = nullptr;
  m_Slot = nullptr;
  m_SkipDraw = 1;  // a Tick of this screen still running draws nothing
  *slot = parent;
  parent->RedrawAll();
  parent->MouseMoveAtCursor();
  parent->OnChildClosed(this, result);
}
