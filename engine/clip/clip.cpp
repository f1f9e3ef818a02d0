/*
 * Plays sprite animations as a tree of clips: a clip holds either frames of its own or a list of
 * child animations, and adding one kind empties it of the other. Tick passes time from a group to
 * its current animation, where the frame's action decides what follows once the duration is over.
 * SetFrame moves the index, puts the bitmap into layer 0 of the clip and its parent, and notifies
 * both. A group may borrow animations from another clip; OwnAnimation swaps a borrowed one for a
 * private copy before it is changed. Layers point at frames without owning them.
 */
#include "engine/clip/clip.h"

#include <algorithm>
#include <cstdint>
#include <memory>

std::atomic<int> OClip::s_Live{0};

OClip::OClip(DibSection* section) {
  ++s_Live;
  Reset();
  SetSharedSection(section);
}

OClip::OClip(const OClip* source, int extra) {
  ++s_Live;
  Reset();
  CopyFrom(source, extra);
}

OClip::~OClip() {
  --s_Live;
  Clear();
  SetSharedSection(nullptr);
}

// The new section gains its user before the old one is released, and setting the same section
// again changes no count.
void OClip::SetSharedSection(DibSection* section) {
  if (section == m_Section) return;
  if (section) section->AddUser();
  DibSection::Release(m_Section);
  m_Section = section;
}

// Frees nothing: frames and animations are left to Clear, which therefore runs first wherever a
// filled clip is emptied. The tag, the waypoints and the section are not touched.
void OClip::Reset() {
  m_Width = m_Height = 0;
  m_X = m_Y = m_Z = 0;
  m_VX = m_VY = m_VZ = 0;
  m_Transparency = -1;
  m_FrameIndex = m_FrameCount = m_AnimIndex = m_AnimCount = 0;
  m_Visible = 1;
  m_Stopped = 0;
  m_Moving = 1;
  m_SubPixel = 0;
  m_ForceRedraw = 0;
  m_Life = kLivesForever;
  m_HasBounds = 0;
  m_BoundsLeft = m_BoundsRight = m_BoundsTop = m_BoundsBottom = -1;
  m_FrameChangeCallback = nullptr;
  m_FrameDuration = kDefaultFrameDuration;
  m_Redraw = ClipRedrawRecord{};
  m_FrameTimer = 0;
  // The parent stays: a clip emptied in place is still in its group's list,
  // and its frame changes must keep reaching the group.
  m_Layers.assign(1, nullptr);
}

void OClip::Clear() {
  // Taken from the back, so the index tested still matches its flag in m_Borrowed. Borrowed
  // animations belong to another clip and are just forgotten.
  while (!m_Animations.empty()) {
    if (!IsBorrowed(m_Animations.size() - 1)) delete m_Animations.back();
    m_Animations.pop_back();
  }
  m_Borrowed.clear();
  m_SharedTransparency.reset();
  m_SharedColourKey.reset();
  while (!m_Frames.empty()) {
    delete m_Frames.back();
    m_Frames.pop_back();
  }
  // The layers would otherwise point at deleted bitmaps. No layer 0 is left until Reset or
  // ShowInLayer0 makes one.
  m_Layers.clear();
}

OClip* OClip::AddAnimation() {
  if (HasFrames()) {
    Clear();
    Reset();
  }
  // Held here until the list has the pointer, so a push_back that throws does not leak the child.
  auto child = std::make_unique<OClip>(m_Section);
  child->m_Parent = this;
  m_Animations.push_back(child.get());
  OClip* added = child.release();  // the list owns it now
  // An empty m_Borrowed means that nothing is borrowed; once in use, it must keep one flag for
  // each animation.
  if (!m_Borrowed.empty()) m_Borrowed.push_back(0);
  m_AnimCount = static_cast<int>(m_Animations.size());
  return added;
}

