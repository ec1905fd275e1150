// Design (funnel) events, the once-per-install and first-tap events, shop and
// upgrade visits, currency in and out, and notifications.
#include <string>

#include "app/analytics/AdjustEvents.h"
#include "app/analytics/Analytics.h"
#include "app/analytics/AnalyticsKits.h"
#include "app/analytics/AnalyticsParamList.h"
#include "engine/Settings.h"
#include "kit/text/CompositeFormat.h"

namespace Quillnest::Core {
namespace {

using AnalyticsNames::Name;
using detail::IntegerParam;
using detail::TextParam;
using FB_PARAM = Analytics::FB_PARAM;
using Util::Format;

// Serves as both the saved marker and the app event's name, so renaming it would also make old
// installs send the event again.
constexpr const char* FIRST_TAP_KEY = "f_first_tap";

// A saved marker that is 1 once its event was sent on this install.
bool MarkOnce(std::string_view key) {
    // A missing key reads as 0, so only the first call on an install returns true.
    if (engine::Settings::GetInt(key, 0) == 1) return false;
    // Marked before the caller sends anything: a crash in between loses the event rather than
    // doubling it. SendTokenOncePerInstall works the other way round, tracking first and marking
    // after.
    engine::Settings::SetInt(key, 1);
    engine::Settings::Save();
    return true;
}

// The currency name fills two parameters, the virtual currency and the item; the amount goes in as
// a whole number.
AnalyticsParams CurrencyParams(std::string_view currency, int32_t amount, std::string_view placement) {
    return {TextParam(FB_PARAM::placement, std::string(placement)),
            TextParam(FB_PARAM::Virtual_currency_name, std::string(currency)),
            TextParam(FB_PARAM::item_name, std::string(currency)), IntegerParam(FB_PARAM::value, amount)};
}

}  // namespace

void Analytics::EVENT_Custom(Custom_Category category, Custom_SubCategory subCategory,
                             Custom_OutCome outcome) {
    EVENT_Custom(category, Name(subCategory), outcome);
}

void Analytics::EVENT_Custom(Custom_Category category, std::string_view subCategory, Custom_OutCome outcome) {
    // The sub-category is inserted unchanged, so a colon inside it would add another part to the
    // event name. Nothing here waits for the social kit.
    AnalyticsKits::Game().Design(Format("{0}:{1}:{2}", Name(category), subCategory, Name(outcome)));
}

void Analytics::Event_Tutorial_Funnel(std::string_view subCategory, Custom_OutCome outcome) {
    EVENT_Custom(Custom_Category::Tutorial, subCategory, outcome);
}

void Analytics::Event_Normal_Funnel(std::string_view subCategory, Custom_OutCome outcome) {
    EVENT_Custom(Custom_Category::Normal, subCategory, outcome);
}

// Runs on every Init and relies on two separate markers, the token itself and the sub-category's
// name. An empty token therefore does not hold back the design event.
void Analytics::EVENT_FirstOpen() {
    SendTokenOncePerInstall(AdjustEvents::singleton().first_open);
    if (MarkOnce(Name(Custom_SubCategory::Firstopen)))
        EVENT_Custom(Custom_Category::Tutorial, Custom_SubCategory::Firstopen, Custom_OutCome::Start);
}

void Analytics::EVENT_FirstTap() {
    if (!MarkOnce(FIRST_TAP_KEY)) return;
    EVENT_Custom(Custom_Category::Tutorial, Custom_SubCategory::Firstopen, Custom_OutCome::Start);
    // The marker is already saved, so an event dropped now would never be sent again. This
    // overload has no social-kit check that could drop it.
    LogFirebase(FIRST_TAP_KEY);
}

// The app event goes out on each visit, the attribution token only on the first one of the
// install.
void Analytics::EVENT_VisitShop() {
    SendApp(FB_EVENT::visit_shop, {}, true);
    SendTokenOncePerInstall(AdjustEvents::singleton().first_visit_shop);
}

// A visit to this page also counts as a shop visit, so whichever shop or upgrade page is opened
// first uses up the first-visit token.
void Analytics::EVENT_VisitShop01() {
    EVENT_VisitShop();
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::VisitShop01, Custom_OutCome::Start);
}

