// The local wall clock as the profile sees it: the calendar date that daily
// counters follow, and the time stamps written into the profile. Tests replace it
// to play a day change or a fixed moment.
#pragma once

#include <functional>
#include <string>

namespace Quillnest::Core {

struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;

    // The whole calendar date as one number, yyyymmdd, so two days compare equal
    // only when year, month and day all match.
    int DateKey() const { return year * 10000 + month * 100 + day; }
};

namespace LocalClock {

LocalDateTime Now();
// An empty function returns to the system clock.
void Override(std::function<LocalDateTime()> now);

}  // namespace LocalClock

// The general date-and-time form of the "en-US" culture, which the profile's
// time stamps have always used: "6/15/2024 3:04:05 PM".
std::string FormatGeneralDateTime(const LocalDateTime& t);

}  // namespace Quillnest::Core
