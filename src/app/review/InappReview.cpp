/*
 * Show runs a chain of callbacks: it records the prompt, picks a manager, asks for a review flow,
 * and launches it only when the request succeeds with a result. The steps are followed through log
 * lines, and nothing is returned to the caller.
 */
#include "app/review/InappReview.h"

#include <string>

#include "app/ads/AdAnalyticsSink.h"
#include "app/review/DesktopReviewService.h"
#include "engine/Log.h"

namespace Quillnest::Core {

namespace {

InappReview::ManagerFactory& Factory() {
    static InappReview::ManagerFactory factory;
    return factory;
}

}  // namespace

void InappReview::SetManagerFactory(ManagerFactory factory) {
    Factory() = std::move(factory);
}

void InappReview::Show() {
    // Sent before anything is requested, so it also covers calls where no prompt appears.
    Quillnest::Ads::AdAnalytics::Sink().PromptRatings();
    engine::Log::Info("Review - Request");
    // The factory is asked on every call, so a change of factory takes effect at the next Show.
    std::shared_ptr<IReviewManager> manager = Factory() ? Factory()() : DesktopReviewService::CreateManager();
    if (!manager) {
        engine::Log::Info("Review - Wait");
        return;  // no review kit on this platform
    }
    // The manager lives until its last answer: the handlers hold it.
    manager->RequestReviewFlow([manager](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        engine::Log::Info("Review - Complete");
        if (error != ReviewErrorCode::NoError) {
            engine::Log::Info("Review - ErrorCode : $" + std::string(ReviewErrorCodeName(error)));
            return;
        }
        if (!info) {
            engine::Log::Warning("[InappReview.Show] 리뷰 요청이 성공했지만 결과가 없습니다.");
            return;
        }
        engine::Log::Info("Review - LaunchReviewFlow");
        manager->LaunchReviewFlow(*info, [manager](ReviewErrorCode launchError) {
            engine::Log::Info("Review - LaunchReviewFlow - complete");
            // Other launch errors get only the line above.
            if (launchError == ReviewErrorCode::ErrorLaunchingFlow)
                engine::Log::Info("Review - LaunchReviewFlow - ErrorLaunchingFlow");
        });
    });
    engine::Log::Info("Review - Wait");
}

}  // namespace Quillnest::Core