void OClip::AddFrame(OBitmap* bitmap) {
  if (HasAnimations()) {
    Clear();
    Reset();
  }
  if (!bitmap) return;
  // The largest width and the largest height count separately: frames of 32x16 and 20x40 make a
  // clip of 32x40.
  m_Width = std::max(m_Width, bitmap->Width());
  m_Height = std::max(m_Height, bitmap->Height());
  // The clip owns the frame from here, even when the list cannot grow.
  try {
    m_Frames.push_back(bitmap);
  } catch (...) {
    delete bitmap;
    throw;
  }
  m_FrameCount = static_cast<int>(m_Frames.size());
  ShowInLayer0(m_Frames[0]);
  if (!m_Parent) return;
  // The group grows to cover its children and shows the first frame of the child that was added to
  // last.
  m_Parent->m_Width = std::max(m_Parent->m_Width, m_Width);
  m_Parent->m_Height = std::max(m_Parent->m_Height, m_Height);
  m_Parent->ShowInLayer0(m_Layers[0]);
}

void OClip::SetFrameAction(int action, int p1, int p2, int frame, int animation) {
  if (HasFrames()) {
    const int last = static_cast<int>(m_Frames.size()) - 1;
    // Out of range means the last frame here, but the first animation below: with 4 frames, -1 and
    // 9 both choose frame 3.
    OBitmap* target = m_Frames[(frame < 0 || frame > last) ? last : frame];
    target->m_FrameAction = action;
    target->m_ActionParam1 = p1;
    target->m_ActionParam2 = p2;
  } else if (HasAnimations()) {
    const int count = static_cast<int>(m_Animations.size());
    // The action is stored in the bitmap, so a borrowed animation is cloned first; otherwise the
    // clip that owns it would change too.
    OwnAnimation(static_cast<size_t>((animation < 0 || animation >= count) ? 0 : animation))
        ->SetFrameAction(action, p1, p2, frame, animation);
  }
}

void OClip::NotifyFrameChanged() {
  OnFrameChanged();
  if (m_FrameChangeCallback) m_FrameChangeCallback(this);
}

void OClip::SetFrame(int frame, int animation) {
  if (HasFrames()) {
    SetLeafFrame(frame);
  } else if (HasAnimations()) {
    SetGroupFrame(frame, animation);
  }
}

void OClip::ShowInLayer0(OBitmap* bitmap) {
  if (m_Layers.empty()) m_Layers.push_back(nullptr);
  m_Layers[0] = bitmap;
}

void OClip::SetLeafFrame(int frame) {
  m_FrameTimer = 0;
  if (frame < 0 || frame >= static_cast<int>(m_Frames.size())) frame = 0;
  m_FrameIndex = frame;
  // This notice comes after the index has changed but before layer 0 has. The parent's comes once
  // both layers show the new frame.
  NotifyFrameChanged();
  ShowInLayer0(m_Frames[frame]);
  if (!m_Parent) return;
  m_Parent->ShowInLayer0(m_Frames[frame]);
  m_Parent->NotifyFrameChanged();
}

// The animation's own SetFrame already shows the frame here and notifies
// this clip once; the second notice tells that the group's indices changed.
void OClip::SetGroupFrame(int frame, int animation) {
  m_AnimCount = static_cast<int>(m_Animations.size());
  // -1 keeps the current animation. With 3 animations, both 3 and -2 select animation 0.
  if (animation != -1) m_AnimIndex = (animation < 0 || animation >= m_AnimCount) ? 0 : animation;
  // A stale index (the list was replaced) falls back like a bad argument.
  if (m_AnimIndex < 0 || m_AnimIndex >= m_AnimCount) m_AnimIndex = 0;
  OClip* current = OwnAnimation(static_cast<size_t>(m_AnimIndex));
  // Set before SetFrame, which notifies this clip when the animation holds frames: the hook then
  // sees the new animation and frame count, but still the old m_FrameIndex.
  m_FrameCount = current->m_FrameCount;
  current->SetFrame(frame, -1);
  m_FrameIndex = current->m_FrameIndex;
  NotifyFrameChanged();
}

// Borrowed animations are skipped, as their bitmaps belong to another clip. The key is kept
// instead, and OwnAnimation applies it when it clones one.
void OClip::SetColourKey(int key) {
  for (OBitmap* frame : m_Frames) frame->SetColourKey(key);
  for (size_t i = 0; i < m_Animations.size(); ++i) {
    if (!IsBorrowed(i)) m_Animations[i]->SetColourKey(key);
  }
  if (!m_Borrowed.empty()) m_SharedColourKey = key;
}

