#pragma once
// The device clock: local date and time as the game reads them (minutes, hours, month 0-11,
// day of the week 0 = Sunday, day of the month, full year) and an epoch time in ms.
//
// It runs on the loop's clock from a base time: by default the real local time when the clock
// is first used, then advancing exactly with the loop's steps, so a headless run is repeatable.
// Tests set it to any date and move it (the app closed for N hours). In a window the host calls
// followRealTime(): from then on every read is the real local time (so the time the app spent
// sent away or stalled is counted, as the heart clock needs).

#include <cstdint>

#include "engine/runtime/Loop.h"

namespace eng {

struct LocalDateTime {
    int fullYear = 1970;
    int month = 0;    // 0-11
    int date = 1;     // day of the month, 1-31
    int day = 4;      // day of the week, 0 = Sunday
    int hours = 0;    // 0-23
    int minutes = 0;  // 0-59
    int seconds = 0;  // 0-59
    int milliseconds = 0;
};

class DeviceClock : public LoopPart {
public:
    explicit DeviceClock(Loop& loop);
    // The device clock of the current loop.
    static DeviceClock& current();

    // Sets the local date and time now (month 0-11, like the game's date parts); out-of-range
    // parts carry over as in a calendar (minute 60 is the next hour). Stops following real time.
    void set(int fullYear, int month, int date, int hours, int minutes, int seconds = 0);
    // Moves the clock by ms (negative moves it back). Stops following real time.
    void advanceMs(std::int64_t ms);
    void advanceHours(double hours) { advanceMs(static_cast<std::int64_t>(hours * 3600000.0)); }
    // Every read returns the real local time from now on.
    void followRealTime();
    bool followsRealTime() const { return real_; }

    LocalDateTime now() const;
    int minutes() const { return now().minutes; }
    int hours() const { return now().hours; }
    int month() const { return now().month; }
    int day() const { return now().day; }    // day of the week, 0 = Sunday
    int date() const { return now().date; }  // day of the month
    int fullYear() const { return now().fullYear; }
    // Milliseconds since 1970 (UTC); never goes back while the loop runs, unless a test moves it.
    std::int64_t time() const;

    // Civil-time helpers (proleptic Gregorian; no time zone).
    static std::int64_t localMsFromParts(int fullYear, int month, int date, int hours, int minutes, int seconds);
    static LocalDateTime partsFromLocalMs(std::int64_t localMs);

private:
    std::int64_t localNowMs() const;
    Loop& loop_;
    bool real_ = false;
    std::int64_t baseLocalMs_ = 0;  // local time at baseFrame_
    std::int64_t baseFrame_ = 0;
    std::int64_t offsetMs_ = 0;  // local minus UTC
    mutable std::int64_t lastRealMs_ = 0;
};

}  // namespace eng
