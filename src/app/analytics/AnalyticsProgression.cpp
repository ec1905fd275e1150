// The progression events: a stage (or a day of a themed step) started,
// completed or failed.
#include <string>

#include "app/analytics/AdjustEvents.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsParamList.h"
#include "app/analytics/AnalyticsState.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Core {
namespace {

using detail::IntegerParam;
using detail::NumberParam;
using detail::TextParam;
using FB_PARAM = Analytics::FB_PARAM;
using Util::Format;

// Pads to at least three digits: 7 gives "007", while 1234 stays "1234".
std::string D3(int32_t v) {
    return Format("{0:D3}", v);
}

// The stage is not padded here: "Main" and 12 give "Main_12".
std::string LevelName(std::string_view progression, int32_t stage) {
    return Format("{0}_{1}", progression, stage);
}

std::string DayPart(int32_t day) {
    return Format("Day{0:00}", day);
}

std::string ThemeStepPart(int32_t theme, int32_t step) {
    return Format("Theme{0:00}-Step{1:00}", theme, step);
}

// Unlike DayPart(), the day is not padded. Day 2 with step 3 named "x" gives "Day2:Step3_x"; step
// 0 stands for the day itself and gives "Day2".
std::string DayFunnel(int32_t day, int32_t step, std::string_view stepName) {
    std::string sub = Format("Day{0}", day);
    if (step != 0) sub += Format(":Step{0}_{1}", step, stepName);
    return sub;
}

// The tutorial levels 1 to 6 have their own design events.
bool IsTutorialStage(int32_t stage) {
    return stage >= 1 && stage <= 6;
}

// Needs a stage from 1 to 6, so callers check IsTutorialStage() first. Level01 is 2, so stage 3
// gives 2 + 3 - 1 = 4, which is Level03.
Analytics::Custom_SubCategory TutorialLevel(int32_t stage) {
    return static_cast<Analytics::Custom_SubCategory>(
        static_cast<int32_t>(Analytics::Custom_SubCategory::Level01) + stage - 1);
}

}  // namespace

void Analytics::Event_Start(std::string_view progression, int32_t stage, int32_t item_name,
                            int32_t level_type) {
    // Event_Complete() measures from this moment when it gets no play time.
    state().playStartTime = AnalyticsClock::Now();
    AnalyticsKits::Game().Progression(GAProgressionStatus::Start, LevelName(progression, stage), "",
                                      std::nullopt);

    AnalyticsParams params{TextParam(FB_PARAM::level_name, D3(stage))};
    // Item 0 is a real item and is sent as "000"; a negative number means there is none. For
    // level_type below, 0 already means none.
    if (item_name >= 0) params.push_back(TextParam(FB_PARAM::item_name, D3(item_name)));
    if (level_type > 0) params.push_back(TextParam(FB_PARAM::level_type, std::to_string(level_type)));
    AppendUser(params);
    SendApp(FB_EVENT::level_start, params, false);

    SendToken(AdjustEvents::singleton().LevelStart(stage));

    if (IsTutorialStage(stage))
        EVENT_Custom(Custom_Category::Tutorial, TutorialLevel(stage), Custom_OutCome::Start);
}

void Analytics::Event_Complete(std::string_view progression, int32_t stage, int32_t success, double playTime,
                               int32_t fail, int32_t level_type, int32_t click_count) {
    // Exactly 0 means that the caller has no play time of its own; the time since the latest start
    // event is used instead.
    if (playTime == 0) playTime = SecondsSincePlayStart();
    AnalyticsKits::Game().Progression(GAProgressionStatus::Complete, LevelName(progression, stage), "",
                                      success);

    AnalyticsParams params{TextParam(FB_PARAM::level_name, D3(stage)),
                           TextParam(FB_PARAM::success, std::to_string(success)),
                           NumberParam(FB_PARAM::timespent, playTime)};
    // Zero fails is a result worth sending, so a negative number marks the count as unknown.
    if (fail >= 0) params.push_back(TextParam(FB_PARAM::fail, std::to_string(fail)));
    if (level_type > 0) params.push_back(TextParam(FB_PARAM::level_type, std::to_string(level_type)));
    // Sent as a whole number, while the other counts here go out as text.
    if (click_count > 0) params.push_back(IntegerParam(FB_PARAM::click_count, click_count));
    AppendUser(params);
    SendApp(FB_EVENT::level_end, params, false);
    // Follows the level_end of stage 1 whatever success says, and carries no parameters.
    if (stage == 1) SendApp(FB_EVENT::tutorial_complete, {}, false);

    if (IsTutorialStage(stage))
        EVENT_Custom(Custom_Category::Tutorial, TutorialLevel(stage), Custom_OutCome::End);

    Event_Adjust_Complete(stage);
}

