/*
 * Runs the battle screen's developer panel, diamond counter and stage result. AddDia gathers the
 * stage's diamonds in _earnedDiaInThisStage; Co_Result counts the bonuses into _bonusCoin and then
 * shows the advert button and, later, the next-stage button. Both buttons share _lockedButtons, so
 * one payout is under way at a time. GotoNextStage adds the total to the profile, saves and moves
 * the phase on.
 */
#include "encounters/BattleUIManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "app/ads/AdsHelper.h"
#include "app/core/BuildSetting.h"
#include "data/profile/PlayerDataManager.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "kit/text/CompositeFormat.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleUIManager, "Kestrun::BattleUIManager") {
    type.Base<Kestrun::BattleUIMain_Base>();
}

namespace Kestrun {

namespace {

engine::Ref<BattleUIManager>& Instance() {
    static engine::Ref<BattleUIManager> shared;
    return shared;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

const SO_StageConfigData* StageConfig() {
    BattleManager* bm = BattleManager::Find();
    // Null without a manager: the cheat panel then stays off, and the result falls back on a
    // default-built config.
    return bm ? &bm->config() : nullptr;
}

}  // namespace

BattleUIManager* BattleUIManager::Shared() {
    BattleUIManager* ui = Instance().Get();
    if (!ui) engine::Log::Error("BattleUIManager instance does not exist");
    return ui;
}

BattleUIManager* BattleUIManager::Find() {
    return Instance().Get();
}

bool BattleUIManager::CheatPanelAllowed() {
    if (!Quillnest::BuildTools::BuildSetting::IS_DEV()) return false;
    const SO_StageConfigData* config = StageConfig();
    return config && config->enableCheat_OnlyDev;
}

int32_t BattleUIManager::EndGameBonus(int32_t earned, float endGameMaxMult, bool isBossDefeated) {
    // Cut toward zero: 7 diamonds at 1.5 make 10.5 and pay 10. A double holds each int32 exactly,
    // so large counts lose nothing before the multiplication.
    const double product = std::trunc(static_cast<double>(endGameMaxMult) * static_cast<double>(earned));
    int32_t bonus = 0;
    // NaN and infinity leave the bonus at 0, because converting them to an integer is undefined.
    if (std::isfinite(product)) {
        // A product beyond the counter's range is held at its edge rather than wrapping.
        constexpr double kMax = std::numeric_limits<int32_t>::max();
        constexpr double kMin = std::numeric_limits<int32_t>::min();
        bonus = static_cast<int32_t>(product > kMax ? kMax : product < kMin ? kMin : product);
    }
    // Only a run without a boss kill is raised to the minimum; after a kill Co_Result counts the
    // boss bonus as well, so 0 may stand here.
    if (bonus == 0 && !isBossDefeated) bonus = NO_BOSS_MIN_BONUS;
    return bonus;
}

std::optional<int> BattleUIManager::ParseStageNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so one plus is stepped over: "+12" gives 12,
    // while a lone "+" leaves an empty range and is refused.
    if (*first == '+') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be a number that fits an int: "12a" stops before the end and is refused,
    // and so is a value out of range.
    if (ec != std::errc{} || end != last || first == last) return std::nullopt;
    return value;
}

void BattleUIManager::Awake() {
    BattleUIMain_Base::Awake();
    Instance() = engine::Ref<BattleUIManager>(this);
}

void BattleUIManager::OnDestroy() {
    // A newer instance may have taken the slot already, and its entry must survive this one's end.
    if (Instance().Get() == this) Instance() = engine::Ref<BattleUIManager>();
}

void BattleUIManager::Start() {
    if (_stageCheatObj.Get()) {
        SetShown(_stageCheatObj, false);
        if (CheatPanelAllowed()) SetShown(_stageCheatObj, true);
    }
    if (engine::Button* b = BTN_Ads.Get()) {
        // Earlier listeners are dropped so that one click runs the handler once.
        b->onClick.Clear();
        b->onClick.Subscribe([this] { OnClickAds(); });
    }
    if (engine::Button* b = BTN_NextStage.Get()) {
        b->onClick.Clear();
        b->onClick.Subscribe([this] { OnClickNextStage(); });
    }
    // The developer panel's buttons are wired here, as the scene file holds no listeners.
    if (engine::Button* b = BTN_CheatGoLevel.Get()) b->onClick.Subscribe([this] { Cheat_GoLevel(); });
    if (engine::Button* b = BTN_CheatPrevLevel.Get()) b->onClick.Subscribe([this] { Cheat_GoPrevLevel(); });
    if (engine::Button* b = BTN_CheatNextLevel.Get()) b->onClick.Subscribe([this] { Cheat_GoNextLevel(); });

    // Both buttons stay hidden until Co_Result shows them, when the sums they pay are final.
    SetShown(BTN_Ads, false);
    SetShown(BTN_NextStage, false);
    _earnedDiaInThisStage = 0;
    _bonusCoin = 0;
    SetShown(resultPanel, false);
    SetShown(goToNextStageText, false);

    // The run's own label and counter stay dormant: the lobby's top bar keeps the
    // stage number and the coin counter on screen through the run, and nothing
    // feeds this counter as diamonds are picked up, so showing it too would put a
    // second stage label and a stale count on the screen. They start from the
    // profile so a scene that wires them up shows the right values.
    SetShown(GO_RunHud, false);
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) {
        SetStageText(pdm->curStageNum());
        UpdateDiaUI(pdm->dia());
    }
}

