#include "app/framed_wnd.h"

#include <algorithm>

#include "engine/audio/players.h"
#include "engine/cliptext/clip_string.h"
#include "engine/image/bitmap.h"
#include "engine/screen/clip_control.h"
#include "plat/window.h"

namespace {

// What the covered screen did not draw shows up loudly.
constexpr int kSnapshotFill = 0xFF0000;

void play_click() { SoundPlayer.Play(SoundId::Click, false); }

}  // namespace

AFramedWnd::AFramedWnd(OWindow* window, int x, int y, int width, int height, AClipString* title, AClipString* ok,
                       AClipString* cancel)
    : OEngine(window, x, y, width, height), m_OkString(ok), m_CancelString(cancel), m_TitleString(title) {
  m_DrawMode = EngineDrawMode::Dirty;
}

AFramedWnd::~AFramedWnd() { DeleteAllStrings(); }

bool AFramedWnd::Prepare() {
  m_BackgroundColour = kBackgroundColour;
  if (m_OkString) AddString(m_OkString);
  if (m_CancelString) AddString(m_CancelString);
  if (m_TitleString) SetTitle(m_TitleString);
  return true;
}

void AFramedWnd::SetTitle(AClipString* s) {
  m_TitleString = s;
  if (s) AddString(s);
}

void AFramedWnd::AddString(AClipString* s) { m_Strings.push_back(s); }

void AFramedWnd::OnStringClicked(AClipString* s) {
  if (m_State != FramedState::Open) return;
  if (s == m_OkString) {
    OnOk();
  } else if (s == m_CancelString) {
    OnCancel();
  }
}

// A string that is gone must not be mistaken for one built later at the
// same address.
void AFramedWnd::Forget(const AClipString* s) {
  if (m_OkString == s) m_OkString = nullptr;
  if (m_CancelString == s) m_CancelString = nullptr;
  if (m_TitleString == s) m_TitleString = nullptr;
  if (m_PressedString == s) m_PressedString = nullptr;
}

void AFramedWnd::RemoveString(AClipString* s) {
  const auto it = std::find(m_Strings.begin(), m_Strings.end(), s);
  if (it == m_Strings.end()) return;
  m_Strings.erase(it);
  Forget(s);
  delete s;
}

void AFramedWnd::DeleteAllStrings() {
  std::vector<AClipString*> strings;
  strings.swap(m_Strings);
  for (AClipString* s : strings) {
    Forget(s);
    delete s;
  }
}

// --- opening and closing ----------------------------------------------------------

void AFramedWnd::TakeSnapshot(const OEngine* covered) {
  // Opened again without having closed (asked for while it was current):
  // one picture at a time.
  if (m_Snapshot) {
    RemoveClip(m_Snapshot, true);
    m_Snapshot = nullptr;
  }
  // Two rows taller than the dialog, as the covered picture always was.
  auto* picture = new OBitmap;
  picture->Create(m_Width, m_Height + 2, kSnapshotFill);
  if (covered != nullptr && covered->m_BackBuffer != nullptr) {
    picture->Blit(covered->m_BackBuffer, covered->m_X - m_X, covered->m_Y - m_Y);
  }
  m_Snapshot = new OClip;
  m_Snapshot->AddFrame(picture);
  m_Snapshot->m_X = 0;
  m_Snapshot->m_Y = 0;
  m_Snapshot->m_Z = kSnapshotDepth;
  AddClip(m_Snapshot);
}

void AFramedWnd::Activate(OEngine** slot) {
  m_State = FramedState::Open;
  TakeSnapshot(slot != nullptr ? *slot : nullptr);
  ShowAllClips();
  BuildContents();
  SortByZ();
  OEngine::Activate(slot);
}

void AFramedWnd::Close(int result) {
  m_State = FramedState::Closing;
  m_Result = result;
  HideClips();
  for (AClipString* s : m_Strings) s->FlyOut();
}