void OClip::SetTransparency(int mode) {
  m_Transparency = mode;
  for (OBitmap* frame : m_Frames) frame->m_Transparency = mode;
  for (size_t i = 0; i < m_Animations.size(); ++i) {
    if (!IsBorrowed(i)) m_Animations[i]->SetTransparency(mode);
  }
  if (!m_Borrowed.empty()) m_SharedTransparency = mode;
}

// Returns an animation that may be changed, cloning it first if it is borrowed. The index must lie
// within the list. Borrowed entries are plain pointers, so their owner has to stay alive while
// they are in use.
OClip* OClip::OwnAnimation(size_t animation) {
  if (!IsBorrowed(animation)) return m_Animations[animation];
  auto* clone = new OClip(m_Animations[animation], 0);
  clone->m_Parent = this;
  // Settings made on the group while this entry was borrowed; if none was made, the clone keeps
  // what it copied.
  if (m_SharedTransparency) clone->SetTransparency(*m_SharedTransparency);
  if (m_SharedColourKey) clone->SetColourKey(*m_SharedColourKey);
  m_Animations[animation] = clone;
  // From here on Clear deletes this entry.
  m_Borrowed[animation] = 0;
  return clone;
}

void OClip::AddWaypoint(double x, double y, double z, double speed, bool clear_first) {
  if (clear_first) m_Waypoints.clear();
  m_Waypoints.push_back(PointSpeed{x, y, z, speed});
}

// A deep copy: bitmaps and child clips are new objects, while position, life, bounds and playback
// start from the defaults. The source must not be a descendant of this clip, since Clear would
// delete it before it is read.
void OClip::CopyFrom(const OClip* source, int extra) {
  if (!source || source == this) return;
  if (source->HasFrames() && source->HasAnimations()) return;
  Clear();
  Reset();
  m_Tag = source->m_Tag;
  m_Width = source->m_Width;
  m_Height = source->m_Height;
  for (const OBitmap* frame : source->m_Frames) {
    auto* copy = new OBitmap(frame);
    copy->m_FrameAction = frame->m_FrameAction;
    copy->m_ActionParam1 = frame->m_ActionParam1;
    copy->m_ActionParam2 = frame->m_ActionParam2;
    m_Frames.push_back(copy);
  }
  m_FrameCount = static_cast<int>(m_Frames.size());
  if (HasFrames()) ShowInLayer0(m_Frames[0]);
  for (const OClip* animation : source->m_Animations) {
    auto* clone = new OClip(animation, extra);
    clone->m_Parent = this;
    m_Animations.push_back(clone);
  }
  m_AnimCount = static_cast<int>(m_Animations.size());
  if (!HasFrames() && HasAnimations()) {
    const OClip* first = m_Animations[0];
    m_FrameCount = first->m_FrameCount;
    if (first->HasFrames()) ShowInLayer0(first->m_Frames[0]);
  }
}

// Copies the list's pointers and marks them borrowed, so bitmaps are duplicated when an animation
// is first needed: of 8 animations, one is cloned here and 7 wait. A source without animations is
// copied in full.
void OClip::CopySharingAnimations(const OClip* source) {
  if (!source || source == this) return;
  if (source->HasFrames() && source->HasAnimations()) return;
  if (!source->HasAnimations()) {
    CopyFrom(source);
    return;
  }
  Clear();
  Reset();
  m_Tag = source->m_Tag;
  m_Width = source->m_Width;
  m_Height = source->m_Height;
  m_Animations = source->m_Animations;
  m_Borrowed.assign(m_Animations.size(), 1);
  m_AnimCount = static_cast<int>(m_Animations.size());
  // A copy shows the first frame of its first animation.
  const OClip* first = OwnAnimation(0);
  m_FrameCount = first->m_FrameCount;
  if (first->HasFrames()) ShowInLayer0(first->m_Frames[0]);
}