void BattleUIManager::SwitchPhase(E_GamePhase _phase) {
    // Only the start of the run matters here; other phases leave the panel as it is.
    if (_phase != E_GamePhase::RUNNING) return;
    SetShown(_stageCheatObj, false);
}

void BattleUIManager::Cheat_GoLevel() {
    engine::InputField* field = _cheat_StageInputField.Get();
    if (!field) return;
    const std::optional<int> stage = ParseStageNumber(field->text);
    if (!stage) return;
    if (BattleManager* bm = BattleManager::Shared()) bm->Cheat_GoLevel(*stage);
}

void BattleUIManager::Cheat_GoNextLevel() {
    if (BattleManager* bm = BattleManager::Shared()) bm->Cheat_GoNextLevel();
}

void BattleUIManager::Cheat_GoPrevLevel() {
    if (BattleManager* bm = BattleManager::Shared()) bm->Cheat_GoPrevLevel();
}

void BattleUIManager::AddDia(int _amount) {
    _earnedDiaInThisStage += _amount;
    // The counter shows the stored balance plus this stage's diamonds: 100 stored and 3 earned
    // show 103. Without a profile the stored part counts as 0.
    const int32_t stored = PlayerDataManager::Shared() ? PlayerDataManager::Shared()->dia() : 0;
    UpdateDiaUI(stored + _earnedDiaInThisStage);
}

void BattleUIManager::UpdateDiaUI(int _amount) {
    SetText(totalDiaCountText, std::to_string(_amount));
}

void BattleUIManager::SaveCurrentDia() {
    // The stage total is not cleared, so a second call would add the same amount again.
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) pdm->AddDia(_earnedDiaInThisStage);
}

void BattleUIManager::SetStageText(int _num) {
    SetText(stageNumText, "STAGE  " + std::to_string(_num));
}

void BattleUIManager::StartResultUIProc(bool _isBossDefeated) {
    // The handle is kept so that OnClickAds can stop the routine before it ends.
    _coResultDirecting = StartCoroutine(Co_Result(_isBossDefeated));
}

void BattleUIManager::GotoNextStage(int increaseCoin) {
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) {
        // The coins are added before the save so that the save includes them. Without a profile
        // the phase still moves on.
        pdm->AddDia(increaseCoin);
        pdm->AutoSave();
    }
    if (BattleManager* bm = BattleManager::Shared()) bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
}

