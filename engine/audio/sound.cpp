/*
 * Loads and plays sound effects, with the system player as the fallback for the sound device.
 * Loading keeps the whole file's bytes in memory whatever the mode; in DirectSound mode the file
 * is also mapped, checked and copied into a buffer of its own. Playing uses that buffer when there
 * is one and otherwise hands the bytes to the system player. The mapping stays open after the
 * first fill, because a lost buffer is filled again from it. Buffers come from the shared device,
 * so they are released before it.
 */
#include "engine/audio/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plat/files.h"
#include "plat/le_bytes.h"
#include "plat/system.h"

// --- OSoundData --------------------------------------------------------------------------

OSoundData::OSoundData(plat::SoundDevice* direct_sound) : m_DirectSound(direct_sound) {}

OSoundData::~OSoundData() {
  Unmap();
  m_Buffer.reset();
}

bool OSoundData::MapFile(std::string_view path) {
  Unmap();
  if (!m_View.open(path, kMaxSoundFileBytes)) return false;
  // The size test comes first, so the length field is read only when the header is there in full.
  // A 1044-byte file may state at most 1000 data bytes; one that states 1001 is refused.
  const std::span<const uint8_t> bytes = m_View.bytes();
  // In 64 bits: a length near 4 GB must not wrap past the check.
  if (bytes.size() < kDataOffset || uint64_t{le_bytes::load32(bytes.data() + kLengthOffset)} > bytes.size() - kDataOffset) {
    Unmap();
    return false;
  }
  // Points into the view, so it is valid until Unmap, which sets it to null; Read and DataLength
  // take null as no file.
  m_Format = bytes.data() + kFormatOffset;
  m_ReadPos = kDataOffset;
  m_DataLength = le_bytes::load32(bytes.data() + kLengthOffset);
  return true;
}

void OSoundData::Unmap() {
  m_View.close();
  m_Format = nullptr;
  m_ReadPos = 0;
  m_DataLength = 0;
}

bool OSoundData::CreateBuffer(std::string_view path) {
  if (!MapFile(path) || m_DirectSound == nullptr) return false;
  // The format block goes to the output only when it describes samples the
  // output can take; anything else plays through the system player.
  const plat::PcmFormat format = plat::read_pcm_format({m_Format, plat::kPcmFormatBytes});
  if (!plat::pcm_format_supported(format)) return false;
  m_Buffer = m_DirectSound->create_buffer(format, m_DataLength);
  return m_Buffer != nullptr;
}

bool OSoundData::Fill() {
  // The previous fill left the read position behind the samples it copied, so a refill has to go
  // back to the first one.
  Rewind();
  if (!m_Buffer) return false;
  const std::span<uint8_t> region = m_Buffer->lock(0, m_DataLength);
  if (region.empty()) return false;
  Read(region);
  m_Buffer->unlock();
  return true;
}

void OSoundData::Rewind() { m_ReadPos = kDataOffset; }

uint32_t OSoundData::Read(std::span<uint8_t> destination) {
  const uint64_t end = uint64_t{kDataOffset} + m_DataLength;
  if (m_Format == nullptr || m_ReadPos >= end) return 0;
  const uint64_t count = std::min<uint64_t>(destination.size(), end - m_ReadPos);
  std::memcpy(destination.data(), m_View.bytes().data() + m_ReadPos, static_cast<size_t>(count));
  if (count < destination.size()) {
    const plat::PcmFormat format = plat::read_pcm_format({m_Format, plat::kPcmFormatBytes});
    // Eight-bit PCM is unsigned with its midpoint at 0x80, while wider samples are signed around
    // 0.
    const uint8_t silence = format.bits == 8 ? 0x80 : 0;
    std::fill(destination.begin() + static_cast<ptrdiff_t>(count), destination.end(), silence);
  }
  m_ReadPos += count;
  return static_cast<uint32_t>(count);
}

uint32_t OSoundData::DataLength() const { return m_Format != nullptr ? m_DataLength : 0; }

// Linear, with the fraction cut toward zero: 0x8000 gives 32768 / 65535 * 3000 - 3000, about
// -1499.98, and so -1499.
int OSoundData::Centibels(int volume) { return static_cast<int>(volume / 65535.0 * 3000.0 - 3000.0); }

void OSoundData::SetVolume(int volume) {
  if (m_Buffer) m_Buffer->set_volume_cb(Centibels(volume));
}