// The whole clip has to lie inside, edges included: with a right bound of 100 and a width of 20, x
// = 80 is inside and x = 81 is not.
bool OClip::InsideBounds() const {
  return m_BoundsLeft <= m_X && m_BoundsTop <= m_Y && m_X + m_Width <= m_BoundsRight &&
         m_Y + m_Height <= m_BoundsBottom;
}

void OClip::Tick(int elapsed) {
  // Only a positive life counts down, and it stops at 0 without calling a hook here. A negative
  // elapsed time counts as 0.
  if (m_Life > 0) m_Life = std::max(m_Life - std::max(elapsed, 0), 0);
  if (!HasFrames()) {
    if (HasAnimations()) {
      const int count = static_cast<int>(m_Animations.size());
      // Time reaches the current animation alone, and the others stand still. A tick changes the
      // animation, so a borrowed one is cloned first.
      OwnAnimation(static_cast<size_t>((m_AnimIndex < 0 || m_AnimIndex >= count) ? 0 : m_AnimIndex))->Tick(elapsed);
    }
    return;
  }
  if (m_HasBounds && !InsideBounds()) {
    m_Life = kDead;
    OnExpire();
    if (!HasFrames()) return;  // the hook may have emptied the clip
  }
  // Summed in 64 bits: a long frame duration must not let the timer wrap.
  const int64_t timer = int64_t{m_FrameTimer} + std::max(elapsed, 0);
  if (timer < m_FrameDuration) {
    m_FrameTimer = static_cast<int>(timer);
    return;
  }
  // The parent's flag holds for all its animations. It is read before the action and written back
  // after it, so a stop made in one animation still applies when the group switches to another.
  if (m_Parent) m_Stopped = m_Parent->m_Stopped;
  const int count = static_cast<int>(m_Frames.size());
  RunFrameAction(*m_Frames[(m_FrameIndex < 0 || m_FrameIndex >= count) ? 0 : m_FrameIndex]);
  if (m_Parent) m_Parent->m_Stopped = m_Stopped;
  // Time beyond the duration is dropped: with a duration of 100 and the timer at 90, 250 more run
  // one action, not three. Members are used after the hooks, so a hook must not delete this clip.
  m_FrameTimer = 0;
}

void OClip::AdvanceFrame() {
  if (m_Stopped || m_Frames.size() < 2) return;
  SetFrame(m_FrameIndex + 1, -1);  // past the last frame SetFrame starts again at 0
}

void OClip::RunFrameAction(const OBitmap& frame) {
  const int p1 = frame.m_ActionParam1, p2 = frame.m_ActionParam2;
  // Expire and Event act on the group when there is one: its life ends and its hooks run, not the
  // animation's.
  OClip* owner = m_Parent ? m_Parent : this;
  switch (frame.m_FrameAction) {
    case ClipFrameAction::Advance:
      AdvanceFrame();
      break;
    case ClipFrameAction::Stop:
      m_Stopped = 1;
      break;
    case ClipFrameAction::Expire:
      owner->m_Life = kDead;
      owner->OnExpire();
      break;
    case ClipFrameAction::Jump:
      if (m_Stopped) break;
      // With -1 the clip jumps within its own frames; another value also selects an animation of
      // the parent.
      if (!m_Parent || p2 == -1) {
        SetFrame(p1, -1);
      } else {
        m_Parent->SetFrame(p1, p2);
      }
      break;
    case ClipFrameAction::JumpAndStop:
      // Its own-clip marker differs from Jump's: 1000, not -1.
      if (!m_Parent || p2 == 1000) {
        SetFrame(p1, -1);
      } else {
        m_Parent->SetFrame(p1, p2);
      }
      // Set after the jump, and Tick hands it on to the parent. Unlike Jump, this action also
      // moves a clip that is already stopped.
      m_Stopped = 1;
      break;
    case ClipFrameAction::Event:
      // A clip that is stopped or has a single frame stays here, so the event comes again each
      // time the duration has passed.
      owner->OnFrameEvent(p1, p2);
      AdvanceFrame();
      break;
    default:
      break;
  }
}
