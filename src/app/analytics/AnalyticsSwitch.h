// Whether analytics are written at all. The settings key turns them off for good
// (0 = off; absent or any other value = on); the host turns them off for one run
// (a command-line flag) without touching the saved choice. While off, nothing
// is written; the once-only markers still advance, so turning analytics back
// on never replays an install's first events.
#pragma once

namespace Quillnest::Core::AnalyticsSwitch {

inline constexpr const char* SETTINGS_KEY = "analytics_enabled";

bool IsOn();
// Off for this process only; false gives the decision back to the setting.
void SetOffForThisRun(bool off);

}  // namespace Quillnest::Core::AnalyticsSwitch