void BattleUIManager::OnClickAds() {
    if (_lockedButtons) return;
    // Locked before the video is requested, so that neither button can start another payout while
    // the answer is pending. Only an unrewarded answer unlocks them.
    _lockedButtons = true;
    engine::Ref<BattleUIManager> self(this);
    QuillnestAssets::Common::AdsHelper::ShowRewardedVideo_IngameReward(ADS_MULTIPLY, [self](bool rewarded) {
        // The answer may come after this screen is gone, so it is looked up again through the Ref.
        BattleUIManager* ui = self.Get();
        if (!ui) return;
        if (!rewarded) {
            ui->_lockedButtons = false;
            return;
        }
        // The advert button appears before the next-stage button, so Co_Result may still be in its
        // last wait; stopping it keeps the second button from appearing after the reward.
        if (ui->_coResultDirecting.IsRunning()) ui->StopCoroutine(ui->_coResultDirecting);
        ui->_coResultDirecting = engine::RoutineHandle{};
        ui->GotoNextStage((ui->_earnedDiaInThisStage + ui->_bonusCoin) * ADS_MULTIPLY);
    });
}

void BattleUIManager::OnClickNextStage() {
    if (_lockedButtons) return;
    _lockedButtons = true;
    GotoNextStage(_earnedDiaInThisStage + _bonusCoin);
}

engine::Routine BattleUIManager::Co_Result(bool isBossDefeated) {
    _bonusCoin = 0;
    // Co_CountUp counts up from currentDia and adds its maximum at the end, so the boss bonus
    // continues where the first bonus stopped.
    currentDia =
        (PlayerDataManager::Shared() ? PlayerDataManager::Shared()->dia() : 0) + _earnedDiaInThisStage;
    SetShown(resultPanel, true);

    const SO_StageConfigData* config = StageConfig();
    const float mult = config ? config->endGameMaxMult_Dia : SO_StageConfigData{}.endGameMaxMult_Dia;
    const int32_t bossBonus = config ? config->bossKillBonus_Dia : SO_StageConfigData{}.bossKillBonus_Dia;

    // The counts run one after the other because both drive the same diamond counter.
    co_await Co_CountUp(bonusDiaCountText, EndGameBonus(_earnedDiaInThisStage, mult, isBossDefeated));
    if (isBossDefeated) co_await Co_CountUp(bossDiaCountText, bossBonus);
    co_await engine::WaitForSeconds{ADS_BUTTON_WAIT_SECONDS};
    SetText(TMP_AdsCoinAmount,
            Quillnest::Util::Format("{0:n0}", (_earnedDiaInThisStage + _bonusCoin) * ADS_MULTIPLY));
    SetShown(BTN_Ads, true);
    co_await engine::WaitForSeconds{NEXT_BUTTON_WAIT_SECONDS};
    SetShown(BTN_NextStage, true);
    _coResultDirecting = engine::RoutineHandle{};
}

engine::Routine BattleUIManager::Co_CountUp(engine::Ref<engine::Text> text, int32_t max) {
    float t = 0.f;
    const float limit = COUNT_UP_SECONDS;
    while (t < limit) {
        // Linear progress rounded down: halfway to 15 shows 7. The exact maximum is written after
        // the loop, whatever the last frame's length was.
        const auto shown = static_cast<int32_t>(std::floor(static_cast<double>(t) / limit * max));
        SetText(text, std::to_string(shown));
        UpdateDiaUI(currentDia + shown);
        co_await engine::NextFrame{};
        // Read after the wait, so the delta belongs to the frame just begun.
        t += engine::Time::DeltaTime();
    }
    SetText(text, std::to_string(max));
    UpdateDiaUI(currentDia + max);
    // The totals change only once the count is complete; a routine stopped midway has added
    // nothing to them.
    _bonusCoin += max;
    currentDia += max;
    engine::Log::Info("<color=yellow>BONUS COIN: " + std::to_string(_bonusCoin) + "</color>");
}

}  // namespace Kestrun
