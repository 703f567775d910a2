// Local date and time: the kernel's local-time query and file-time conversion. A test can
// install a source of its own; by default the host's clock and time zone answer.
#pragma once

#include <cstdint>

namespace platform {

// The kernel's date-time record, field for field.
struct DateTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1 to 12
    std::uint16_t dayOfWeek = 0;  // 0 Sunday to 6 Saturday
    std::uint16_t day = 0;        // 1 to 31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class LocalTimeSource {
public:
    virtual ~LocalTimeSource() = default;

    virtual DateTime Now() = 0;

    // A time in seconds since 1970-01-01 UTC (a file time, FileInfo::modified) as local time.
    virtual DateTime FromUtcSeconds(std::int64_t seconds) = 0;
};

// A source that always answers the same: for tests.
class FixedLocalTime : public LocalTimeSource {
public:
    explicit FixedLocalTime(const DateTime& now) : now_(now) {}

    void Set(const DateTime& now) { now_ = now; }
    DateTime Now() override { return now_; }
    DateTime FromUtcSeconds(std::int64_t) override { return now_; }

private:
    DateTime now_;
};

// Not owned; null restores the host's clock and time zone.
void InstallLocalTime(LocalTimeSource* source);

DateTime LocalNow();
DateTime LocalTimeFromUtc(std::int64_t seconds);

}  // namespace platform