// Shared by both kinds of completion: Event_CompleteV2() passes a day where Event_Complete()
// passes a stage, so both number the same set of level-end tokens.
void Analytics::Event_Adjust_Complete(int32_t stage) {
    SendToken(AdjustEvents::singleton().LevelEnd(stage));
}

// Reports to the game sink alone. The play start time is left as it is, so a completion without a
// new start event still counts from the earlier one.
void Analytics::Event_Fail(std::string_view progression, int32_t stage, int32_t score) {
    AnalyticsKits::Game().Progression(GAProgressionStatus::Fail, LevelName(progression, stage), "", score);
}

// The day and the theme step take the place of the progression name, so day 3, theme 1, step 2 is
// reported as "Day03" and "Theme01-Step02". The unnamed arguments have no effect.
void Analytics::Event_StartV2(std::string_view /*progression*/, int32_t day, int32_t theme, int32_t step,
                              std::string_view stepName, int32_t /*item_name*/, int32_t /*level_type*/) {
    // Restarted at each step, so a time measured at completion runs from the latest step's start,
    // not from the day's.
    state().playStartTime = AnalyticsClock::Now();
    AnalyticsKits::Game().Progression(GAProgressionStatus::Start, DayPart(day), ThemeStepPart(theme, step),
                                      std::nullopt);

    AnalyticsParams params{TextParam(FB_PARAM::level_name, D3(day))};
    AppendUser(params);
    SendApp(FB_EVENT::level_start, params, false);

    // Only the first step of a day counts as the day's start for attribution.
    if (step <= 0) SendToken(AdjustEvents::singleton().LevelStart(day));
    // The funnel covers days up to 3; step 0 is reported under the day alone.
    if (day <= 3) Event_Tutorial_Funnel(DayFunnel(day, step, stepName), Custom_OutCome::Start);
}

// Runs for each finished step. The game sink hears of them all and the funnel of those up to day
// 3, while the level-end token and the app events wait for the step that completes the day.
void Analytics::Event_CompleteV2(std::string_view /*progression*/, int32_t day, int32_t theme, int32_t step,
                                 std::string_view stepName, int32_t success, bool isDayComplete,
                                 double playTime, int32_t fail, int32_t level_type) {
    if (playTime == 0) playTime = SecondsSincePlayStart();
    AnalyticsKits::Game().Progression(GAProgressionStatus::Complete, DayPart(day), ThemeStepPart(theme, step),
                                      success);
    if (isDayComplete) Event_Adjust_Complete(day);
    if (day <= 3) Event_Tutorial_Funnel(DayFunnel(day, step, stepName), Custom_OutCome::End);

    // What follows describes the whole day, so an earlier step must not reach it, or the day would
    // be reported as ended several times.
    if (!isDayComplete) return;
    AnalyticsParams params{TextParam(FB_PARAM::level_name, D3(day)),
                           TextParam(FB_PARAM::success, std::to_string(success)),
                           NumberParam(FB_PARAM::timespent, playTime)};
    if (fail >= 0) params.push_back(TextParam(FB_PARAM::fail, std::to_string(fail)));
    if (level_type > 0) params.push_back(TextParam(FB_PARAM::level_type, std::to_string(level_type)));
    AppendUser(params);
    SendApp(FB_EVENT::level_end, params, false);
    // Day 1 plays the part that stage 1 has in Event_Complete().
    if (day == 1) SendApp(FB_EVENT::tutorial_complete, {}, false);
}

}  // namespace Quillnest::Core
