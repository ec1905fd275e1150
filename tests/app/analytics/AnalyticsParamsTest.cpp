// The parameters attached to app-analytics events: extra parameters computed
// when the event is built, then the user properties, in the order they were
// first added; a missing value is left out, never sent as null. Also which app
// events wait for the social kit and which are always sent.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::Json;
using analytics_test::ParamNames;
using Quillnest::Core::Analytics;
using Strings = std::vector<std::string>;

// Searches depth first through objects and arrays, as items() walks both. Only values count, so a
// key that is absent is not taken for a null.
bool HoldsNull(const Json& j) {
    if (j.is_null()) return true;
    if (j.is_structured())
        for (const auto& [k, v] : j.items())
            if (HoldsNull(v)) return true;
    return false;
}

class AnalyticsParamsTest : public AnalyticsTest {};

TEST_F(AnalyticsParamsTest, ExtraThenUserParametersInTheirFirstOrder) {
    InitSocial();
    // Counts the runs of the first "session" callback, which is replaced before any event is
    // built.
    int calls = 0;
    Analytics::RegistParamAction("session",
                                 [&] { return std::optional<std::string>(std::to_string(++calls)); });
    Analytics::RegistParamAction("country", [] { return std::optional<std::string>("KR"); });
    Analytics::SetUserProperty("cohort", "A");
    Analytics::SetUserProperty("skin", "3");
    Analytics::SetUserProperty("cohort", "B");  // replaced in place
    // Registering a name again swaps the callback but keeps its place, so "session" still comes
    // before "country" below. User properties behave the same way: "cohort" takes the value B and
    // stays ahead of "skin".
    Analytics::RegistParamAction("session", [] { return std::optional<std::string>("late"); });

    Analytics::Event_Upgrade("level", 4);
    const Json e = LastAppEvent("skill_upgrade");
    EXPECT_EQ(ParamNames(e), (Strings{"skill_name", "skill_level", "session", "country", "cohort", "skin"}));
    EXPECT_EQ(e["params"]["skill_name"], "level");
    EXPECT_EQ(e["params"]["skill_level"], 4);
    EXPECT_EQ(e["params"]["session"], "late");
    EXPECT_EQ(e["params"]["cohort"], "B");
    // Zero shows two things: registering does not run a callback, and a replaced callback is not
    // run when the event is built.
    EXPECT_EQ(calls, 0);
}

TEST_F(AnalyticsParamsTest, AnExtraParameterWithoutAValueIsLeftOut) {
    InitSocial();
    Analytics::RegistParamAction("nothing", [] { return std::optional<std::string>(); });
    // An empty callback has to be treated like one that returns no value. Calling an empty
    // std::function would throw.
    Analytics::RegistParamAction("no_callback", {});
    // Registered last and with no user properties set, this must be the last name of each event
    // checked below. That proves the extra parameters were attached at all, which the absence of
    // the other two could not.
    Analytics::RegistParamAction("kept", [] { return std::optional<std::string>("yes"); });

    Analytics::EVENT_AdInterstitial(Analytics::Ad_Action::start, "levelend");
    Analytics::EVENT_AdReward(Analytics::Ad_Action::start, "shop_gem", true);
    Analytics::EVENT_AdOpen(Analytics::Ad_Action::prompt, "levelend");
    Analytics::Event_GetCoin("coin", 10, Quillnest::Core::AnalyticsString::ItemType::reward, "levelend");
    Analytics::EVENT_MobileNotification(Analytics::Event_Action::accept, Analytics::Noti_Placement::option);
    Analytics::LogFirebase("prompt_ratings", Analytics::FB_PARAM::value, "5");

    for (const char* name : {"ad_interstitial", "ad_rewarded", "ad_open", "earn_virtual_currency",
                             "notification", "prompt_ratings"}) {
        const Json e = LastAppEvent(name);
        ASSERT_TRUE(e.is_object()) << name;
        const Strings names = ParamNames(e);
        EXPECT_EQ(names.back(), "kept") << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), "nothing"), 0) << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), "no_callback"), 0) << name;
    }
    // Goes over the whole file, so records of the other kits are checked for nulls too.
    for (const auto& r : Records()) EXPECT_FALSE(HoldsNull(r)) << r.dump();
}

