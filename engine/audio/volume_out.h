#pragma once

// The volume of one line of the mixer behind the default wave output: the
// wave-output line for the sound effects, the synthesizer line for the
// music. A hidden window receives the mixer's change notices.

#include <cstdint>
#include <memory>

#include "plat/audio.h"
#include "plat/window.h"

enum class MixerLine : uint8_t { WaveOut = 0, Synthesizer = 1, Speakers = 2 };

using VolumeChangeCallback = void (*)(int volume, unsigned user_value);

class OVolumeOut final {
 public:
  explicit OVolumeOut(MixerLine line);
  ~OVolumeOut();
  OVolumeOut(const OVolumeOut&) = delete;
  OVolumeOut& operator=(const OVolumeOut&) = delete;

  virtual bool IsAvailable();
  virtual void SwitchOn();
  virtual void SwitchOff();
  // -1 (as unsigned) when not available.
  virtual unsigned GetSteps();
  virtual unsigned GetMinimum();
  virtual unsigned GetMaximum();
  // The first channel's value; -1 when not available or the query fails.
  virtual int GetVolume();
  // Every channel; ignored when not available or outside the control's
  // range (so -1 always is).
  virtual void SetVolume(unsigned volume);
  virtual void SetChangeCallback(VolumeChangeCallback callback, unsigned user_value);

  // From the notice window, for the control whose value changed.
  void OnControlChange(unsigned control_id);

  bool OpenMixer();
  void CloseMixer();
  bool FindVolumeControl();
  void SetLineState(bool on);

  MixerLine m_Line;
  bool m_Open = false;
  bool m_LineFound = false;
  bool m_Available = false;
  unsigned m_MixerId = 0;
  std::unique_ptr<plat::MixerDevice> m_Mixer;
  unsigned m_LineId = 0;
  unsigned m_ControlId = 0;
  int m_Channels = 0;
  std::unique_ptr<plat::Window> m_NoticeWindow;
  unsigned m_Minimum = static_cast<unsigned>(-1);
  unsigned m_Maximum = static_cast<unsigned>(-1);
  unsigned m_Steps = 0;
  VolumeChangeCallback m_Callback = nullptr;
  unsigned m_UserValue = 0;
};

// The instance the notice window serves: the last one that opened the
// mixer; cleared by a failed line search and by every destructor.
extern OVolumeOut* VolumeNoticeTarget;

intptr_t VolumeMsgWndProc(plat::Window& window, const plat::Message& message);
