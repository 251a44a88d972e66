/*
 * Checks that pool jobs run off the calling thread where the build has threads, and how
 * completions return. Jobs::RunThen runs a job in the pool and leaves its completion in the
 * main-thread queue, where Drain runs it if the Liveness behind the handle still exists.
 */
#include "engine/core/jobs.h"

#include "engine/core/app_scope.h"
#include "engine/core/compat.h"
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

TEST(JobsTest, JobsRunOffTheFrameAndTheEndOfThePoolLetsQueuedOnesFinish) {
  std::atomic<int> ran{0};
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> offThread{true};
  {
    JobPool pool(2);
    for (int i = 0; i < 20; ++i) {
      pool.Run([&] {
        if (std::this_thread::get_id() == caller) offThread = false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++ran;
      });
    }
    std::shared_future<void> last = pool.Run([&] { ++ran; });
    pool.WaitIdle();
    EXPECT_EQ(ran, 21);
    EXPECT_EQ(last.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // Nothing waits for these five: the pool ends at the brace, and the total of 26 (20 + 1 + 5)
    // holds only if its destructor lets them finish.
    for (int i = 0; i < 5; ++i) pool.Run([&] { ++ran; });
  }
  EXPECT_EQ(ran, 26);
  // Without threads (the browser build) they run on the main thread, between frames.
  EXPECT_EQ(offThread, compat::HAS_THREADS);
}

TEST(JobsTest, ACompletionComesBackOnTheMainThreadOnlyWhileItsOwnerLives) {
  AppScope app;
  MainThread::Clear();
  std::thread::id main = std::this_thread::get_id();
  std::atomic<int> jobs{0};
  int done = 0;
  bool onMain = true;
  auto owner = std::make_unique<Liveness>();
  Liveness kept;
  Jobs::RunThen([&] { ++jobs; }, owner->Handle(), [&] { ++done; });
  Jobs::RunThen([&] { ++jobs; }, kept.Handle(),
                [&] {
                  onMain = std::this_thread::get_id() == main;
                  ++done;
                });
  Jobs::Pool().WaitIdle();
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(done, 0);  // nothing comes back before the main thread drains its queue
  // The job has already run, but its owner goes before the drain, so only the other completion is
  // counted.
  owner.reset();
  MainThread::Drain();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(onMain);
}

}  // namespace
