/*
 * Keeps one process-wide set of sinks and hands out references into it. The accessors go through
 * Ready(), which fills empty slots first, so local sinks are built at the first use and again
 * after Reset(). Install(), InstallLocal() and Reset() replace the whole set and destroy the
 * previous sinks, so a reference got from an accessor must not be kept across those calls.
 */
#include "app/analytics/AnalyticsKits.h"

#include <utility>

#include "app/analytics/LocalAppAnalyticsSink.h"
#include "app/analytics/LocalAttributionSink.h"
#include "app/analytics/LocalGameAnalyticsSink.h"
#include "app/analytics/LocalSocialSink.h"

namespace Quillnest::Core {
namespace {

AnalyticsKits::Sinks& Slot() {
    static auto* sinks = new AnalyticsKits::Sinks();  // process-wide; used while statics are torn down
    return *sinks;
}

std::shared_ptr<AnalyticsLogFile> DefaultFile() {
    return std::make_shared<AnalyticsLogFile>([] { return AnalyticsLogFile::DefaultPath(); });
}

// Leaves installed sinks alone. The local ones share a single file object, and with it one lock
// and one failure state.
void FillEmpty(AnalyticsKits::Sinks& s, const std::shared_ptr<AnalyticsLogFile>& file) {
    if (!s.game) s.game = std::make_unique<LocalGameAnalyticsSink>(file);
    if (!s.app) s.app = std::make_unique<LocalAppAnalyticsSink>(file);
    if (!s.social) s.social = std::make_unique<LocalSocialSink>(file);
    if (!s.attribution) s.attribution = std::make_unique<LocalAttributionSink>(file);
}

AnalyticsKits::Sinks& Ready() {
    auto& s = Slot();
    if (!s.game || !s.app || !s.social || !s.attribution) FillEmpty(s, DefaultFile());
    return s;
}

}  // namespace

GameAnalyticsSink& AnalyticsKits::Game() {
    return *Ready().game;
}

AppAnalyticsSink& AnalyticsKits::App() {
    return *Ready().app;
}

SocialSink& AnalyticsKits::Social() {
    return *Ready().social;
}

AttributionSink& AnalyticsKits::Attribution() {
    return *Ready().attribution;
}

void AnalyticsKits::Install(Sinks sinks) {
    Slot() = std::move(sinks);
}

void AnalyticsKits::InstallLocal(std::shared_ptr<AnalyticsLogFile> file) {
    Sinks sinks;
    FillEmpty(sinks, file ? file : DefaultFile());
    Slot() = std::move(sinks);
}

void AnalyticsKits::Reset() {
    Slot() = Sinks{};
}

}  // namespace Quillnest::Core
