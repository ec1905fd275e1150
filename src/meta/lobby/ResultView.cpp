/*
 * Runs the result screen as a chain of coroutines. ShowResultView resets the state and starts
 * Co_Increase, which counts the bonuses up, opens the reward panel and starts both the next-stage
 * timer and the arrow. The arrow keeps _multiValue in step with the zone beneath it until a button
 * press stops it. Both buttons end in Co_Pay, the video button by way of the ad callback.
 * _lockedButtons guards the time from a press to the end of the payment, and Init has to come
 * first for the payment to reach a coin counter.
 */
#include "meta/lobby/ResultView.h"

#include <algorithm>
#include <string>

#include "app/ads/AdsHelper.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/profile/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "kit/ui/ToastMessage.h"
#include "meta/lobby/CoinHud.h"
#include "meta/lobby/ResultViewGauge.h"
#include "presentation/HapticUtil.h"
#include "presentation/SoundManager.h"

namespace Kestrun::Lobby::UI {
namespace {

using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;
namespace Gauge = ResultViewGauge;

constexpr int kLightImpact = 4;
constexpr int kMediumImpact = 5;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// The reward times the multiplier, kept inside what the balance can hold.
int32_t Multiplied(int32_t amount, int32_t multiplier) {
    // Widened to 64 bits before multiplying, because the product can leave the 32-bit range:
    // 1,000,000,000 times 5 is 5,000,000,000.
    const int64_t product = static_cast<int64_t>(amount) * multiplier;
    return static_cast<int32_t>(std::clamp<int64_t>(product, 0, PlayerDataManager::DIA_MAX));
}

}  // namespace

// The counter may be null; each use checks the reference, and payment then goes on without it.
void ResultView::Init(CoinHud* coinHud) {
    _coinHud = coinHud;
    gameObject()->SetActive(false);
}

void ResultView::OnEnable() {
    ResultView_Base::OnEnable();
    // Runs once per view, on the first enable, since the flag is never cleared afterwards.
    if (!_created) OnCreate();
}

void ResultView::OnDisable() {
    // Stopping here also resets the handle, so isArrowSweeping reads false on a hidden view.
    StopArrow();
    ResultView_Base::OnDisable();
}

void ResultView::OnCreate() {
    _created = true;
    _GaugeSizeX = Gauge::GAUGE_SIZE_X;
    SetText(TMP_ResultTitle, ExtensionMethod::Locale(LocaleKey::RESULT_COMPLETE));
    SetText(TMP_NextStageCaption, ExtensionMethod::Locale(LocaleKey::RESULT_NOTHANKS));
    SetText(TMP_EarnedMsg, ExtensionMethod::Locale(LocaleKey::RESULT_EARNEDMSG));
    SetActive(GO_MiddleResult, false);
    SetActive(GO_ResultView_Image_Dim, false);
    SetActive(GO_RewardInfoGroup, false);
}

// Can be called again on a view that was already used: it releases the button lock left by the
// last payment, ends running coroutines and hides the reward panel before counting anew.
void ResultView::ShowResultView(ResultViewRequest request) {
    _lockedButtons = false;
    if (CoinHud* hud = _coinHud.Get()) hud->UseImmediatelyRefresh(false);
    if (engine::Button* next = BTN_NextStage.Get()) next->gameObject()->SetActive(false);
    StopArrow();

    _request = std::move(request);
    // Negative figures become zero before they are summed or counted, so the total can't fall
    // below zero.
    _request.bonusDiaCount = std::max(0, _request.bonusDiaCount);
    _request.bonusKillBoss = std::max(0, _request.bonusKillBoss);
    gameObject()->SetActive(true);
    // A view shown again starts from the counting panel.
    StopAllCoroutines();
    SetActive(GO_MiddleResult, false);
    SetActive(GO_ResultView_Image_Dim, false);
    SetActive(GO_RewardInfoGroup, false);
    _countHaptics = 0;
    // A negative time means no pulse has played yet, which lets the first count-up frame play one
    // at once.
    _lastCountHapticAt = -1.0;

    // Summed in 64 bits, then capped at DIA_MAX. A bonus of 250 with a boss bonus of 200 gives 450
    // when the boss fell and 250 otherwise, provided the cap is higher.
    const int64_t total =
        static_cast<int64_t>(_request.bonusDiaCount) + (_request.isBossDefeated ? _request.bonusKillBoss : 0);
    _totalIncreaseCoin = static_cast<int32_t>(std::min<int64_t>(total, PlayerDataManager::DIA_MAX));
    SetText(TMP_EarnedCoinAmount, std::to_string(_totalIncreaseCoin));
    StartCoroutine(Co_Increase());
}

void ResultView::CloseResultView() {
    gameObject()->SetActive(false);
}

// The steps run strictly one after another. With a boss the reward panel opens after about 1 + 1 +
// 1 + 1.5 = 4.5 seconds, without one after about 1 + 1.5 = 2.5 seconds.
engine::Routine ResultView::Co_Increase() {
    SetText(CLS_IncreaseCoin.TMP_BonusCaption, ExtensionMethod::Locale(LocaleKey::RESULT_BONUS_CAPTION));
    SetText(CLS_IncreaseCoin.TMP_BossCaption, ExtensionMethod::Locale(LocaleKey::RESULT_BOSS_CAPTION));
    SetText(CLS_IncreaseCoin.TMP_BonusValue, "0");
    SetText(CLS_IncreaseCoin.TMP_BossValue, "0");
    SetActive(CLS_IncreaseCoin.GO_Self, true);

    engine::Ref<engine::Text> bonusText = CLS_IncreaseCoin.TMP_BonusValue;
    co_await Co_CountUp(bonusText, _request.bonusDiaCount, COUNT_UP_SECONDS);
    if (_request.isBossDefeated) {
        co_await engine::WaitForSeconds{BOSS_WAIT_SECONDS};
        engine::Ref<engine::Text> bossText = CLS_IncreaseCoin.TMP_BossValue;
        co_await Co_CountUp(bossText, _request.bonusKillBoss, COUNT_UP_SECONDS);
    }
    co_await engine::WaitForSeconds{PANEL_WAIT_SECONDS};

    SetActive(CLS_IncreaseCoin.GO_Self, false);
    SetActive(GO_MiddleResult, true);
    SetActive(GO_ResultView_Image_Dim, true);
    SetActive(GO_RewardInfoGroup, true);
    // Rebuilt once the panel is active, so the row is laid out around the new total right away.
    if (engine::RectTransform* align = RTF_EarnedCoinAlign.Get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(align);
    // Started without co_await, so the button's two-second delay runs alongside the arrow.
    StartCoroutine(Co_NextStageTimer());
    // Gives the multiplier and its texts the values of zone 0, where the sweep begins.
    UpdateMultiplier(0);
    StartArrow();
}

engine::Routine ResultView::Co_CountUp(engine::Ref<engine::Text> text, int32_t bonus, float duration) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        const double now = engine::Time::ScaledTime();
        // The small tolerance keeps a frame that lands a hair short of 0.1 seconds from pushing
        // the pulse to the next frame. The last pulse time is shared by the bonus and boss counts.
        if (_lastCountHapticAt < 0.0 || now - _lastCountHapticAt >= COUNT_HAPTIC_INTERVAL - 1e-4) {
            Common::HapticUtil::Haptic(kLightImpact);
            _lastCountHapticAt = now;
            ++_countHaptics;
        }
        SetText(text, std::to_string(Gauge::CountUpValue(bonus, elapsed, duration)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    // The loop ends without drawing the final figure, so the exact bonus is written here.
    SetText(text, std::to_string(bonus));
}

engine::Routine ResultView::Co_NextStageTimer() {
    co_await engine::WaitForSeconds{NEXT_STAGE_BUTTON_SECONDS};
    if (engine::Button* next = BTN_NextStage.Get()) next->gameObject()->SetActive(true);
}

void ResultView::StartArrow() {
    // Stops a running sweep first, so two coroutines never move the arrow together.
    StopArrow();
    _addArrowRoutine = StartCoroutine(Co_AddArrow());
}

void ResultView::StopArrow() {
    if (_addArrowRoutine.IsRunning()) StopCoroutine(_addArrowRoutine);
    _addArrowRoutine = {};
}

engine::Routine ResultView::Co_AddArrow() {
    engine::Transform* arrow = IMG_GaugePoint ? IMG_GaugePoint->transform() : nullptr;
    engine::RectTransform* arrowRect =
        IMG_GaugePoint ? IMG_GaugePoint->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // Moves the rectangle's anchored position when there is one and falls back to the transform's
    // local X, leaving the other axes alone.
    auto setX = [&](float x) {
        if (arrowRect) {
            arrowRect->anchoredPosition.x = x;
        } else if (arrow) {
            glm::vec3 p = arrow->localPosition();
            p.x = x;
            arrow->SetLocalPosition(p);
        }
    };
    // Reads back from the same place setX writes to. With no arrow at all it gives 0, so the zone
    // stays 0 and the multiplier 2.
    auto getX = [&] {
        if (arrowRect) return arrowRect->anchoredPosition.x;
        return arrow ? arrow->localPosition().x : 0.f;
    };
    setX(0.f);
    float from = Gauge::ARROW_START_X;
    float to = Gauge::ARROW_END_X;
    float elapsed = 0.f;
    // No real zone is -1 here, so the first pass applies its zone even when that is zone 0.
    int lastZone = -1;
    while (true) {
        // Turns the sweep round at the end of a leg by swapping its ends; time beyond the leg is
        // dropped.
        if (elapsed > Gauge::ARROW_LEG_SECONDS) {
            std::swap(from, to);
            elapsed = 0.f;
        }
        const float t = std::clamp(elapsed / Gauge::ARROW_LEG_SECONDS, 0.f, 1.f);
        // Half a second into the first leg x is 0 + 400 * 0.5 = 200, and 200 / 86 truncates to
        // zone 2, which pays x5.
        setX(from + (to - from) * t);
        const int zone = Gauge::ZoneAt(getX(), _GaugeSizeX);
        // Texts, chest and haptic change on a zone crossing, not on each frame.
        if (zone != lastZone) {
            lastZone = zone;
            ApplyZone(zone);
        }
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
}

// Shows the one chest whose list index matches the zone's picture. Zones 1 and 3 both show index
// 1, so the order of LIST_IMG_Chest matters.
void ResultView::ApplyZone(int zone) {
    const size_t shown = static_cast<size_t>(Gauge::ChestPictureOf(zone));
    for (size_t i = 0; i < LIST_IMG_Chest.size(); ++i)
        if (engine::Image* chest = LIST_IMG_Chest[i].Get()) chest->gameObject()->SetActive(i == shown);
    UpdateMultiplier(zone);
}

// Stores the multiplier that the video payment later uses, so the caption and the paid amount
// agree. A total of 450 in zone 2 shows "x5" and 2250, if DIA_MAX allows it.
void ResultView::UpdateMultiplier(int zone) {
    _multiValue = Gauge::MultiplierOf(zone);
    std::string caption = "x";
    caption += std::to_string(_multiValue);
    SetText(TMP_RewardAdd, caption);
    SetText(TMP_RewardAddGemValue, std::to_string(Multiplied(_totalIncreaseCoin, _multiValue)));
    Common::HapticUtil::Haptic(kMediumImpact);
}

void ResultView::OnButtonEvent(engine::Button* button) {
    if (!button) return;
    if (button == BTN_Ads.Get()) {
        if (!_lockedButtons) OnAdsPressed();
        return;
    }
    if (button == BTN_NextStage.Get()) {
        if (_lockedButtons) return;
        // Stays locked after this press until the next ShowResultView, so neither button can pay a
        // second time.
        _lockedButtons = true;
        StopArrow();
        Pay(_totalIncreaseCoin, button);
        return;
    }
    ResultView_Base::OnButtonEvent(button);
}

void ResultView::OnAdsPressed() {
    _lockedButtons = true;
    // The arrow must stop before the video starts: OnAdsAnswer reads _multiValue again, and a
    // moving arrow would change it in between.
    StopArrow();
    engine::Ref<ResultView> self(this);
    QuillnestAssets::Common::AdsHelper::ShowRewardedVideo_IngameReward(_multiValue, [self](bool rewarded) {
        // The answer arrives through a callback, which looks the view up through its reference and
        // does nothing if that gives null.
        if (ResultView* view = self.Get()) view->OnAdsAnswer(rewarded);
    });
}

// A granted reward keeps the buttons locked. A refused one pays nothing, shows a toast, restarts
// the sweep from the left end and unlocks the buttons for another try.
void ResultView::OnAdsAnswer(bool rewarded) {
    // An answer after the view was closed has nothing left to pay into.
    if (!gameObject()->activeInHierarchy()) return;
    if (rewarded) {
        Pay(Multiplied(_totalIncreaseCoin, _multiValue), BTN_Ads.Get());
        return;
    }
    QuillnestAssets::ToastMessage::Show(ExtensionMethod::Locale(LocaleKey::TOAST_FAIELD_LOAD_ADS));
    StartArrow();
    _lockedButtons = false;
}

void ResultView::Pay(int32_t amount, engine::Button* from) {
    StartCoroutine(Co_Pay(amount, engine::Ref<engine::Button>(from)));
}

engine::Routine ResultView::Co_Pay(int32_t amount, engine::Ref<engine::Button> from) {
    CoinHud* hud = _coinHud.Get();
    // Set before the coins are added, so the counter already knows the pressed button's position
    // when the balance changes.
    if (hud && from) hud->SetSpreadCenter_WorldPosition_WithoutZ(from->transform()->position());
    if (_request.coinSfx) SoundManager::Shared()->PlaySfx(_request.coinSfx, 1.f, 1.f);
    PlayerDataManager* data = PlayerDataManager::Shared();
    // Added and saved before the wait, so the payment doesn't depend on this coroutine resuming.
    data->AddDia(amount);
    data->AutoSave();
    co_await engine::WaitForSeconds{PAY_TO_NEXT_STAGE_SECONDS};
    if (_request.onNextStage) _request.onNextStage();
}

}  // namespace Kestrun::Lobby::UI

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::ResultView, "Kestrun::Lobby::UI::ResultView") {
    type.Base<Kestrun::Lobby::UI::ResultView_Base>();
}
