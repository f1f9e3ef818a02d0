#include "engine/audio/music.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <strings.h>

#include "plat/audio.h"
#include "plat/clock.h"
#include "plat/files.h"
#include "plat/rand.h"

namespace {

// The worker looks at the device this often for a track's end.
constexpr uint32_t kPollMs = 1000;
// The player waits this long for the worker at exit.
constexpr uint32_t kQuitWaitMs = 1000;
// AddTrack looks at whether the worker is still there this often.
constexpr auto kAliveCheck = std::chrono::milliseconds(1000);
constexpr unsigned kStatusReplyBytes = 1024;

void send(const std::string& command) { plat::mci_send_string(command, nullptr, 0); }

std::string with_alias(const char* verb, const char* tail = "") {
  return std::string(verb) + " " + kMusicAlias + tail;
}

plat::Event& event(MusicShared& shared, MusicEvent kind) { return shared.m_Events[static_cast<int>(kind)]; }

// Takes the oldest request of a kind (the newest Play: repeated Plays
// coalesce into the last). When more of the kind wait, the event is set
// again, so none is lost to the auto-reset.
std::optional<MusicRequest> take(MusicShared& shared, MusicEvent kind) {
  std::lock_guard lock(shared.MusicLock);
  auto& requests = shared.m_Requests;
  const auto of_kind = [kind](const MusicRequest& r) { return r.kind == kind; };
  std::optional<MusicRequest> taken;
  if (kind == MusicEvent::Play) {
    const auto last = std::find_if(requests.rbegin(), requests.rend(), of_kind);
    if (last != requests.rend()) taken = *last;
    std::erase_if(requests, of_kind);
  } else {
    const auto first = std::find_if(requests.begin(), requests.end(), of_kind);
    if (first != requests.end()) {
      taken = std::move(*first);
      requests.erase(first);
    }
    if (std::any_of(requests.begin(), requests.end(), of_kind)) event(shared, kind).set();
  }
  return taken;
}

// Closes the device and, when the table has the id, plays that track.
void play_id(MusicShared& shared, std::optional<int> id, bool id_is_random) {
  send(with_alias("close", " wait"));
  if (id_is_random) id = RandomTrackId(shared.TrackTable);
  if (!id) return;
  const auto track = shared.TrackTable.find(*id);
  // The path goes between quotes, which nothing in it may close early; a
  // path that could is treated as a track that does not open.
  if (track == shared.TrackTable.end() || !TrackPathIsSafe(track->second)) return;
  send(with_alias("close"));
  send("open \"" + track->second + "\" type sequencer alias " + kMusicAlias);
  send(with_alias("play"));
}

// A Play that a Stop has overtaken does nothing: that Stop's event is still
// waiting (the wait takes Play first) and closes the device.
void handle_play(MusicShared& shared) {
  const std::optional<MusicRequest> request = take(shared, MusicEvent::Play);
  if (!request) return;
  {
    std::lock_guard lock(shared.MusicLock);
    if (!shared.m_PlayWanted) return;
  }
  play_id(shared, request->id, request->id == MusicTrackId::Random);
}

// A Stop that a Play has overtaken does nothing: that Play has opened a
// track after the Stop was asked for, or still waits to.
void handle_stop(MusicShared& shared) {
  {
    std::lock_guard lock(shared.MusicLock);
    if (shared.m_PlayWanted) return;
  }
  send(with_alias("close", " wait"));
}

void handle_remove(MusicShared& shared) {
  const std::optional<MusicRequest> request = take(shared, MusicEvent::Remove);
  if (!request) return;
  std::lock_guard lock(shared.MusicLock);
  if (request->id == MusicTrackId::All) {
    shared.TrackTable.clear();
  } else {
    shared.TrackTable.erase(request->id);
  }
}

void handle_add(MusicShared& shared) {
  std::optional<MusicRequest> request = take(shared, MusicEvent::Add);
  if (!request) return;
  {
    std::lock_guard lock(shared.MusicLock);
    shared.TrackTable[request->id] = std::move(request->path);
    shared.m_AddsTaken = request->serial;
  }
  shared.m_AddTaken.notify_all();
}

// The poll: a device that is open but neither playing nor paused has come
// to the end of its track.
void handle_poll(MusicShared& shared) {
  char reply[kStatusReplyBytes] = {};
  if (plat::mci_send_string(with_alias("status", " mode wait"), reply, sizeof reply) != plat::kMciOk) return;
  if (strncasecmp(reply, "play", 4) == 0 || strncasecmp(reply, "pause", 5) == 0) return;
  play_id(shared, std::nullopt, true);
}

}  // namespace

