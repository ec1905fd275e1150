// The one place the game reports what the user does. Each event operation fans
// one happening out to up to four sinks (game analytics, app analytics, social,
// attribution; see AnalyticsKits): progression, funnel, resource and ad events,
// user properties, once-only install events and the revenue of shown ads. The
// ad layer reports every ad happening through the hooks at the end. Main thread.
//
// App-analytics events are sent only while the social kit reports itself
// initialised, except those documented as "always". Parameters whose value is
// missing are left out of an event, never sent as null.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/analytics/AnalyticsImpressionData.h"
#include "app/analytics/AnalyticsNames.h"
#include "app/analytics/AnalyticsParam.h"
#include "app/analytics/AnalyticsString.h"

namespace Quillnest::Core {

class Analytics {
  public:
    using FB_PARAM = AnalyticsNames::FB_PARAM;
    using FB_EVENT = AnalyticsNames::FB_EVENT;
    using Ad_Action = AnalyticsNames::Ad_Action;
    using Event_Action = AnalyticsNames::Event_Action;
    using Noti_Placement = AnalyticsNames::Noti_Placement;
    using Custom_Category = AnalyticsNames::Custom_Category;
    using Custom_SubCategory = AnalyticsNames::Custom_SubCategory;
    using Custom_OutCome = AnalyticsNames::Custom_OutCome;
    // An extra parameter computed when an event is built; nothing means "no value"
    // and the parameter is left out.
    using ParamAction = std::function<std::optional<std::string>()>;

    static constexpr const char* PROGRESSION_EVENT = "level";
    static constexpr const char* SDK_NAME = "applovin";  // the network named on every ad event

    // Last error codes of the ad mediation, written by the ad adapter (-1 after a
    // rewarded video's wait timed out); the failed-show events report their category.
    static inline int32_t latestRewardedVideoError = 0;
    static inline int32_t latestInterstitialError = 0;

    // What the build says about itself: the version that decides the install's
    // cohort, the build number the game analytics carry, and whether this is a
    // development build (which logs each impression). The program sets it before
    // Init; by default the version of this program and not a development build.
    struct BuildInfo {
        std::string version;
        std::string build;
        bool isDev = false;
    };
    static void SetBuildInfo(BuildInfo info);
    static const BuildInfo& GetBuildInfo();

    // Game analytics up with the build number and the impression subscription,
    // the first-open events, and the cohort: "NEW" for an install first seen on
    // this version, "OLD" ever after an update.
    static void Init();

    static void SetUserProperty(std::string_view key, std::string_view value);
    static void RegistParamAction(std::string_view key, ParamAction action);
    static bool IsSendedEvent(std::string_view eventName);
    static void SetSendedEvent(std::string_view eventName);

    // Always: the event without parameters.
    static void LogFirebase(std::string_view eventName);
    // `param` = value, then the extra and user-property parameters.
    static void LogFirebase(std::string_view eventName, FB_PARAM param, std::string_view value);

    // Design events "{category}:{sub_category}:{outcome}".
    static void EVENT_Custom(Custom_Category category, Custom_SubCategory subCategory,
                             Custom_OutCome outcome);
    static void EVENT_Custom(Custom_Category category, std::string_view subCategory, Custom_OutCome outcome);
    static void Event_Tutorial_Funnel(std::string_view subCategory, Custom_OutCome outcome);
    static void Event_Normal_Funnel(std::string_view subCategory, Custom_OutCome outcome);

