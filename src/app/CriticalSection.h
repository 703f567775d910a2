// A re-entrant lock: the owning thread may acquire it again and must release it as often.
// The main window's listener list and the singleton holders rely on that.
#pragma once

#include <mutex>

#include "app/Lock.h"

class CriticalSection : public Lock {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Acquire() override { mutex_.lock(); }
    void Release() override { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
