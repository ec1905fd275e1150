// The store's review kit on the desktop: a small rating card (five stars and
// "Later") over the game, drawn with the engine's UI model. The chosen stars go
// to the ad analytics sink. Headless, a script decides: the setting
// "review_mode" (ok, request_error, launch_error, store_not_found) picks the
// outcome and "review_rating" (1 to 5, 0 for "Later") the player's choice.
//
// A component on its own object that survives scene loads; it holds the
// requests in flight and answers them from its update, on real time.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/review/IReviewManager.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Quillnest::Core {

struct DesktopReviewScript {
    ReviewErrorCode requestResult = ReviewErrorCode::NoError;
    ReviewErrorCode launchResult = ReviewErrorCode::NoError;
    int rating = 5;  // 0: "Later"
    bool scriptedPlayer = true;
    double requestSeconds = 0.3;  // real time until the request answers
    double pickSeconds = 1.0;     // a scripted player chooses this long after the card appears
};

class DesktopReviewService : public engine::Component {
  public:
    static constexpr const char* MODE_KEY = "review_mode";
    static constexpr const char* RATING_KEY = "review_rating";
    static constexpr int SORTING_ORDER = 32500;

    // The service of the current engine, made on first use.
    static DesktopReviewService& Shared();
    static std::shared_ptr<IReviewManager> CreateManager();
    // Whether a script plays the player (headless runs) or the player does.
    static void SetScriptedPlayer(bool scripted);
    // The script from the settings; an unreadable value is logged and read as the default.
    static DesktopReviewScript ScriptFromSettings();

    DesktopReviewScript script;

    void Request(IReviewManager::RequestDone done);
    void Launch(const ReviewInfo& info, IReviewManager::LaunchDone done);

    bool IsCardOpen() const;
    // Presses a star (1 to 5) or "Later" (0) as the player would; false when the card is not up.
    bool Pick(int stars);
    int pending() const { return static_cast<int>(_requests.size() + (_launch ? 1 : 0)); }

    void Update() override;

  private:
    struct PendingRequest {
        double left;
        IReviewManager::RequestDone done;
    };
    struct PendingLaunch {
        double left;  // until a scripted pick, or a failure answers
        bool card;
        IReviewManager::LaunchDone done;
    };

    void BuildCard();
    void ShowCard(bool show);
    void Answer(ReviewErrorCode code);
    void Chosen(int stars);

    std::deque<PendingRequest> _requests;
    std::optional<PendingLaunch> _launch;
    int _nextToken = 1;
    engine::Ref<engine::GameObject> _card;
};

}  // namespace Quillnest::Core
