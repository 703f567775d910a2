// The base of a thread that works in passes: Run loops while KeepRunning is 1, doing one pass
// and then Wait with its period; a stop request sets the wake event, so the wait ends at once.
// A subclass whose Run uses its own members must stop the thread in its own destructor: the
// base's destructor runs after those members are gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "app/Event.h"

class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Stops and joins, so a worker never goes while its thread runs.
    virtual ~WorkerThread();

    // The thread's body; the base does nothing.
    virtual void Run() {}
    // Ends a previous thread first, then starts a new one on Run: 0, or 1 when no thread
    // could be started (the worker stays idle).
    virtual int Start();
    // RequestStop, then waits without limit for the thread's end: 0, or 1 when that wait
    // failed (0 also when there was no thread).
    virtual int StopAndJoin();
    // Keep running := 0 and the wake event set.
    virtual void RequestStop();
    // 1 when the wake event was set, 0 on time-out; 0 milliseconds waits without limit.
    virtual int Wait(std::uint32_t milliseconds);
    // 1 while Run executes on the thread.
    virtual int IsRunning() { return running_.load(); }
    // 1 from Start until RequestStop.
    virtual int KeepRunning() { return keep_running_.load(); }

private:
    static void ThreadEntry(WorkerThread* worker);

    Event wake_;
    // Guards thread_: the new thread may stop or restart itself before Start has stored it.
    std::mutex handle_mutex_;
    std::thread thread_;
    // Written by one thread and read by the other.
    std::atomic<int> running_{0};
    std::atomic<int> keep_running_{0};
};
