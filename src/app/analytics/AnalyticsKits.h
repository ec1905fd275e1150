// The four sinks the analytics fan out to. Until others are installed they are
// the local ones, all writing to the data folder's analytics file. Main thread.
#pragma once

#include <memory>

#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AppAnalyticsSink.h"
#include "app/analytics/AttributionSink.h"
#include "app/analytics/GameAnalyticsSink.h"
#include "app/analytics/SocialSink.h"

namespace Quillnest::Core {

class AnalyticsKits {
  public:
    struct Sinks {
        std::unique_ptr<GameAnalyticsSink> game;
        std::unique_ptr<AppAnalyticsSink> app;
        std::unique_ptr<SocialSink> social;
        std::unique_ptr<AttributionSink> attribution;
    };

    static GameAnalyticsSink& Game();
    static AppAnalyticsSink& App();
    static SocialSink& Social();
    static AttributionSink& Attribution();

    // Replaces the sinks; an empty slot gets a local sink on the default file.
    static void Install(Sinks sinks);
    // Four new local sinks on one file (a test's scratch file, another folder).
    static void InstallLocal(std::shared_ptr<AnalyticsLogFile> file);
    // Back to fresh local sinks on the default file at the next use.
    static void Reset();
};

}  // namespace Quillnest::Core