TEST_F(AnalyticsParamsTest, StageEventsCarryOnlyTheUserProperties) {
    InitSocial();
    Analytics::RegistParamAction("extra", [] { return std::optional<std::string>("x"); });
    Analytics::SetUserProperty("cohort", "A");
    Analytics::Event_Start("level", 2, -1, 0);
    // "extra" is missing although it has a value, so the cause is the kind of event and not an
    // empty parameter.
    EXPECT_EQ(ParamNames(LastAppEvent("level_start")), (Strings{"level_name", "cohort"}));
}

TEST_F(AnalyticsParamsTest, UserPropertiesReachTheAppKitOnlyOnceTheSocialKitIsUp) {
    Analytics::SetUserProperty("early", "1");
    // LastOf gives a null JSON when nothing matches, so equality with Json() means that no such
    // record was written.
    EXPECT_EQ(LastOf("app", "user_property"), Json());
    InitSocial();
    Analytics::SetUserProperty("late", "2");
    const Json p = LastOf("app", "user_property");
    EXPECT_EQ(p["key"], "late");
    EXPECT_EQ(p["value"], "2");
    // Both are attached to events all the same.
    Analytics::Event_Start("level", 9, -1, 0);
    // "early" was never sent as a user property of its own, yet it is kept and attached, ahead of
    // "late" because it was set first.
    EXPECT_EQ(ParamNames(LastAppEvent("level_start")), (Strings{"level_name", "early", "late"}));
}

// InitSocial is deliberately not called here. The first four calls are the ones expected to get
// through, and the rest must leave no app record.
TEST_F(AnalyticsParamsTest, OnlyTheAlwaysEventsGoOutBeforeTheSocialKitIsUp) {
    Analytics::EVENT_AdInterstitial(Analytics::Ad_Action::start, "levelend");
    Analytics::EVENT_AdOpen(Analytics::Ad_Action::start, "levelend");
    Analytics::EVENT_VisitShop();
    Analytics::LogFirebase("prompt_ratings");
    Analytics::EVENT_AdReward(Analytics::Ad_Action::start, "shop_gem", true);
    Analytics::Event_Upgrade("level", 2);
    Analytics::Event_UseCoin("coin", 5, Quillnest::Core::AnalyticsString::ItemType::buy, "shop");
    Analytics::EVENT_MobileNotification(Analytics::Event_Action::deny, Analytics::Noti_Placement::ios);
    // The same event name as above, but this form with a parameter waits for the social kit while
    // the plain form does not.
    Analytics::LogFirebase("prompt_ratings", Analytics::FB_PARAM::value, "4");

    Strings app;
    for (const auto& d : Descriptions())
        if (d.rfind("app ", 0) == 0) app.push_back(d);
    EXPECT_EQ(app, (Strings{"app ad_interstitial", "app ad_open", "app visit_shop", "app prompt_ratings"}));
    // An empty list confirms that the record which went out is the plain one, not the one with a
    // value.
    EXPECT_EQ(ParamNames(LastAppEvent("prompt_ratings")), Strings{});
}

TEST_F(AnalyticsParamsTest, SentEventMarkersAreSavedSettings) {
    EXPECT_FALSE(Analytics::IsSendedEvent("rated"));
    Analytics::SetSendedEvent("rated");
    EXPECT_TRUE(Analytics::IsSendedEvent("rated"));
    // Settings are closed and opened again from their file, so the marker seen afterwards comes
    // from disk and not from memory.
    Restart();
    EXPECT_TRUE(Analytics::IsSendedEvent("rated"));
}

}  // namespace
