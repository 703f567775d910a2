// The abstract lock; CriticalSection is its one implementation, ScopedLock its guard.
// (A member cannot bear its class's name, so the operations are Acquire and Release.)
#pragma once

class Lock {
public:
    virtual void Acquire() = 0;
    virtual void Release() = 0;
    virtual ~Lock() = default;
};
