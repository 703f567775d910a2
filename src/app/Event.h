// The abstract event and its one implementation: an auto-reset event (a successful wait
// resets it), not signalled at creation.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class EventBase {
public:
    virtual void Set() = 0;
    virtual void Reset() = 0;
    // 0 when the event was signalled, 1 on time-out, 2 on any other failure; 0 milliseconds
    // waits without limit (there is no polling wait).
    virtual int Wait(std::uint32_t milliseconds) = 0;
    virtual ~EventBase() = default;
};

class Event : public EventBase {
public:
    static constexpr int kSignalled = 0;
    static constexpr int kTimedOut = 1;
    static constexpr int kFailed = 2;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set() override;
    void Reset() override;
    int Wait(std::uint32_t milliseconds) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};
