/*
 * Keeps local time as a base plus the loop frames counted since, or reads the system clock on each
 * call once real time is followed. Setting or moving the clock picks a new base and returns it to
 * frame counting. Dates are turned into day numbers and back with integer arithmetic alone, which
 * works before 1970 too because divisions that may meet negative values round down.
 */
#include "engine/runtime/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace eng {

namespace {

// Rounds toward minus infinity where C++ rounds toward zero: -1 / 12 gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a civil date (month 1-12).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, 146097 days. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe
    // 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes leap days out before dividing by 365. On an era's last day, doe 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

std::int64_t realUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The offset in force at that instant, daylight saving included; 0 when the conversion fails.
std::int64_t localOffsetMs(std::int64_t utcMs) {
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm lt{};
    if (!localtime_r(&t, &lt)) return 0;
    return static_cast<std::int64_t>(lt.tm_gmtoff) * 1000;
}

}  // namespace

DeviceClock::DeviceClock(Loop& loop) : loop_(loop) {
    const std::int64_t utc = realUtcMs();
    offsetMs_ = localOffsetMs(utc);
    baseLocalMs_ = utc + offsetMs_;
    baseFrame_ = loop_.frame();
}

DeviceClock& DeviceClock::current() { return Loop::current().part<DeviceClock>(); }

std::int64_t DeviceClock::localMsFromParts(int fullYear, int month, int date, int hours, int minutes, int seconds) {
    // Month may be out of 0-11: carry it into the year first.
    std::int64_t y = fullYear + floorDiv(month, 12);
    // Month 12 becomes January of the next year, month -1 December of the year before.
    const int m = static_cast<int>(month - floorDiv(month, 12) * 12) + 1;
    // Counting from the first of the month lets `date` overflow: 0 is the last day of the month
    // before.
    const std::int64_t days = daysFromCivil(y, m, 1) + (date - 1);
    return ((days * 24 + hours) * 60 + minutes) * 60000LL + seconds * 1000LL;
}

LocalDateTime DeviceClock::partsFromLocalMs(std::int64_t localMs) {
    LocalDateTime r;
    const std::int64_t days = floorDiv(localMs, 86400000LL);
    std::int64_t msOfDay = localMs - days * 86400000LL;
    std::int64_t y = 0;
    int m = 1, d = 1;
    civilFromDays(days, y, m, d);
    r.fullYear = static_cast<int>(y);
    r.month = m - 1;
    r.date = d;
    r.day = static_cast<int>((floorDiv(days + 4, 7) * -7) + days + 4);  // 1970-01-01 was a Thursday
    r.hours = static_cast<int>(msOfDay / 3600000LL);
    msOfDay %= 3600000LL;
    r.minutes = static_cast<int>(msOfDay / 60000LL);
    msOfDay %= 60000LL;
    r.seconds = static_cast<int>(msOfDay / 1000LL);
    r.milliseconds = static_cast<int>(msOfDay % 1000LL);
    return r;
}

void DeviceClock::set(int fullYear, int month, int date, int hours, int minutes, int seconds) {
    real_ = false;
    baseLocalMs_ = localMsFromParts(fullYear, month, date, hours, minutes, seconds);
    baseFrame_ = loop_.frame();
}

void DeviceClock::advanceMs(std::int64_t ms) {
    if (real_) {
        // Read while real_ is still true, so the move starts from the real time and not from the
        // old base.
        baseLocalMs_ = localNowMs();
        baseFrame_ = loop_.frame();
        real_ = false;
    }
    baseLocalMs_ += ms;
}

void DeviceClock::followRealTime() { real_ = true; }

std::int64_t DeviceClock::localNowMs() const {
    if (real_) {
        const std::int64_t utc = realUtcMs();
        return utc + localOffsetMs(utc);
    }
    // Whole frames: 1000/30 ms each, rounded down to the ms.
    const std::int64_t frames = loop_.frame() - baseFrame_;
    // Multiplied before dividing, so rounding does not build up: at 30 frames a second, 1, 2 and 3
    // frames give 33, 66 and 100 ms.
    return baseLocalMs_ + frames * 1000 / kFramesPerSecond;
}

LocalDateTime DeviceClock::now() const { return partsFromLocalMs(localNowMs()); }

std::int64_t DeviceClock::time() const {
    if (real_) {
        std::int64_t utc = realUtcMs();
        if (utc < lastRealMs_) utc = lastRealMs_;  // the wall clock stepped back: hold
        lastRealMs_ = utc;
        return utc;
    }
    // Uses the offset taken at construction, even for a date set in another season.
    return localNowMs() - offsetMs_;
}

}  // namespace eng