void AFramedWnd::FinishClose(int result) {
  DeleteAllStrings();
  m_State = FramedState::Finishing;
  if (m_Snapshot) {
    RemoveClip(m_Snapshot, true);
    m_Snapshot = nullptr;
  }
  OnClosed();
  OEngine::Close(result);
}

void AFramedWnd::Leave() {
  for (AClipString* s : m_Strings) s->FlyOut();
  HideClips();
  m_State = FramedState::Leaving;
}

void AFramedWnd::Rebuild() {
  ShowAllClips();
  DeleteAllStrings();
  BuildContents();
  m_State = FramedState::Open;
  SortByZ();
}

void AFramedWnd::OnChildClosed(OEngine* /*child*/, int /*result*/) { Rebuild(); }

void AFramedWnd::ShowAllClips() {
  for (OClipControl* control : m_Controls) ShowClip(control, true);
  for (OClip* clip : m_Clips) ShowClip(clip, true);
}

void AFramedWnd::HideClips() {
  for (OClip* clip : m_Clips) ShowClip(clip, false);
  for (OClipControl* control : m_Controls) ShowClip(control, false);
  // The letters of the strings were among the clips.
  for (AClipString* s : m_Strings) {
    if (s->m_Visible) s->SetVisible(true);
  }
  if (m_Snapshot) ShowClip(m_Snapshot, true);
}

bool AFramedWnd::AllStringsGone() const {
  return std::all_of(m_Strings.begin(), m_Strings.end(), [](const AClipString* s) { return s->IsGone(); });
}

// --- ticking -----------------------------------------------------------------------

void AFramedWnd::Tick(int elapsed) {
  if (m_PressedString) {
    // While a press fades nothing else moves, and the dialog stays where
    // it is; the press runs on the real time.
    if (!m_PressedString->m_Visible) {
      AClipString* clicked = m_PressedString;
      m_PressedString = nullptr;
      OnStringClicked(clicked);
    }
    if (m_PressedString) m_PressedString->Tick(elapsed);
    OEngine::Tick(elapsed);
    return;
  }
  switch (m_State) {
    case FramedState::Closing:
      if (AllStringsGone()) m_State = FramedState::Finishing;
      break;
    case FramedState::Leaving:
      if (AllStringsGone()) m_State = FramedState::Left;
      break;
    case FramedState::Finishing:
      FinishClose(m_Result);
      break;
    case FramedState::Left:
      // The requested screen is about to open over this one: nothing moves
      // or redraws any more.
      DeleteAllStrings();
      return;
    default:
      break;
  }
  for (size_t i = 0; i < m_Strings.size(); ++i) m_Strings[i]->Tick(elapsed);
  // One step of motion per tick, however late the tick comes.
  OEngine::Tick(kFixedTick);
}

// --- input ---------------------------------------------------------------------------

OClipControl* AFramedWnd::OnLButtonDown(int x, int y) {
  if (m_State != FramedState::Open || m_PressedString) return nullptr;
  return OEngine::OnLButtonDown(x, y);
}

OClipControl* AFramedWnd::OnLButtonUp(int x, int y) {
  if (m_State != FramedState::Open || m_PressedString) return nullptr;
  OClipControl* clicked = OEngine::OnLButtonUp(x, y);
  if (clicked) play_click();
  // By index: the click above may have changed the strings.
  for (size_t i = 0; i < m_Strings.size(); ++i) {
    AClipString* s = m_Strings[i];
    if (!s->HitTest(x, y)) continue;
    play_click();
    s->Press();
    m_PressedString = s;
    break;
  }
  return clicked;
}

int AFramedWnd::OnKeyDown(int key, int shift) {
  if (m_State != FramedState::Open || m_PressedString) return 0;
  if (key == plat::vk::Return) {
    OnOk();
  } else if (key == plat::vk::Escape) {
    OnCancel();
  } else {
    OEngine::OnKeyDown(key, shift);
  }
  return 0;
}

void AFramedWnd::OnButtonClick(OClipControl* /*control*/) {}
