// The store's review kit as the game uses it: ask for a review flow, then
// launch it with what the request gave. Both steps answer later, once each.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/review/ReviewErrorCode.h"

namespace Quillnest::Core {

// What a granted request hands to the launch.
struct ReviewInfo {
    int token = 0;
};

class IReviewManager {
  public:
    using RequestDone = std::function<void(ReviewErrorCode error, std::optional<ReviewInfo> info)>;
    using LaunchDone = std::function<void(ReviewErrorCode error)>;

    virtual ~IReviewManager() = default;
    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
};

}  // namespace Quillnest::Core
