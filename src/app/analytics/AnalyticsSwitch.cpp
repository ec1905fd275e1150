/*
 * Combines two gates: the process-wide atomic is checked first, so a run switched off does not
 * read the saved setting.
 */
#include "app/analytics/AnalyticsSwitch.h"

#include <atomic>

#include "engine/Settings.h"

namespace Quillnest::Core::AnalyticsSwitch {
namespace {

std::atomic<bool> offForThisRun{false};

}  // namespace

bool IsOn() {
    if (offForThisRun.load()) return false;
    return engine::Settings::GetInt(SETTINGS_KEY, 1) != 0;
}

void SetOffForThisRun(bool off) {
    offForThisRun.store(off);
}

}  // namespace Quillnest::Core::AnalyticsSwitch
