// Holds a lock from its creation to the end of its scope, on every path out of it.
#pragma once

#include "app/Lock.h"

class ScopedLock {
public:
    explicit ScopedLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
    ~ScopedLock() { lock_.Release(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lock& lock_;
};