void OSoundData::Play(bool interrupt) {
  if (!m_Buffer) return;
  // Restoring brings back the buffer's memory but not its samples, so they are copied again before
  // it plays.
  if (m_Buffer->status() & plat::kBufferLost) {
    m_Buffer->restore();
    Fill();
  }
  // Without interrupt the position is left alone, so an effect that is still sounding carries on
  // rather than starting over.
  if (interrupt) m_Buffer->set_position(0);
  m_Buffer->play();
}

// --- OSound ---------------------------------------------------------------------------------

OSound::OSound() { m_StartVolume = m_WaveOut.GetVolume(); }

OSound::~OSound() {
  m_Sounds.clear();
  if (m_Mode == SoundMode::DirectSound) {
    ReleaseDirectSound();
  } else {
    m_WaveOut.SetVolume(static_cast<unsigned>(m_StartVolume));
  }
}

bool OSound::SetMode(const plat::Window* window, SoundMode mode) {
  if (mode == m_Mode) return true;
  if (m_Mode == SoundMode::DirectSound) {
    ReleaseDirectSound();
    m_Mode = SoundMode::PlaySound;
    return true;
  }
  const plat::OsVersion version = plat::os_version();
  if (version.major <= 4 && version.minor <= 9) return false;
  // The device is built and accepted in a local first, so a failure leaves the mode and the sounds
  // as they were.
  std::unique_ptr<plat::SoundDevice> device = plat::SoundDevice::create();
  if (!device || !device->set_cooperative_normal(window)) return false;
  m_DirectSound = std::move(device);
  // Effects loaded in the other mode have bytes but no buffer, so each file is opened again by its
  // name. One that fails gets null and goes on playing from its bytes.
  for (auto& [id, info] : m_Sounds) info.m_SoundData = CreateSoundData(info.m_FileName, m_DirectSound.get());
  m_Mode = SoundMode::DirectSound;
  return true;
}

bool OSound::Load(int id, std::string_view path) {
  // The old effect goes first, so a failed load leaves the number without a sound.
  Unload(id);
  WavInfoStruct info;
  if (!plat::read_file(path, info.m_Bytes, kMaxSoundFileBytes)) return false;
  info.m_FileName = std::string(path);
  if (m_Mode == SoundMode::DirectSound) info.m_SoundData = CreateSoundData(path, m_DirectSound.get());
  m_Sounds[id] = std::move(info);
  return true;
}

void OSound::Play(int id, bool interrupt) {
  const auto found = m_Sounds.find(id);
  if (found == m_Sounds.end() || !m_Enabled) return;
  WavInfoStruct& info = found->second;
  if (m_Mode == SoundMode::DirectSound && m_DirectSound && info.m_SoundData) {
    // Set at each play, because a buffer made after the last SetVolume has not been given the
    // volume yet.
    info.m_SoundData->SetVolume(m_Volume);
    info.m_SoundData->Play(interrupt);
    return;
  }
  uint32_t flags = plat::SndMemory | plat::SndAsync | plat::SndNoDefault | plat::SndNoWait;
  // Here interrupt concerns whatever the system player is sounding, not just this effect: without
  // it, a new sound gives way to the one in progress.
  if (!interrupt) flags |= plat::SndNoStop;
  plat::play_sound_memory(info.m_Bytes, flags);
}

void OSound::Unload(int id) {
  if (id == SoundId::All) {
    m_Sounds.clear();
  } else {
    m_Sounds.erase(id);
  }
}

void OSound::SetVolume(int volume) {
  // Kept in both modes, so that buffers made after a later switch play at the level last set.
  m_Volume = volume;
  if (m_Mode == SoundMode::PlaySound) {
    m_WaveOut.SetVolume(static_cast<unsigned>(volume));
    return;
  }
  for (auto& [id, info] : m_Sounds) {
    if (info.m_SoundData) info.m_SoundData->SetVolume(volume);
  }
}

void OSound::ReleaseDirectSound() {
  for (auto& [id, info] : m_Sounds) info.m_SoundData.reset();
  m_DirectSound.reset();
}

std::unique_ptr<OSoundData> OSound::CreateSoundData(std::string_view path, plat::SoundDevice* direct_sound) {
  auto data = std::make_unique<OSoundData>(direct_sound);
  if (!data->CreateBuffer(path) || !data->Fill()) return nullptr;
  return data;
}
