/*
 * Keeps a second list of the clips and controls a game adds, beside the engine's own, so that a
 * finished game can be swept off the screen without touching the rest. The add and remove
 * overrides keep these lists in step with the engine, and the sweep works from them. Input and
 * clip events pass through one test, IsPlaying, which decides whether the game gets them.
 */
#include "game/host/game_host.h"

#include <algorithm>

#include "engine/cliptext/clip_string.h"
#include "engine/screen/clip_control.h"
#include "game/running/game_wnd.h"

namespace {

template <typename T>
void unlist(std::vector<T*>& list, const void* item) {
  // Compares addresses only, so the item itself is never read. An item that is not listed leaves
  // the list as it was.
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

AGameHost::AGameHost(OWindow* window, int x, int y, int width, int height) : OEngine(window, x, y, width, height) {}

AGameHost::~AGameHost() {
  // Virtual calls made from here on reach this class's overrides and no longer a derived screen's,
  // so clips the game takes off while it is deleted are still unlisted.
  DeleteGame();
  delete m_GameOverText;
  m_GameOverText = nullptr;
}

// --- the game's clips -------------------------------------------------------------

void AGameHost::RemoveAllClips(bool del) {
  // The lists are emptied first, so that they hold no pointer to a clip the engine may delete.
  m_GameClips.clear();
  m_GameControls.clear();
  OEngine::RemoveAllClips(del);
}

void AGameHost::RemoveClip(OClip* clip, bool del) {
  // An entry left behind for a deleted clip would later be written to by RemoveGameClips.
  unlist(m_GameClips, clip);
  OEngine::RemoveClip(clip, del);
}

void AGameHost::RemoveControl(OClipControl* control, bool del) {
  unlist(m_GameControls, control);
  OEngine::RemoveControl(control, del);
}

void AGameHost::PurgeDeadClips(bool /*del*/) {}

// Listed only when the screen took it: a clip without a picture is
// refused, and its owner deletes it without asking the screen.
void AGameHost::AddClip(OClip* clip) {
  OEngine::AddClip(clip);
  if (clip && clip->m_Screen == this) m_GameClips.push_back(clip);
}

void AGameHost::AddControl(OClipControl* control) {
  OEngine::AddControl(control);
  if (control && control->m_Screen == this) m_GameControls.push_back(control);
}

void AGameHost::RemoveGameClips() {
  if (!m_GameClips.empty()) {
    for (OClip* clip : m_GameClips) clip->m_Life = OClip::kDead;
    // The base version is named because this class's own PurgeDeadClips does nothing and would
    // leave the marked clips in place.
    OEngine::PurgeDeadClips(true);
    m_GameClips.clear();
  }
  if (!m_GameControls.empty()) {
    std::vector<OClipControl*> controls;
    // The swap empties the member before the loop starts, so a removal that comes back through
    // RemoveControl cannot disturb the list being walked.
    controls.swap(m_GameControls);
    for (OClipControl* control : controls) OEngine::RemoveControl(control, true);
  }
}

void AGameHost::DeleteGame() {
  // Without a game the sweep is skipped too, so a second call, such as the destructor's after an
  // explicit one, does nothing.
  if (!m_Game) return;
  delete m_Game;
  m_Game = nullptr;
  RemoveGameClips();
}

// --- forwarding -------------------------------------------------------------------

bool AGameHost::IsPlaying() const { return m_Game && m_State == MainScreenState::Playing; }

OClipControl* AGameHost::OnMouseMove(int x, int y) {
  return IsPlaying() ? m_Game->OnMouseMove(x, y) : OEngine::OnMouseMove(x, y);
}

int AGameHost::OnRButtonDown(int x, int y) { return IsPlaying() ? m_Game->OnRButtonDown(x, y) : 0; }

int AGameHost::OnRButtonUp(int x, int y) { return IsPlaying() ? m_Game->OnRButtonUp(x, y) : 0; }

OClipControl* AGameHost::OnLButtonDown(int x, int y) {
  return IsPlaying() ? m_Game->OnLButtonDown(x, y) : OEngine::OnLButtonDown(x, y);
}

OClipControl* AGameHost::OnLButtonUp(int x, int y) {
  return IsPlaying() ? m_Game->OnLButtonUp(x, y) : OEngine::OnLButtonUp(x, y);
}

int AGameHost::OnKeyDown(int key, int shift) {
  // The game's answer is dropped; the engine sees the key in either case and its result is
  // returned.
  if (IsPlaying()) m_Game->OnKeyDown(key, shift);
  return OEngine::OnKeyDown(key, shift);
}

int AGameHost::OnKeyUp(int key, int shift) {
  if (IsPlaying()) m_Game->OnKeyUp(key, shift);
  return 0;
}

void AGameHost::OnButtonClick(OClipControl* control) {
  if (IsPlaying()) m_Game->OnButtonClick(control);
}

void AGameHost::OnChar(int ch, int shift) {
  if (IsPlaying()) m_Game->OnChar(ch, shift);
  OEngine::OnChar(ch, shift);
}

void AGameHost::OnChildClosed(OEngine* child, int result) {
  if (m_Game) m_Game->OnChildClosed(child, result);
}

void AGameHost::OnClipExpired(OClip* clip) {
  if (IsPlaying()) m_Game->OnClipExpired(clip);
}

void AGameHost::OnClipWaypoint(OClip* clip, const PointSpeed& reached) {
  if (IsPlaying()) m_Game->OnClipWaypoint(clip, reached);
}

void AGameHost::OnClipPathDone(OClip* clip, const PointSpeed& last) {
  if (IsPlaying()) m_Game->OnClipPathDone(clip, last);
}

void AGameHost::Close(int result) {
  if (m_Game) m_Game->OnScreenClose(result);
  OEngine::Close(result);
}
