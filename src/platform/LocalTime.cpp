/*
 * Gives local date and time through one replaceable source. Both queries go through Source(),
 * which takes the installed source or else the host's clock and time zone. The pointer is read
 * anew on each call, so an installed source must live until it is replaced.
 */
#include "platform/LocalTime.h"

#include <time.h>

namespace platform {
namespace {

DateTime FromTm(const struct tm& parts, std::uint16_t milliseconds) {
    DateTime result;
    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January
    // 2024.
    result.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    result.month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    result.dayOfWeek = static_cast<std::uint16_t>(parts.tm_wday);
    result.day = static_cast<std::uint16_t>(parts.tm_mday);
    result.hour = static_cast<std::uint16_t>(parts.tm_hour);
    result.minute = static_cast<std::uint16_t>(parts.tm_min);
    // A leap second shows as 59, as the kernel's record has no 60.
    result.second = static_cast<std::uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    result.milliseconds = milliseconds;
    return result;
}

DateTime HostLocal(time_t seconds, std::uint16_t milliseconds) {
    struct tm parts {};
    // This fails when the year does not fit in struct tm; the caller then gets a record of zeros,
    // whose month 0 is no real month.
    if (localtime_r(&seconds, &parts) == nullptr) {
        return DateTime{};
    }
    return FromTm(parts, milliseconds);
}

class HostLocalTime : public LocalTimeSource {
public:
    DateTime Now() override {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        // The division rounds down, so 999999999 nanoseconds give 999 and never 1000.
        return HostLocal(now.tv_sec, static_cast<std::uint16_t>(now.tv_nsec / 1000000));
    }

    DateTime FromUtcSeconds(std::int64_t seconds) override {
        return HostLocal(static_cast<time_t>(seconds), 0);
    }
};

// Returns the pointer by reference so that InstallLocalTime can assign to it.
LocalTimeSource*& Installed() {
    static LocalTimeSource* installed = nullptr;
    return installed;
}

LocalTimeSource& Source() {
    static HostLocalTime host;
    LocalTimeSource* installed = Installed();
    return installed != nullptr ? *installed : host;
}

}  // namespace

void InstallLocalTime(LocalTimeSource* source) {
    Installed() = source;
}

DateTime LocalNow() {
    return Source().Now();
}

DateTime LocalTimeFromUtc(std::int64_t seconds) {
    return Source().FromUtcSeconds(seconds);
}

}  // namespace platform