void Analytics::EVENT_VisitShop02() {
    EVENT_VisitShop();
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::VisitShop02, Custom_OutCome::Start);
}

void Analytics::EVENT_VisitUpgrade() {
    EVENT_VisitShop();
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::Upgrade, Custom_OutCome::Start);
}

// Shares its sub-category with the visit event and differs only in the outcome, which lets
// purchases be set against visits. No shop visit is reported again here.
void Analytics::EVENT_BuyShop01() {
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::VisitShop01, Custom_OutCome::Buy);
}

void Analytics::EVENT_BuyShop02() {
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::VisitShop02, Custom_OutCome::Buy);
}

void Analytics::EVENT_BuyUpgrade() {
    EVENT_Custom(Custom_Category::Normal, Custom_SubCategory::Upgrade, Custom_OutCome::Buy);
}

void Analytics::EVENT_NewUnlock(int32_t step) {
    static constexpr Custom_SubCategory steps[] = {
        Custom_SubCategory::Newunlock01, Custom_SubCategory::Newunlock02, Custom_SubCategory::Newunlock03};
    // Guards the index below: step 1 reads steps[0], step 3 reads steps[2], while 0 and 4 send
    // nothing. The upper bound has to change together with the table.
    if (step < 1 || step > 3) return;
    EVENT_Custom(Custom_Category::Tutorial, steps[step - 1], Custom_OutCome::Open);
}

// Order 3 gives the sub-category "Shade_3". EVENT_EndShade must build the same text, or a start
// and its end would no longer pair up.
void Analytics::EVENT_StartShade(int32_t order) {
    EVENT_Custom(Custom_Category::Tutorial, Format("Shade_{0}", order), Custom_OutCome::Start);
}

void Analytics::EVENT_EndShade(int32_t order) {
    EVENT_Custom(Custom_Category::Tutorial, Format("Shade_{0}", order), Custom_OutCome::End);
}

void Analytics::Event_Upgrade(std::string_view name, int32_t level) {
    AnalyticsParams params{TextParam(FB_PARAM::skill_name, std::string(name)),
                           IntegerParam(FB_PARAM::skill_level, level)};
    // Runs before SendApp checks the social kit, so the registered callbacks are called even when
    // the event is then held back.
    AppendExtra(params);
    SendApp(FB_EVENT::skill_upgrade, params, false);
}

void Analytics::Event_GetCoin(std::string_view currency, int32_t amount, AnalyticsString::ItemType itemType,
                              std::string_view placement) {
    // Sent whatever the social kit's state. The flow argument tells income from spending, not the
    // sign of the amount. A float holds whole numbers exactly up to 16777216, so 16777217 arrives
    // here as 16777216, while the app event below keeps the integer.
    AnalyticsKits::Game().Resource(GAResourceFlow::Source, currency, static_cast<float>(amount),
                                   AnalyticsString::Name(itemType), placement);
    AnalyticsParams params = CurrencyParams(currency, amount, placement);
    AppendExtra(params);
    SendApp(FB_EVENT::earn_virtual_currency, params, false);
}

void Analytics::Event_UseCoin(std::string_view currency, int32_t amount, AnalyticsString::ItemType itemType,
                              std::string_view placement) {
    // Mirrors Event_GetCoin with the opposite flow; the amount is passed as given and not negated.
    AnalyticsKits::Game().Resource(GAResourceFlow::Sink, currency, static_cast<float>(amount),
                                   AnalyticsString::Name(itemType), placement);
    AnalyticsParams params = CurrencyParams(currency, amount, placement);
    AppendExtra(params);
    SendApp(FB_EVENT::spend_virtual_currency, params, false);
}

// Goes to app analytics alone, so nothing is reported while the social kit is not initialised.
void Analytics::EVENT_MobileNotification(Event_Action action, Noti_Placement placement) {
    AnalyticsParams params{TextParam(FB_PARAM::placement, Name(placement)),
                           TextParam(FB_PARAM::action, Name(action))};
    AppendExtra(params);
    SendApp(FB_EVENT::notification, params, false);
}

}  // namespace Quillnest::Core
