#include "app/analytics/AnalyticsHelper.h"

#include <cmath>
#include <cstdint>

#include "app/analytics/Analytics.h"
#include "data/profile/User.h"

namespace QuillnestAssets::Common {
namespace {

using Quillnest::Core::Analytics;
using Quillnest::Core::User;

// floor(multiply x 10) as a whole number; a value out of range is clamped
// rather than converted (which would be undefined).
int32_t Tenths(float multiply) {
    const double tenths = std::floor(static_cast<double>(multiply) * 10.0);
    if (!std::isfinite(tenths)) return 0;
    if (tenths >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (tenths <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(tenths);
}

}  // namespace

void AnalyticsHelper::SendEvent_StartIngame() {
    Analytics::Event_Start(Analytics::PROGRESSION_EVENT, User::Stage(), -1, 0);
}

void AnalyticsHelper::SendEvent_SuccessIngame(float multiply) {
    Analytics::Event_Complete(Analytics::PROGRESSION_EVENT, User::Stage() - 1, Tenths(multiply), 0, -1, 0, 0);
}

void AnalyticsHelper::SendEvent_FailIngame() {
    Analytics::Event_Fail(Analytics::PROGRESSION_EVENT, User::Stage(), 0);
}

}  // namespace QuillnestAssets::Common
