#pragma once

// Background MIDI music. A worker thread owns the MCI device and the track
// table; the window thread hands it requests through event objects and a
// queue of requests under one lock. When a track ends, the worker starts a
// random one by itself.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/volume_out.h"
#include "plat/threads.h"

struct MusicTrackId {
  static constexpr int Random = -999999;  // Play: any track
  static constexpr int All = -1;          // RemoveTrack: every track
};

// The worker's events in its wait order: when several are signalled the
// first is handled and the others stay signalled. Quit is manual-reset,
// the others reset when the wait takes them.
enum class MusicEvent { Quit = 0, Play = 1, Stop = 2, Remove = 3, Add = 4 };
constexpr int kMusicEventCount = 5;

// The device's alias; only the worker sends commands to it (and the player
// one close when the worker does not end in time).
constexpr const char* kMusicAlias = "OMusic_Bkground_Music";

struct MusicRequest {
  MusicEvent kind = MusicEvent::Play;
  int id = 0;
  std::string path;   // Add only
  uint64_t serial = 0;
};

// What the window thread and the worker share. The player and the worker
// own it together, so a worker left running at exit still has it.
struct MusicShared {
  plat::Event m_Events[kMusicEventCount] = {{true, false}, {false, false}, {false, false}, {false, false},
                                            {false, false}};
  // Guards the requests, the counters and the flag below, and the track
  // table while an Add is copied into it; never held across a command.
  std::mutex MusicLock;
  std::condition_variable m_AddTaken;  // also told when the worker ends
  // Each request keeps its own id and path until the worker takes it; the
  // events only say which kind is waiting.
  std::deque<MusicRequest> m_Requests;
  uint64_t m_NextSerial = 1;
  uint64_t m_AddsTaken = 0;  // serial of the last Add request taken
  // Whether the later of the last Play and the last Stop was the Play. The
  // wait takes a waiting Play before a waiting Stop whatever order they
  // came in (a pause and the tick right after it send Stop, then Play), so
  // each of the two asks here whether the other came after it and, if so,
  // gives way: the device ends as the last request left it.
  bool m_PlayWanted = false;
  bool m_WorkerEnded = true;
  std::map<int, std::string> TrackTable;  // the worker's
};

class OMusic {
 public:
  OMusic();
  ~OMusic();
  OMusic(const OMusic&) = delete;
  OMusic& operator=(const OMusic&) = delete;

  // Returns once the worker has put the track into its table; false when
  // the file cannot be read, the path cannot go into a command safely, or
  // the worker has ended or not taken the request within m_AddTimeoutMs.
  bool AddTrack(int id, std::string_view path);
  void Play(int id);
  void Stop();
  void RemoveTrack(int id);
  void SetVolume(int volume);

  bool m_Playing = false;  // music requested since the last Stop
  OVolumeOut m_Synth{MixerLine::Synthesizer};
  int m_StartVolume = -1;
  plat::Thread m_Thread;
  std::shared_ptr<MusicShared> m_Shared;
  uint32_t m_AddTimeoutMs = 5000;

 private:
  // Queues a request and signals its event; returns its serial.
  uint64_t Post(MusicEvent kind, int id, std::string path = {});
};

// The key k entries after the first, k = rand() mod the table's size; none
// for an empty table (and no number is drawn).
std::optional<int> RandomTrackId(const std::map<int, std::string>& table);

// A path the open command can carry: the command quotes it, and nothing can
// escape a quote.
bool TrackPathIsSafe(std::string_view path);

void MusicWorkerThread(const std::shared_ptr<MusicShared>& shared);
