// The game-analytics sink of this machine: every event becomes a "game" line of
// the analytics file, carrying the custom dimension once one is set.
#pragma once

#include <memory>
#include <string>

#include "app/analytics/AnalyticsLogFile.h"
#include "app/analytics/AnalyticsTimers.h"
#include "app/analytics/GameAnalyticsSink.h"

namespace Quillnest::Core {

class LocalGameAnalyticsSink final : public GameAnalyticsSink {
  public:
    // Passed as the first argument of each file_->Write call in this class, which marks the lines
    // as coming from this kit.
    static constexpr const char* KIT = "game";

    explicit LocalGameAnalyticsSink(std::shared_ptr<AnalyticsLogFile> file);

    void SetBuild(std::string_view build) override;
    // Writes a line on each call; repeated calls are not filtered.
    void Initialize() override;
    // There is no way back: once subscribed, the sink stays so for its lifetime.
    void SubscribeImpressions() override;
    void SetCustomDimension01(std::string_view value) override;
    void Progression(GAProgressionStatus status, std::string_view progression01,
                     std::string_view progression02, std::optional<int32_t> score) override;
    void Design(std::string_view eventId) override;
    void Resource(GAResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                  std::string_view itemId) override;
    void Ad(const GAAdEvent& event) override;
    void Impression(const ImpressionData& data) override;
    void StartTimer(std::string_view key) override;
    void PauseTimer(std::string_view key) override;
    void ResumeTimer(std::string_view key) override;
    std::optional<int64_t> StopTimer(std::string_view key) override;

  private:
    // For events that should carry the dimension; a new event method should end here and not in
    // file_->Write.
    void Write(std::string_view type, nlohmann::ordered_json fields);

    // Used without a null check, so the constructor must be given a real file.
    std::shared_ptr<AnalyticsLogFile> file_;
    std::string build_;
    // Empty means no dimension is set.
    std::string dimension01_;
    bool impressionsSubscribed_ = false;
    // The time from StopTimer goes back to the caller, who can pass it on as
    // GAAdEvent::durationMs.
    AnalyticsTimers timers_;
};

}  // namespace Quillnest::Core
