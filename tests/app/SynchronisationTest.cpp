/*
 * Exercises the locks, events, worker threads and COM reference count with real threads and short
 * sleeps. Worker tests poll for progress, then stop or destroy the worker and check what its
 * thread left in atomics. Sleeps give another thread the chance to do something wrong, while
 * results that must be final are read after a join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/ComInitializer.h"
#include "app/CriticalSection.h"
#include "app/Event.h"
#include "app/ScopedLock.h"
#include "app/WorkerThread.h"

namespace {

using namespace std::chrono_literals;

// Polls for at most a few seconds; true once the condition holds.
template <typename Condition>
bool Eventually(Condition condition) {
    // The condition is tested before the first sleep, so one that already holds costs no time. It
    // is evaluated again on return and must therefore give the same answer when asked twice.
    for (int i = 0; i < 5000 && !condition(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

TEST(CriticalSection, IsReentrantAndExcludesOtherThreads) {
    CriticalSection lock;
    std::atomic<bool> other_has_it{false};
    lock.Acquire();
    // A lock that is not reentrant would block here for good. Two acquires need two releases
    // before another thread gets in.
    lock.Acquire();
    std::thread other([&] {
        ScopedLock guard(lock);
        other_has_it = true;
    });
    lock.Release();
    // Gives the other thread time to enter wrongly. If it starts late, the check below still
    // passes, so a slow machine cannot make it fail.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(other_has_it);  // still held once
    lock.Release();
    other.join();
    EXPECT_TRUE(other_has_it);
}

TEST(ScopedLock, ReleasesOnEveryPathOut) {
    CriticalSection lock;
    try {
        ScopedLock guard(lock);
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    std::atomic<bool> acquired{false};
    // The probe has to be another thread: the lock is reentrant, so this one could enter even if
    // the guard had left it held.
    std::thread other([&] {
        ScopedLock guard(lock);
        acquired = true;
    });
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(Event, WaitsForTheSignalOrTimesOut) {
    Event event;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(20), Event::kTimedOut);
    // Only the lower bound is checked, as the scheduler may add any delay on top.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);

    std::thread setter([&] {
        std::this_thread::sleep_for(10ms);
        event.Set();
    });
    EXPECT_EQ(event.Wait(0), Event::kSignalled);  // 0 is no limit, not a poll
    setter.join();
}

TEST(Event, ResetsItselfAfterOneWait) {
    Event event;
    event.Set();
    // Signals are not counted: two sets before a wait satisfy one wait, and the next one times
    // out.
    event.Set();
    EXPECT_EQ(event.Wait(5), Event::kSignalled);
    EXPECT_EQ(event.Wait(5), Event::kTimedOut);
    event.Set();
    // Takes back a signal that nobody has waited for yet.
    event.Reset();
    EXPECT_EQ(event.Wait(5), Event::kTimedOut);
}

TEST(Event, OneSetReleasesExactlyOneWaiter) {
    Event event;
    std::atomic<int> signalled{0};
    std::atomic<int> timed_out{0};
    // Both counters have the same type, so the conditional yields the chosen counter itself and
    // the increment applies to it.
    auto waiter = [&] { (event.Wait(300) == Event::kSignalled ? signalled : timed_out)++; };
    std::thread a(waiter);
    std::thread b(waiter);
    std::this_thread::sleep_for(20ms);
    // The signal stays set until a wait takes it, so this works even if a thread has not begun to
    // wait. The other waiter runs into its 300 ms limit.
    event.Set();
    a.join();
    b.join();
    EXPECT_EQ(signalled, 1);
    EXPECT_EQ(timed_out, 1);
}

// Counts are outside the workers: a worker destroyed while its thread runs must not have its
// own members touched after its destructor.
std::atomic<int> passes{0};
std::atomic<int> runs_finished{0};

// Counts a pass, then sleeps for up to a second unless woken. The wait is long so that a quick
// stop can only come from the wake-up.
class PassWorker : public WorkerThread {
public:
    void Run() override {
        while (KeepRunning()) {
            ++passes;
            Wait(1000);
        }
        ++runs_finished;
    }
};

class WorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        passes = 0;
        runs_finished = 0;
    }
};

TEST_F(WorkerThreadTest, StopAndJoinOfAnIdleWorkerReturnsAtOnce) {
    PassWorker worker;
    EXPECT_EQ(worker.StopAndJoin(), 0);
    EXPECT_EQ(worker.IsRunning(), 0);
    EXPECT_EQ(worker.KeepRunning(), 0);
}

TEST_F(WorkerThreadTest, StartsStopsAndStartsAgain) {
    PassWorker worker;
    ASSERT_EQ(worker.Start(), 0);
    EXPECT_EQ(worker.KeepRunning(), 1);
    ASSERT_TRUE(Eventually([&] { return worker.IsRunning() == 1 && passes >= 1; }));
    // The stop request ends the 1000 ms wait at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker.StopAndJoin(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(worker.IsRunning(), 0);
    EXPECT_EQ(runs_finished, 1);

    ASSERT_EQ(worker.Start(), 0);
    ASSERT_TRUE(Eventually([&] { return passes >= 2; }));
    ASSERT_EQ(worker.Start(), 0);  // ends the running thread first
    ASSERT_TRUE(Eventually([&] { return passes >= 3; }));
    // The second thread has finished, while the third is still in its loop.
    EXPECT_EQ(runs_finished, 2);
    EXPECT_EQ(worker.StopAndJoin(), 0);
    EXPECT_EQ(runs_finished, 3);
}

TEST_F(WorkerThreadTest, DestroyingARunningWorkerJoinsItsThread) {
    auto worker = std::make_unique<PassWorker>();
    ASSERT_EQ(worker->Start(), 0);
    // Ensures the thread is already inside Run. The derived part is destroyed before the base
    // joins, so the virtual call must have been made by then.
    ASSERT_TRUE(Eventually([&] { return passes >= 1; }));
    worker.reset();
    EXPECT_EQ(runs_finished, 1);
}

TEST_F(WorkerThreadTest, AnEarlierStopRequestDoesNotEndTheNewThreadsFirstWait) {
    class FirstWait : public WorkerThread {
    public:
        void Run() override { result = Wait(50); }
        std::atomic<int> result{-1};
    } worker;
    worker.RequestStop();  // leaves the wake event set
    ASSERT_EQ(worker.Start(), 0);
    ASSERT_TRUE(Eventually([&] { return worker.result.load() != -1; }));
    // Joined before the scope ends because result belongs to the derived class and would be gone
    // before the base destructor runs.
    EXPECT_EQ(worker.StopAndJoin(), 0);
    // 0 means the wait ran its full 50 ms instead of being ended by the old signal.
    EXPECT_EQ(worker.result, 0);
}

TEST_F(WorkerThreadTest, AThreadThatStopsItselfDoesNotWaitForItself) {
    class SelfStopping : public WorkerThread {
    public:
        // Both calls come from the worker's own thread, where joining would wait forever. They
        // return 1 instead, and start_result is written last, so seeing it set means both are
        // there.
        void Run() override {
            stop_result = StopAndJoin();
            start_result = Start();
        }
        std::atomic<int> stop_result{-1};
        std::atomic<int> start_result{-1};
    } worker;
    ASSERT_EQ(worker.Start(), 0);
    ASSERT_TRUE(Eventually([&] { return worker.start_result.load() != -1; }));
    EXPECT_EQ(worker.StopAndJoin(), 0);
    EXPECT_EQ(worker.stop_result, 1);
    EXPECT_EQ(worker.start_result, 1);
}

// ComAddRef returns the count before the call and ComRelease the count left after it, which never
// drops below zero.
TEST(ComInitializer, OnlyTheFirstUserInitialisesAndTheLastUninitialises) {
    EXPECT_EQ(ComAddRef(), 0);  // initialises
    EXPECT_EQ(ComAddRef(), 1);
    EXPECT_EQ(ComRelease(), 1);
    EXPECT_EQ(ComRelease(), 0);  // uninitialises
    EXPECT_EQ(ComRelease(), 0);  // nothing left to release
    EXPECT_EQ(ComAddRef(), 0);
    EXPECT_EQ(ComRelease(), 0);
}

TEST(ComInitializer, UninitReleasesWhatInitTookOnce) {
    ComInitializer first;
    ComInitializer second;
    first.Uninit();  // never initialised: releases nothing
    EXPECT_EQ(first.Init(), 1);
    EXPECT_EQ(second.Init(), 1);
    second.Uninit();
    // A repeated Uninit must release nothing, or it would take away the reference that first still
    // holds.
    second.Uninit();
    EXPECT_EQ(ComAddRef(), 1);  // first still holds COM
    EXPECT_EQ(ComRelease(), 1);
    first.Uninit();
    // A result of 0 shows that the count had returned to zero.
    EXPECT_EQ(ComAddRef(), 0);
    EXPECT_EQ(ComRelease(), 0);
}

}  // namespace
