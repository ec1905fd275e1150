// The process state behind Analytics, shared by the files that implement it.
// Not for use outside the analytics.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsClock.h"

namespace Quillnest::Core {

struct Analytics::State {
    // Start of the current play, reset by each start event.
    AnalyticsClock::TimePoint playStartTime = AnalyticsClock::Now();
    // Extra and user-property parameters, in the order they were first added;
    // replacing a value keeps its place.
    std::vector<std::pair<std::string, ParamAction>> additionalParam;
    std::vector<std::pair<std::string, std::string>> userPropertyParam;
    // How long each placement's rewarded video played, from the moment its timer
    // stopped (the video closed or rewarded) until its result event reports it.
    std::map<std::string, int64_t, std::less<>> rewardedDurations;
};

}  // namespace Quillnest::Core
