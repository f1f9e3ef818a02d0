// The parts of the headless backend that another thread (the music worker,
// which starts before main) uses while a test resets the backend.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "plat/audio.h"
#include "plat/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"

namespace {

namespace hl = plat::headless;
namespace audio = plat::headless::audio;

bool eventually(const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class HeadlessWorker : public testing::Test {
 protected:
  void SetUp() override {
    hl::reset();
    track_ = (std::filesystem::temp_directory_path() / ("vorlix-worker-" + std::to_string(::getpid()) + ".mid"))
                 .string();
    FILE* file = std::fopen(track_.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("MThd", file);
    std::fclose(file);
  }
  void TearDown() override {
    hl::reset();
    std::filesystem::remove(track_);
  }
  std::string open_command() const { return "open \"" + track_ + "\" type sequencer alias m"; }

  std::string track_;
};

// A reset that writes what the other thread reads with no lock is reported
// here under the thread sanitizer. In any build, what the other thread reads
// meanwhile is what one reset or another left: each command's result is one
// a device opened, closed or cleared away by a reset gives; and a command
// the other thread has begun ends before the reset closes the devices, so
// no device it opens outlives the reset.
TEST_F(HeadlessWorker, AResetLeavesWhatAnotherThreadReadsConsistent) {
  constexpr int64_t kFirstSecond = 1'000'000'000;
  constexpr int kResets = 200;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char reply[64];
    while (!done) {
      const int64_t seconds = plat::calendar_seconds();
      EXPECT_TRUE(seconds >= kFirstSecond && seconds < kFirstSecond + kResets) << seconds;
      EXPECT_LE(plat::time_ms(), 10u);
      EXPECT_EQ(plat::mci_send_string(open_command(), nullptr, 0), plat::kMciOk);
      reply[0] = '\0';
      const uint32_t status = plat::mci_send_string("status m mode", reply, sizeof reply);
      if (status == plat::kMciOk) {
        EXPECT_STREQ(reply, "stopped");
      } else {
        EXPECT_EQ(status, plat::kMciInvalidDeviceName) << "only a reset closes the device meanwhile";
      }
      const uint32_t closed = plat::mci_send_string("close m", nullptr, 0);
      EXPECT_TRUE(closed == plat::kMciOk || closed == plat::kMciInvalidDeviceName) << closed;
    }
  });
  for (int i = 0; i < kResets; ++i) {
    hl::reset();
    hl::set_calendar_seconds(kFirstSecond + i);
    hl::advance(10);
  }
  done = true;
  reader.join();
  EXPECT_EQ(plat::calendar_seconds(), kFirstSecond + kResets - 1);
  hl::reset();
  EXPECT_EQ(plat::calendar_seconds(), kFirstSecond);

  // An open that waits inside the interpreter: the reset lets it go on, and
  // clears the devices only once it has ended.
  audio::set_default_track({.open_ms = 300});
  uint32_t opened = 1;
  std::thread opener([&] { opened = plat::mci_send_string(open_command(), nullptr, 0); });
  ASSERT_TRUE(eventually([] { return audio::slow_opens_waiting() == 1; }));
  hl::reset();
  opener.join();
  EXPECT_EQ(opened, plat::kMciOk);
  EXPECT_EQ(plat::mci_send_string("status m mode", nullptr, 0), plat::kMciInvalidDeviceName)
      << "the device opened across the reset outlived it";
}

// An open may take virtual time; a reset ends it even where the clock
// stood at 0 before and after.
TEST_F(HeadlessWorker, ASlowOpenEndsWithTheClockOrAReset) {
  audio::set_default_track({.open_ms = 300});
  uint32_t result = 1;
  std::thread opener([&] { result = plat::mci_send_string(open_command(), nullptr, 0); });
  ASSERT_TRUE(eventually([] { return audio::slow_opens_waiting() == 1; }));
  hl::advance(299);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(audio::slow_opens_waiting(), 1);
  hl::advance(1);
  opener.join();
  EXPECT_EQ(result, plat::kMciOk);
  EXPECT_EQ(audio::slow_opens_waiting(), 0);
  EXPECT_EQ(plat::mci_send_string("close m", nullptr, 0), plat::kMciOk);

  hl::reset();
  audio::set_default_track({.open_ms = 300});
  std::thread stuck([&] { result = plat::mci_send_string(open_command(), nullptr, 0); });
  ASSERT_TRUE(eventually([] { return audio::slow_opens_waiting() == 1; }));
  hl::reset();
  stuck.join();
  EXPECT_EQ(audio::slow_opens_waiting(), 0);
}

}  // namespace