std::optional<int> RandomTrackId(const std::map<int, std::string>& table) {
  if (table.empty()) return std::nullopt;
  const auto k = static_cast<size_t>(plat::crt_rand()) % table.size();
  return std::next(table.begin(), static_cast<ptrdiff_t>(k))->first;
}

bool TrackPathIsSafe(std::string_view path) {
  return path.find('"') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

void MusicWorkerThread(const std::shared_ptr<MusicShared>& shared) {
  plat::crt_srand(static_cast<unsigned>(plat::calendar_seconds()));
  plat::Event* events[kMusicEventCount];
  for (int i = 0; i < kMusicEventCount; ++i) events[i] = &shared->m_Events[i];
  for (;;) {
    const int signalled = plat::wait_any(events, kPollMs);
    if (signalled == static_cast<int>(MusicEvent::Quit)) break;
    switch (signalled) {
      case static_cast<int>(MusicEvent::Play): handle_play(*shared); break;
      case static_cast<int>(MusicEvent::Stop): handle_stop(*shared); break;
      case static_cast<int>(MusicEvent::Remove): handle_remove(*shared); break;
      case static_cast<int>(MusicEvent::Add): handle_add(*shared); break;
      default: handle_poll(*shared); break;
    }
  }
  send(with_alias("close"));
  {
    std::lock_guard lock(shared->MusicLock);
    shared->m_WorkerEnded = true;
  }
  shared->m_AddTaken.notify_all();
}

OMusic::OMusic() : m_Shared(std::make_shared<MusicShared>()) {
  m_StartVolume = m_Synth.GetVolume();
  m_Shared->m_WorkerEnded = false;
  if (!m_Thread.start([shared = m_Shared] { MusicWorkerThread(shared); })) m_Shared->m_WorkerEnded = true;
}

OMusic::~OMusic() {
  event(*m_Shared, MusicEvent::Quit).set();
  if (!m_Thread.join_for(kQuitWaitMs)) {
    // A worker stuck in the device cannot be stopped safely: it runs on
    // detached with its own share of the state, and the device is told to
    // close if it will listen.
    send(with_alias("close"));
    m_Thread.abandon();
  }
  m_Synth.SetVolume(static_cast<unsigned>(m_StartVolume));
}

uint64_t OMusic::Post(MusicEvent kind, int id, std::string path) {
  uint64_t serial;
  {
    std::lock_guard lock(m_Shared->MusicLock);
    serial = m_Shared->m_NextSerial++;
    m_Shared->m_Requests.push_back(MusicRequest{kind, id, std::move(path), serial});
    if (kind == MusicEvent::Play) m_Shared->m_PlayWanted = true;
  }
  event(*m_Shared, kind).set();
  return serial;
}

bool OMusic::AddTrack(int id, std::string_view path) {
  FILE* file = plat::open_file(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  if (!TrackPathIsSafe(path)) return false;
  const uint64_t serial = Post(MusicEvent::Add, id, std::string(path));
  MusicShared& shared = *m_Shared;
  std::unique_lock lock(shared.MusicLock);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_AddTimeoutMs);
  while (shared.m_AddsTaken < serial && !shared.m_WorkerEnded && std::chrono::steady_clock::now() < deadline) {
    shared.m_AddTaken.wait_for(lock, std::min<std::chrono::steady_clock::duration>(
                                         kAliveCheck, deadline - std::chrono::steady_clock::now()));
  }
  if (shared.m_AddsTaken >= serial) return true;
  // Given up: the request must not turn up in the table later.
  std::erase_if(shared.m_Requests, [serial](const MusicRequest& r) { return r.serial == serial; });
  return false;
}

void OMusic::Play(int id) {
  Post(MusicEvent::Play, id);
  m_Playing = true;
}

void OMusic::Stop() {
  m_Playing = false;
  {
    std::lock_guard lock(m_Shared->MusicLock);
    m_Shared->m_PlayWanted = false;
  }
  event(*m_Shared, MusicEvent::Stop).set();
}

void OMusic::RemoveTrack(int id) { Post(MusicEvent::Remove, id); }

void OMusic::SetVolume(int volume) { m_Synth.SetVolume(static_cast<unsigned>(volume)); }
