/*
 * Set and Wait meet at one flag guarded by the mutex, so a Set that comes before the Wait is not
 * lost.
 */
#include "app/Event.h"

#include <chrono>

void Event::Set() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        signalled_ = true;
    }
    changed_.notify_one();
}

void Event::Reset() {
    std::lock_guard<std::mutex> guard(mutex_);
    signalled_ = false;
}

int Event::Wait(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> guard(mutex_);
    const auto signalled = [this] { return signalled_; };
    if (milliseconds == 0) {
        changed_.wait(guard, signalled);
    } else if (!changed_.wait_for(guard, std::chrono::milliseconds(milliseconds), signalled)) {
        return kTimedOut;
    }
    // Taken under the lock, so one Set lets only one waiter through.
    signalled_ = false;
    return kSignalled;
}
