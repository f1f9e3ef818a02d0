/*
 * Reads and sets one mixer line's volume and passes changes of it to a callback. The constructor
 * opens the mixer with a hidden window for its notices, then looks up the line and its volume
 * control; the ids and the range found there serve the later calls. A notice goes from the window
 * procedure through the global VolumeNoticeTarget to OnControlChange, which reads the new value
 * and calls back. Three flags tell how far the setup came: m_Open for the device, m_LineFound for
 * the line, m_Available for a usable volume control.
 */
#include "engine/audio/volume_out.h"

#include <algorithm>
#include <vector>

OVolumeOut* VolumeNoticeTarget = nullptr;

namespace {

constexpr const char* kNoticeClass = "Wave Output Volume Msg Wnd Class";
constexpr const char* kNoticeTitle = "Wave Output Volume Msg Wnd";
constexpr uint32_t kStyleDisabled = 0x08000000;

plat::LineKind line_kind(MixerLine line) {
  switch (line) {
    case MixerLine::WaveOut: return plat::LineKind::WaveOut;
    case MixerLine::Synthesizer: return plat::LineKind::Synthesizer;
    case MixerLine::Speakers: return plat::LineKind::Speakers;
  }
  return plat::LineKind::Speakers;
}

}  // namespace

OVolumeOut::OVolumeOut(MixerLine line) : m_Line(line) {
  // Must be set before the search, which refuses to run without it. When either step fails the
  // object can still be called: the volume reads -1 and settings do nothing.
  m_Open = OpenMixer();
  if (!m_Open) return;
  VolumeNoticeTarget = this;
  if (!FindVolumeControl()) {
    CloseMixer();
    VolumeNoticeTarget = nullptr;
  }
}

OVolumeOut::~OVolumeOut() {
  if (m_Open) CloseMixer();
  VolumeNoticeTarget = nullptr;
}

bool OVolumeOut::IsAvailable() { return m_Available; }
void OVolumeOut::SwitchOn() { SetLineState(true); }
void OVolumeOut::SwitchOff() { SetLineState(false); }
unsigned OVolumeOut::GetSteps() { return m_Available ? m_Steps : static_cast<unsigned>(-1); }
unsigned OVolumeOut::GetMinimum() { return m_Available ? m_Minimum : static_cast<unsigned>(-1); }
unsigned OVolumeOut::GetMaximum() { return m_Available ? m_Maximum : static_cast<unsigned>(-1); }

int OVolumeOut::GetVolume() {
  if (!m_Available) return -1;
  // One slot for each channel and at least one, so values[0] exists even when the line reports no
  // channels.
  std::vector<uint32_t> values(static_cast<size_t>(std::max(m_Channels, 1)));
  if (!m_Mixer->get(m_ControlId, values)) return -1;
  return static_cast<int>(values[0]);
}

void OVolumeOut::SetVolume(unsigned volume) {
  // A start volume that could not be read, -1, arrives here as 4294967295 and is dropped when the
  // maximum is, say, 65535.
  if (!m_Available || volume < m_Minimum || volume > m_Maximum) return;
  const std::vector<uint32_t> values(static_cast<size_t>(std::max(m_Channels, 1)), volume);
  m_Mixer->set(m_ControlId, values);
}

void OVolumeOut::SetChangeCallback(VolumeChangeCallback callback, unsigned user_value) {
  m_Callback = callback;
  m_UserValue = user_value;
}

void OVolumeOut::OnControlChange(unsigned control_id) {
  if (control_id != m_ControlId) return;
  const int volume = GetVolume();
  if (volume != -1 && m_Callback != nullptr) m_Callback(volume, m_UserValue);
}

bool OVolumeOut::OpenMixer() {
  if (plat::MixerDevice::device_count() == 0) return false;
  const auto mixer_id = plat::MixerDevice::default_wave_out_id();
  if (!mixer_id) return false;
  m_MixerId = *mixer_id;
  plat::WindowDesc desc;
  desc.title = kNoticeTitle;
  desc.class_name = kNoticeClass;
  desc.style = plat::kStylePopup | kStyleDisabled;
  // The window has to exist first, since the mixer is opened with it as the receiver of notices.
  m_NoticeWindow = plat::create_message_window(desc, VolumeMsgWndProc);
  if (!m_NoticeWindow) return false;
  m_Mixer = plat::MixerDevice::open(m_MixerId, m_NoticeWindow.get());
  if (!m_Mixer) {
    // Undone here because m_Open stays false after a failure, and the destructor then skips
    // CloseMixer.
    m_NoticeWindow->destroy();
    m_NoticeWindow.reset();
    return false;
  }
  return true;
}

void OVolumeOut::CloseMixer() {
  // The mixer closes before the window that it sends notices to.
  m_Mixer.reset();
  if (m_NoticeWindow) {
    m_NoticeWindow->destroy();
    m_NoticeWindow.reset();
  }
  m_LineFound = false;
  m_Open = false;
  // Nothing is left to ask: the volume reads -1 and settings are ignored.
  m_Available = false;
}

bool OVolumeOut::FindVolumeControl() {
  if (!m_Open) return false;
  const auto line = m_Mixer->line(line_kind(m_Line));
  if (!line) return false;
  const auto control = m_Mixer->volume_control(line->line_id);
  // A line whose volume control is absent or disabled still counts as found: the volume cannot be
  // read or set, but SetLineState can still switch the line.
  m_Available = control && !control->disabled;
  m_Channels = line->channels;
  m_LineId = line->line_id;
  m_ControlId = control ? control->control_id : 0;
  m_Minimum = control ? control->min : 0;
  m_Maximum = control ? control->max : 0;
  m_Steps = control ? control->steps : 0;
  m_LineFound = true;
  return true;
}

// Switches the line through its mute and selector controls, not through the volume. Mute works the
// other way round: 0 lets the sound through, while a selector item is on at 1.
void OVolumeOut::SetLineState(bool on) {
  // True only while the mixer is open, as CloseMixer clears it, so m_Mixer can be used below.
  if (!m_LineFound) return;
  const auto line = m_Mixer->line_by_id(m_LineId);
  if (!line) return;
  for (const plat::ControlInfo& control : m_Mixer->controls(m_LineId)) {
    uint32_t value;
    switch (control.type) {
      case plat::ControlType::Mute:
        value = on ? 0 : 1;
        break;
      case plat::ControlType::SingleSelect:
      case plat::ControlType::Mux:
      case plat::ControlType::MultipleSelect:
      case plat::ControlType::Mixer:
        value = on ? 1 : 0;
        break;
      default:
        continue;
    }
    const size_t channels = control.uniform ? 1 : static_cast<size_t>(std::max(line->channels, 1));
    // One value for each channel and item: 2 channels with 4 items make 8 values, a uniform
    // control with 4 items makes 4. An item count of 0 is taken as 1, so the list is not empty.
    const std::vector<uint32_t> values(channels * std::max<uint32_t>(control.items, 1), value);
    m_Mixer->set(control.control_id, values);  // errors ignored
  }
}

intptr_t VolumeMsgWndProc(plat::Window& window, const plat::Message& message) {
  if (message.msg == plat::Msg::MixerControlChange && VolumeNoticeTarget != nullptr) {
    // The notice carries the control's id in lparam. The message goes on to the default handling
    // whether or not it was used here.
    VolumeNoticeTarget->OnControlChange(static_cast<unsigned>(message.lparam));
  }
  return plat::default_handle(window, message);
}
