#include <atomic>
#include <chrono>
#include <future>
#include <initializer_list>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plat/threads.h"
#include "platform/headless/headless.h"

namespace {

using namespace std::chrono_literals;

// Long enough never to be reached when things work; a failing test ends
// instead of hanging.
constexpr auto kGenerous = 10s;
// Real time given to a waiter to do the wrong thing (return too early).
constexpr auto kGrace = 200ms;

int wait(std::initializer_list<plat::Event*> events, uint32_t timeout_ms) {
  const std::vector<plat::Event*> list(events);
  return plat::wait_any(list, timeout_ms);
}

class WaitAnyTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::reset(); }
};

// --- Event and wait_any ---------------------------------------------------------

TEST_F(WaitAnyTest, TheLowestSignalledIndexWins) {
  struct Case {
    std::vector<bool> set;
    int expected;
  };
  const Case cases[] = {
      {{false, true, true}, 1},
      {{true, true, true}, 0},
      {{false, false, true}, 2},
      {{false, false, false}, plat::kWaitTimeout},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<plat::Event>> events;
    std::vector<plat::Event*> list;
    for (bool set : c.set) {
      events.push_back(std::make_unique<plat::Event>(true, set));
      list.push_back(events.back().get());
    }
    EXPECT_EQ(plat::wait_any(list, 0), c.expected);
  }
}

TEST_F(WaitAnyTest, AnAutoResetEventClearsOnlyWhenReturned) {
  plat::Event first(false, true), second(false, true);
  EXPECT_EQ(wait({&first, &second}, 0), 0);
  EXPECT_FALSE(first.is_set());
  EXPECT_TRUE(second.is_set());  // signalled too, but not the one returned
  EXPECT_EQ(wait({&first, &second}, 0), 1);
  EXPECT_FALSE(second.is_set());
  EXPECT_EQ(wait({&first, &second}, 0), plat::kWaitTimeout);
}

TEST_F(WaitAnyTest, AManualResetEventStaysSetUntilReset) {
  plat::Event manual(true, false), other(false, true);
  manual.set();
  EXPECT_EQ(wait({&manual, &other}, 0), 0);
  EXPECT_EQ(wait({&manual, &other}, 0), 0);
  EXPECT_TRUE(manual.is_set());
  EXPECT_TRUE(other.is_set());
  manual.reset();
  EXPECT_EQ(wait({&manual, &other}, 0), 1);
}

TEST_F(WaitAnyTest, SetFromAnotherThreadWakesAnInfiniteWait) {
  plat::Event idle(false, false), quit(false, false);
  auto waiter = std::async(std::launch::async, [&] { return wait({&idle, &quit}, plat::kWaitInfinite); });
  EXPECT_EQ(waiter.wait_for(kGrace), std::future_status::timeout);
  quit.set();
  ASSERT_EQ(waiter.wait_for(kGenerous), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 1);
  EXPECT_FALSE(quit.is_set());
}

// The timeout runs on the platform clock: with the virtual clock standing
// still, no amount of real time ends the wait.
TEST_F(WaitAnyTest, TheTimeoutRunsOnTheVirtualClock) {
  plat::Event never(false, false);
  auto waiter = std::async(std::launch::async, [&] { return wait({&never}, 1000); });
  EXPECT_EQ(waiter.wait_for(kGrace), std::future_status::timeout);
  plat::headless::advance(999);
  EXPECT_EQ(waiter.wait_for(kGrace), std::future_status::timeout);
  plat::headless::advance(1);
  ASSERT_EQ(waiter.wait_for(kGenerous), std::future_status::ready);
  EXPECT_EQ(waiter.get(), plat::kWaitTimeout);
}

TEST_F(WaitAnyTest, AShortTimeoutIsNotRealTime) {
  plat::Event never(false, false);
  auto waiter = std::async(std::launch::async, [&] { return wait({&never}, 20); });
  EXPECT_EQ(waiter.wait_for(kGrace), std::future_status::timeout);
  plat::headless::advance(25);
  ASSERT_EQ(waiter.wait_for(kGenerous), std::future_status::ready);
  EXPECT_EQ(waiter.get(), plat::kWaitTimeout);
}

TEST_F(WaitAnyTest, AnEventEndsATimedWaitBeforeTheTimeout) {
  plat::Event play(false, false);
  auto waiter = std::async(std::launch::async, [&] { return wait({&play}, 1000); });
  plat::headless::advance(500);
  play.set();
  ASSERT_EQ(waiter.wait_for(kGenerous), std::future_status::ready);
  EXPECT_EQ(waiter.get(), 0);
}

// --- Thread ----------------------------------------------------------------------

// A gate the test opens to let a body finish; shared so that a body that
// outlives its Thread object still finds it.
struct Gate {
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::atomic<bool> passed{false};
};

std::function<void()> body_behind(const std::shared_ptr<Gate>& gate) {
  return [gate] {
    gate->opened.wait();
    gate->passed = true;
  };
}

TEST(Thread, JoinForReportsWhetherTheBodyReturned) {
  auto gate = std::make_shared<Gate>();
  plat::Thread thread;
  EXPECT_FALSE(thread.running());
  ASSERT_TRUE(thread.start(body_behind(gate)));
  EXPECT_TRUE(thread.running());
  EXPECT_FALSE(thread.join_for(20));
  EXPECT_TRUE(thread.running());
  gate->open.set_value();
  EXPECT_TRUE(thread.join_for(10'000));
  EXPECT_FALSE(thread.running());
  EXPECT_TRUE(gate->passed);
}

TEST(Thread, StartIsRefusedWhileRunningAndAllowedAfterwards) {
  auto gate = std::make_shared<Gate>();
  plat::Thread thread;
  ASSERT_TRUE(thread.start(body_behind(gate)));
  EXPECT_FALSE(thread.start([] {}));
  gate->open.set_value();
  ASSERT_TRUE(thread.join_for(10'000));
  std::atomic<bool> second{false};
  ASSERT_TRUE(thread.start([&] { second = true; }));
  EXPECT_TRUE(thread.join_for(plat::kWaitInfinite));
  EXPECT_TRUE(second);
}

TEST(Thread, AnAbandonedBodyRunsOn) {
  auto gate = std::make_shared<Gate>();
  plat::Thread thread;
  ASSERT_TRUE(thread.start(body_behind(gate)));
  thread.abandon();
  EXPECT_TRUE(thread.running());
  gate->open.set_value();
  EXPECT_TRUE(thread.join_for(10'000));  // it still tells when the body returned
  EXPECT_TRUE(gate->passed);
}

// Destroying the object of a body that has not returned must neither block
// nor end the process; the body finishes on its own.
TEST(Thread, DestroyingAnUnfinishedThreadLetsItRunOn) {
  auto gate = std::make_shared<Gate>();
  {
    plat::Thread thread;
    ASSERT_TRUE(thread.start(body_behind(gate)));
  }
  gate->open.set_value();
  const auto deadline = std::chrono::steady_clock::now() + kGenerous;
  while (!gate->passed && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(gate->passed);
}

TEST(Thread, DestroyingAFinishedThreadJoinsIt) {
  std::atomic<bool> ran{false};
  {
    plat::Thread thread;
    ASSERT_TRUE(thread.start([&] { ran = true; }));
    while (thread.running()) std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(ran);
}

}  // namespace
