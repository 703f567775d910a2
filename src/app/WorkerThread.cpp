#include "app/WorkerThread.h"

#include <system_error>

WorkerThread::~WorkerThread() {
    StopAndJoin();
}

void WorkerThread::ThreadEntry(WorkerThread* worker) {
    if (worker == nullptr) {
        return;
    }
    // Run starts only once Start has stored this thread's handle.
    { std::lock_guard<std::mutex> stored(worker->handle_mutex_); }
    worker->running_.store(1);
    worker->Run();
    worker->running_.store(0);
}

int WorkerThread::Start() {
    if (StopAndJoin() != 0) {
        return 1;
    }
    keep_running_.store(1);
    // The previous stop request must not end the new thread's first wait.
    wake_.Reset();
    try {
        std::lock_guard<std::mutex> guard(handle_mutex_);
        thread_ = std::thread(&WorkerThread::ThreadEntry, this);
    } catch (const std::system_error&) {
        keep_running_.store(0);
        return 1;
    }
    return 0;
}

void WorkerThread::RequestStop() {
    keep_running_.store(0);
    wake_.Set();
}

int WorkerThread::StopAndJoin() {
    RequestStop();
    std::thread finishing;
    {
        std::lock_guard<std::mutex> guard(handle_mutex_);
        if (!thread_.joinable()) {
            return 0;
        }
        if (thread_.get_id() == std::this_thread::get_id()) {
            // A thread cannot wait for its own end; it ends when Run returns, and the next
            // StopAndJoin from another thread joins it.
            return 1;
        }
        finishing = std::move(thread_);
    }
    finishing.join();
    return 0;
}

int WorkerThread::Wait(std::uint32_t milliseconds) {
    return wake_.Wait(milliseconds) == Event::kSignalled ? 1 : 0;
}
