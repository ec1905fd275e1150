// Whether an interstitial may be shown now: the remote configuration's switch,
// first stage, least interval since the last ad and the "n shows in n seconds"
// window. Times are UTC (AdClock), so a time-zone or daylight-saving change
// moves nothing. A missing or unreadable configuration row allows no
// interstitial, and says so once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/ads/AdClock.h"

namespace Quillnest::Ads {

class AdPacing {
  public:
    // The interval never counts as less than this many seconds.
    static constexpr int32_t MIN_INTERVAL_SECONDS = 10;

    bool CheckInterstitial(int32_t stage);

    // Start of the current window; none until the first window opens ("never shown").
    const std::optional<AdClock::Clock::time_point>& prvTime() const { return _prvTime; }
    int32_t adCounter() const { return _adCounter; }
    void Reset();

  private:
    // The row's whole-number value; none (with one log line per row) when the
    // row is missing or does not read as a whole number.
    std::optional<int32_t> ReadInt(const char* key);
    std::optional<std::pair<int32_t, int32_t>> ReadWindow();
    void ReportBadRow(const char* key, const std::string& value);

    std::optional<AdClock::Clock::time_point> _prvTime;
    int32_t _adCounter = 0;
    std::set<std::string> _reported;
};

}  // namespace Quillnest::Ads
