/*
 * Decides whether an interstitial may show now, by testing the switch, the first stage, the
 * interval since the last ad and the show window in that order and stopping at the first refusal.
 * The configuration rows are read again at each check, so a changed value counts from the next
 * one. CheckInterstitial is not a plain query: it can open a window or advance the counter, so
 * call it once per intended show. The last ad time belongs to User and is only corrected here, not
 * set when a show is allowed.
 */
#include "app/ads/AdPacing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Log.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Ads {

using Quillnest::Statics::DataBase;
using Quillnest::Statics::RemoteConfig;
using Quillnest::Util::Format;

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number with an optional sign, nothing else.
std::optional<int32_t> ParseWhole(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: " 12 " gives 12, while "12s" stops at the "s" and gives
    // none. A number too large for int32_t sets ec and is refused as well.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void AdPacing::Reset() {
    _prvTime.reset();
    _adCounter = 0;
    // Forgetting the reported keys lets a row that is still bad be logged once more.
    _reported.clear();
}

void AdPacing::ReportBadRow(const char* key, const std::string& value) {
    if (!_reported.insert(key).second) return;
    engine::Log::Error(
        Format("[AdManager.CheckInterstitial] 원격 설정 {0} 값이 없거나 잘못되었습니다: \"{1}\". "
               "전면 광고를 보여주지 않습니다.",
               key, value));
}

std::optional<int32_t> AdPacing::ReadInt(const char* key) {
    const RemoteConfig* row = DataBase::Get<RemoteConfig>(key);
    std::optional<int32_t> value = row ? ParseWhole(row->value) : std::nullopt;
    if (!value) ReportBadRow(key, row ? row->value : std::string("<missing>"));
    return value;
}

std::optional<std::pair<int32_t, int32_t>> AdPacing::ReadWindow() {
    const char* key = RemoteConfig::INTERSTIAL_N_SEC_N_SHOW;
    const RemoteConfig* row = DataBase::Get<RemoteConfig>(key);
    if (row) {
        const std::string_view text = row->value;
        const size_t split = text.find(';');
        // Exactly one semicolon is accepted: "60;3" reads as 60 seconds and 3 shows, while "60",
        // "60;3;1" and "60;-3" all count as bad rows.
        if (split != std::string_view::npos && text.find(';', split + 1) == std::string_view::npos) {
            const auto nSec = ParseWhole(text.substr(0, split));
            const auto nShow = ParseWhole(text.substr(split + 1));
            if (nSec && nShow && *nSec >= 0 && *nShow >= 0) return std::make_pair(*nSec, *nShow);
        }
    }
    ReportBadRow(key, row ? row->value : std::string("<missing>"));
    return std::nullopt;
}

bool AdPacing::CheckInterstitial(int32_t stage) {
    using Quillnest::Core::User;
    using Seconds = std::chrono::duration<double>;

    const auto enable = ReadInt(RemoteConfig::ENABLE_INTERSTITIAL);
    if (!enable) return false;
    if (*enable == 0) {
        engine::Log::Info("CheckInterstitial - false");
        return false;
    }
    const auto startLevel = ReadInt(RemoteConfig::INTERSTIAL_START_LEVEL);
    if (!startLevel) return false;
    if (stage < *startLevel) {
        engine::Log::Info(Format("CheckInterstitial - false : User.Stage {0}", User::Stage()));
        return false;
    }
    const auto interval = ReadInt(RemoteConfig::INTERSTIAL_INTERVAL);
    if (!interval) return false;
    // Read before the interval test, so a bad window row is reported even when the interval alone
    // would have refused.
    const auto window = ReadWindow();
    if (!window) return false;

    // Taken once, so the interval and the window are judged against the same moment.
    const auto now = AdClock::UtcNow();
    // A clock set back behind the last ad would otherwise hold ads off until it
    // caught up again (days, perhaps); counting from now costs one interval at most.
    if (User::LastAdTime() > now) User::SetLastAdTime(now);
    const double elapsed = Seconds(now - User::LastAdTime()).count();
    // A configured 5 is raised to 10 here. The limit itself passes: with 30 configured, 29.5
    // seconds are refused and 30 are enough.
    if (elapsed < std::max(MIN_INTERVAL_SECONDS, *interval)) {
        engine::Log::Info(Format("CheckInterstitial - false : interval {0} < {1}", elapsed, *interval));
        return false;
    }

    const auto [nSec, nShow] = *window;
    if (_prvTime && *_prvTime > now) _prvTime = now;  // the same for the window's start
    // The window is fixed, not sliding: it starts at the first check to get this far after the old
    // one ran out. With 60 seconds configured, a check at exactly 60 still falls in the old
    // window.
    if (!_prvTime || Seconds(now - *_prvTime).count() > nSec) {
        _prvTime = now;
        _adCounter = 0;
        return true;
    }
    const int32_t before = _adCounter++;
    if (before < nShow) return true;
    engine::Log::Info(Format("CheckInterstitial - false : N_SEC_N {0} < {1}", _adCounter, nShow));
    return false;
}

}  // namespace Quillnest::Ads
