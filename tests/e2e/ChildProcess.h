// A program started by a test, with its own environment; killed and reaped if the test ends
// before it does.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    // Environment changes: a name with a value sets it, a name with std::nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Standard error goes to the host file errorFile when one is named.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const Environment& changes, const std::string& errorFile = "");
    bool Signal(int signal) const;
    // The wait status once the program has ended, or nullopt when it runs on after the time.
    std::optional<int> WaitForExit(int timeoutMilliseconds);
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Milliseconds of the host's monotonic clock.
inline long long MonotonicMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

inline long long MonotonicMicroseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Polls the condition every 10 ms until it holds or the time is up (checked at least once).
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMilliseconds) {
    const long long end = MonotonicMilliseconds() + timeoutMilliseconds;
    while (!condition()) {
        if (MonotonicMilliseconds() >= end) {
            return false;
        }
        struct timespec pause = {0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

// How long a test waits for the game or the X server before it gives up.
inline constexpr int kPatienceMilliseconds = 20000;

}  // namespace e2e
