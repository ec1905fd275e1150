/*
 * Supplies the current local time, from a replacement function when one is installed and from the
 * system otherwise, and formats a time as text. The replacement is process-wide and stays until an
 * empty function is installed.
 */
#include "data/profile/LocalClock.h"

#include <ctime>
#include <utility>

namespace Quillnest::Core {
namespace {

std::function<LocalDateTime()>& OverrideSlot() {
    static std::function<LocalDateTime()> slot;
    return slot;
}

LocalDateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The C library counts years from 1900 and months from 0, so 124 and 5 become 2024 and 6.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

namespace LocalClock {

LocalDateTime Now() {
    const auto& slot = OverrideSlot();
    return slot ? slot() : SystemNow();
}

void Override(std::function<LocalDateTime()> now) {
    OverrideSlot() = std::move(now);
}

}  // namespace LocalClock

std::string FormatGeneralDateTime(const LocalDateTime& t) {
    // Hours 0 and 12 both show as 12, while 15 shows as 3; the suffix below tells the halves of
    // the day apart.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::string out = std::to_string(t.month);
    out += '/';
    out += std::to_string(t.day);
    out += '/';
    out += std::to_string(t.year);
    out += ' ';
    out += std::to_string(hour12);
    out += ':';
    out += TwoDigits(t.minute);
    out += ':';
    out += TwoDigits(t.second);
    out += t.hour < 12 ? " AM" : " PM";
    return out;
}

}  // namespace Quillnest::Core
