#pragma once

// Sound effects by number, in one of two modes: the system sound player fed
// from the file's bytes (volume on the mixer's wave-output line), or one
// sound buffer per effect (volume on each buffer).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/volume_out.h"
#include "plat/audio.h"
#include "plat/files.h"
#include "plat/window.h"

struct SoundId {
  static constexpr int Click = 1000000;
  static constexpr int Interface1 = 1000000 + 1;
  static constexpr int Interface2 = 1000000 + 2;
  static constexpr int Launch = 5;
  static constexpr int NewCubes = 6;
  static constexpr int Explosion = 7;
  static constexpr int ColourCleared = 8;
  static constexpr int All = -1;  // Unload only
};

enum class SoundMode { PlaySound = 0, DirectSound = 1 };

// The largest sound file read or mapped: seven times the data set's largest
// (36 KB), six seconds of its 16-bit mono at 22050 Hz where its longest
// effect lasts under one. A larger file is refused before anything is read
// or mapped, as a missing one is: the sound stays silent.
inline constexpr uint64_t kMaxSoundFileBytes = uint64_t{256} << 10;

// One sound buffer filled from a memory-mapped WAV file with the canonical
// 44-byte header: the format block at offset 20, the data length at 40, the
// samples from 44. Nothing else of the file is read.
class OSoundData {
 public:
  static constexpr uint32_t kFormatOffset = 20;
  static constexpr uint32_t kLengthOffset = 40;
  static constexpr uint32_t kDataOffset = 44;

  explicit OSoundData(plat::SoundDevice* direct_sound);
  ~OSoundData();
  OSoundData(const OSoundData&) = delete;
  OSoundData& operator=(const OSoundData&) = delete;

  bool CreateBuffer(std::string_view path);
  // False when the buffer cannot be locked: an unfilled buffer is no sound.
  bool Fill();
  // Volume 0 .. 65535 to -3000 .. 0 hundredths of a decibel.
  void SetVolume(int volume);
  void Play(bool interrupt);
  bool MapFile(std::string_view path);
  void Rewind();
  void Unmap();
  // Copies up to destination.size() sample bytes from the read position;
  // when fewer are left, the rest of the destination is silence. Returns
  // the bytes copied.
  uint32_t Read(std::span<uint8_t> destination);
  uint32_t DataLength() const;

  // The buffer volume for an effects volume.
  static int Centibels(int volume);

  plat::MappedFile m_View;
  const uint8_t* m_Format = nullptr;  // into m_View
  uint64_t m_ReadPos = 0;
  uint32_t m_DataLength = 0;
  std::unique_ptr<plat::SoundBuffer> m_Buffer;
  plat::SoundDevice* m_DirectSound;  // not owned
};

class OSound {
 public:
  struct WavInfoStruct {
    std::string m_FileName;
    std::vector<uint8_t> m_Bytes;             // the whole file
    std::unique_ptr<OSoundData> m_SoundData;  // null in PlaySound mode or without a buffer
  };

  OSound();
  ~OSound();
  OSound(const OSound&) = delete;
  OSound& operator=(const OSound&) = delete;

  bool SetMode(const plat::Window* window, SoundMode mode);
  bool Load(int id, std::string_view path);
  void Play(int id, bool interrupt);
  void Unload(int id);
  void SetVolume(int volume);
  void ReleaseDirectSound();
  std::unique_ptr<OSoundData> CreateSoundData(std::string_view path, plat::SoundDevice* direct_sound);

  bool m_Enabled = true;
  std::unique_ptr<plat::SoundDevice> m_DirectSound;
  OVolumeOut m_WaveOut{MixerLine::WaveOut};
  int m_StartVolume = -1;
  int m_Volume = 0x8000;
  SoundMode m_Mode = SoundMode::PlaySound;
  std::map<int, WavInfoStruct> m_Sounds;
};