    // Progression. A negative item_name or fail, or a level_type or click_count of
    // 0 or less, is left out. A playTime of 0 means "since the last start event".
    static void Event_Start(std::string_view progression, int32_t stage, int32_t item_name,
                            int32_t level_type);
    static void Event_Complete(std::string_view progression, int32_t stage, int32_t success, double playTime,
                               int32_t fail, int32_t level_type, int32_t click_count);
    static void Event_Adjust_Complete(int32_t stage);
    static void Event_Fail(std::string_view progression, int32_t stage, int32_t score);
    // The day-based form; `progression` is not used.
    static void Event_StartV2(std::string_view progression, int32_t day, int32_t theme, int32_t step,
                              std::string_view stepName, int32_t item_name, int32_t level_type);
    static void Event_CompleteV2(std::string_view progression, int32_t day, int32_t theme, int32_t step,
                                 std::string_view stepName, int32_t success, bool isDayComplete,
                                 double playTime, int32_t fail, int32_t level_type);

    // Once per install and first taps.
    static void EVENT_FirstOpen();
    static void EVENT_FirstTap();
    static void EVENT_VisitShop();  // always sent
    static void EVENT_VisitShop01();
    static void EVENT_VisitShop02();
    static void EVENT_VisitUpgrade();
    static void EVENT_BuyShop01();
    static void EVENT_BuyShop02();
    static void EVENT_BuyUpgrade();
    static void EVENT_NewUnlock(int32_t step);  // steps 1 to 3
    static void EVENT_StartShade(int32_t order);
    static void EVENT_EndShade(int32_t order);

    static void Event_Upgrade(std::string_view name, int32_t level);
    static void Event_GetCoin(std::string_view currency, int32_t amount, AnalyticsString::ItemType itemType,
                              std::string_view placement);
    static void Event_UseCoin(std::string_view currency, int32_t amount, AnalyticsString::ItemType itemType,
                              std::string_view placement);
    static void EVENT_MobileNotification(Event_Action action, Noti_Placement placement);

    // Ads.
    static void EVENT_AdInterstitial(Ad_Action action, std::string_view placement);  // always sent
    // A `rewarded` or `close` carries how long the video played, when it was timed.
    static void EVENT_AdReward(Ad_Action action, std::string_view placement, bool isFirst);
    static void EVENT_ShopAdRewared();
    static void EVENT_AdImpression();
    static void EVENT_AdOpen(Ad_Action action, std::string_view placement);  // always sent

    // The game-analytics ad-error category of a mediation error code.
    static int32_t getLatestAdError(int32_t errorCode);

    // Hooks of the ad adapter.
    static void HandleRewardedAdFailedToLoad(int32_t code);
    static void HandleRewardedAdFailedToShow(std::string_view placement);
    static void OnApplicationPause(bool pauseStatus, std::string_view placement);
    static void HandleRewardedAdOpening(std::string_view placement);  // starts the video's timer
    static void HandleUserEarnedReward(std::string_view placement);
    static void HandleRewardedAdClosed(std::string_view placement);
    static void HandleInterstitialFailedToLoad(int32_t code);
    static void HandleInterstitialFailedToShow(std::string_view placement);
    static void HandleInterstitialOpened(std::string_view placement);
    static void HandleInterstitialLeftApplication(std::string_view placement);
    static void HandleBannerFailedToLoad(int32_t code);
    static void HandleBannerOpened();
    static void HandleImpressionSuccessEvent(const ImpressionData* impressionData);  // null: nothing
    static void HandleAdClickedEvent(std::string_view adUnitId);

    // Forgets this process's state (start time, error codes, extra and user
    // parameters, rewarded-video durations, the cached tokens), as a new process
    // would start. The saved once-only markers stay.
    static void ResetProcessState();

  private:
    struct State;
    static State& state();

    static void AppendExtra(AnalyticsParams& params);
    static void AppendUser(AnalyticsParams& params);
    static void SendApp(FB_EVENT event, const AnalyticsParams& params, bool always);
    static void SendToken(const std::string& token);
    static void SendTokenOncePerInstall(const std::string& token);
    static double SecondsSincePlayStart();
    static std::optional<int64_t> TakeRewardedDuration(std::string_view placement);
    static void StopRewardedTimer(std::string_view placement);
};

}  // namespace Quillnest::Core
