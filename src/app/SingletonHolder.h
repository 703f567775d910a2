// The holder of a lazily created singleton: the instance is created on first use, from any
// thread, under the holder's lock, and deleted when the holder goes at process exit.
// Global() builds the holder itself on first use, so no order of static initialisation
// across files matters; tests reset a singleton with Global().DestroyInstance().
#pragma once

#include <new>

#include "app/CriticalSection.h"
#include "app/ScopedLock.h"

template <typename T>
class SingletonHolder {
public:
    static SingletonHolder& Global() {
        static SingletonHolder holder;
        return holder;
    }

    SingletonHolder() = default;
    SingletonHolder(const SingletonHolder&) = delete;
    SingletonHolder& operator=(const SingletonHolder&) = delete;
    virtual ~SingletonHolder() { DestroyInstance(); }

    // Null only when the allocation failed; the next call tries again. The pointer is only
    // read under the lock, so two threads never create two instances.
    T* Instance() {
        ScopedLock guard(lock_);
        if (instance_ == nullptr) {
            instance_ = new (std::nothrow) T();
        }
        return instance_;
    }

    virtual void DestroyInstance() {
        ScopedLock guard(lock_);
        delete instance_;
        instance_ = nullptr;
    }

private:
    CriticalSection lock_;
    T* instance_ = nullptr;
};
