/*
 * Drives two upgrade buttons through one set of routines, with SlotOf gathering the fields and
 * elements of the chosen kind. Init reads the saved levels and decides whether the buttons are
 * open at all. Refresh then picks a look from the price table, the coin balance and the stage mark
 * of the last video. A press either pays coins or starts a video whose result returns through
 * OnVideoAnswer. Both ways of buying go through BuyOneLevel and end in RefreshBoth, because a
 * change to the balance or level can alter what either button offers.
 */
#include "meta/lobby/BottomView.h"

#include <functional>

#include "app/ads/AdsHelper.h"
#include "data/json/LenientValue.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "data/statics/Upgrade.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"
#include "kit/ui/SimpleLoading.h"
#include "kit/ui/ToastMessage.h"
#include "meta/lobby/UpgradeCost.h"
#include "presentation/HapticUtil.h"
#include "presentation/SoundManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"

// The element references come with the base type; this adds the amounts, the off-look sprites, the
// sound and the initial on flags.
ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::BottomView, "Kestrun::Lobby::UI::BottomView") {
    using B = Kestrun::Lobby::UI::BottomView;
    type.Base<Kestrun::Lobby::UI::BottomView_Base>()
        .Field("_startLevelAmount", &B::_startLevelAmount)
        .Field("_offlineRewardAmount", &B::_offlineRewardAmount)
        .Field("_notAffordableBg", &B::_notAffordableBg)
        .Field("_startNotAffordableIcon", &B::_startNotAffordableIcon)
        .Field("_offlineNotAffordableIcon", &B::_offlineNotAffordableIcon)
        .Field("_notAffordableGemIcon", &B::_notAffordableGemIcon)
        .Field("_upgradeSoundClip", &B::_upgradeSoundClip)
        .Field("_startLevelButtonOn", &B::_startLevelButtonOn)
        .Field("_offlineRewardButtonOn", &B::_offlineRewardButtonOn);
}

namespace Kestrun::Lobby::UI {
namespace {

using Kestrun::Common::UserData;
using Quillnest::Core::User;
using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;
using AdsHelper = QuillnestAssets::Common::AdsHelper;

constexpr int kFailureHaptic = 3;
constexpr int kMediumImpact = 5;

// Switches the whole game object, not just the component, and skips an element that is not set.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// buttonOn, adOn and level are references, so writing through a Slot changes the view itself. The
// element pointers are a snapshot, which is why callers build a Slot when they need one instead of
// keeping it.
BottomView::Slot BottomView::SlotOf(Kind kind) {
    if (kind == Kind::StartLevel)
        return Slot{kind,
                    _startLevelButtonOn,
                    _startLevelAdOn,
                    _currentStartLevel,
                    _startLevelAmount,
                    BTN_StartLevel.Get(),
                    IMG_StartRedDot.Get(),
                    IMG_StartIcon.Get(),
                    IMG_StartGemIcon.Get(),
                    RTF_StartLevelAlign.Get(),
                    RTF_StartLevelAdAlign.Get(),
                    TMP_StartLevel.Get(),
                    TMP_StartLevelCost.Get(),
                    _startNotAffordableIcon};
    return Slot{kind,
                _offlineRewardButtonOn,
                _offlineRewardAdOn,
                _currentOfflineReward,
                _offlineRewardAmount,
                BTN_OfflineReward.Get(),
                IMG_OfflineRedDot.Get(),
                IMG_OfflineIcon.Get(),
                IMG_OfflineGemIcon.Get(),
                RTF_OfflineRewardAlign.Get(),
                RTF_OfflineRewardAdAlign.Get(),
                TMP_OfflineReward.Get(),
                TMP_OfflineRewardCost.Get(),
                _offlineNotAffordableIcon};
}

int32_t BottomView::AdStageOf(Kind kind) {
    return kind == Kind::StartLevel ? UserData::UpgradeStartLevelAdStage() : UserData::OfflineRewardAdStage();
}

// The player gets the saved level before the stage check, so levels already bought count even
// while the buttons are hidden.
void BottomView::Init() {
    _currentStartLevel = UserData::UpgradeStartLevel();
    if (BattleManager* bm = BattleManager::Find())
        if (Player* p = bm->player.Get()) p->SetLevel(_currentStartLevel);
    const int32_t openStage =
        Quillnest::Util::IntValue(Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(
            Quillnest::Statics::RemoteConfig::UPGRADE_OPEN_STAGE));
    // The opening stage itself counts as open: with 3 configured, stage 2 hides the buttons and
    // stage 3 shows them.
    _upgradesOpen = User::Stage() >= openStage;
    if (!_upgradesOpen) {
        SetShown(BTN_StartLevel.Get(), false);
        SetShown(BTN_OfflineReward.Get(), false);
        return;
    }
    SetShown(BTN_StartLevel.Get(), true);
    SetShown(BTN_OfflineReward.Get(), true);
    _allStatics = Quillnest::Statics::DataBase::GetValues<Quillnest::Statics::Upgrade>(
        Quillnest::Statics::DataBase::TYPE_BY::ID);
    _currentOfflineReward = UserData::UpgradeOfflineReward();
    _startLevelAdOn = false;
    _offlineRewardAdOn = false;
    RefreshBoth();
}

void BottomView::RefreshBoth() {
    Refresh(Kind::StartLevel);
    Refresh(Kind::OfflineReward);
}

void BottomView::Refresh(Kind kind) {
    Slot slot = SlotOf(kind);
    // The row for the current level holds the price of the next one, so a level without a row has
    // nothing left to sell and shows MAX_TEXT.
    const bool hasRow = UpgradeCost::RowOf(_allStatics, slot.level) != nullptr;
    const int64_t cost = UpgradeCost::PriceOf(_allStatics, slot.level);
    const std::string priceText = hasRow ? UpgradeCost::GetCostString(cost) : MAX_TEXT;
    slot.adOn = false;
    // buttonOn is tested before the balance, so a button that was switched off keeps its off look
    // here even when the coins would suffice.
    if (!slot.buttonOn || !hasRow) {
        // A level past the table's last row is the top level: nothing to buy.
        ShowOffLook(slot, priceText);
    } else if (User::Coin() < cost) {
        // A mark of 4 at stage 5 offers the video. Watching it sets the mark to 5, and 5 < 5
        // fails, so the next offer waits for a higher stage number.
        if (AdStageOf(kind) < User::Stage()) {
            SetShown(slot.priceBox, false);
            SetShown(slot.adBox, true);
            slot.adOn = true;
        } else {
            ShowOffLook(slot, priceText);
        }
    } else {
        SetShown(slot.priceBox, true);
        SetShown(slot.adBox, false);
        if (slot.costText) slot.costText->text = priceText;
        if (slot.priceBox) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(slot.priceBox);
    }
    if (slot.levelText) {
        // Widened to 64 bits before multiplying so the product cannot overflow 32 bits. Level 3
        // with an amount of 5 shows 15, prefixed on the start-level button only.
        const std::string value = std::to_string(static_cast<int64_t>(slot.level) * slot.amount);
        slot.levelText->text = kind == Kind::StartLevel ? LEVEL_PREFIX + value : value;
    }
}

// Sprites that are not set leave the present image in place. Clearing buttonOn is what sends later
// presses to the failure branch of Press.
void BottomView::ShowOffLook(Slot& slot, const std::string& priceText) {
    if (slot.button && _notAffordableBg)
        if (auto* bg = slot.button->gameObject()->GetComponent<engine::Image>())
            bg->sprite = _notAffordableBg;
    SetShown(slot.redDot, false);
    SetShown(slot.priceBox, true);
    SetShown(slot.adBox, false);
    if (slot.icon && slot.offIcon) slot.icon->sprite = slot.offIcon;
    if (slot.gemIcon && _notAffordableGemIcon) slot.gemIcon->sprite = _notAffordableGemIcon;
    slot.buttonOn = false;
    if (slot.costText) slot.costText->text = priceText;
    if (slot.priceBox) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(slot.priceBox);
}

void BottomView::OnButtonEvent(engine::Button* button) {
    if (!button || !_upgradesOpen) return;
    if (button == BTN_StartLevel.Get())
        Press(Kind::StartLevel);
    else if (button == BTN_OfflineReward.Get())
        Press(Kind::OfflineReward);
}

void BottomView::Press(Kind kind) {
    if (_videoPending) return;  // one video answer at a time
    Slot slot = SlotOf(kind);
    // Both kinds answer with the haptic; the offline reward adds a toast.
    if (!slot.buttonOn) {
        if (kind == Kind::OfflineReward)
            QuillnestAssets::ToastMessage::Show(ExtensionMethod::Locale(LocaleKey::SHOP_TOAST_COMINGSOON));
        Common::HapticUtil::Haptic(kFailureHaptic);
        return;
    }
    if (slot.adOn) {
        slot.adOn = false;
        // Stays off while the video is pending; OnVideoAnswer turns it on again only when no
        // reward came.
        slot.buttonOn = false;
        _videoPending = true;
        // Taken at the press, so the mark is stored for the stage the offer was made on, even if
        // the number changes before the answer.
        const int32_t stage = User::Stage();
        QuillnestAssets::Loading::SimpleLoading::Instance().ShowPartOfScreen();
        // The callback holds a Ref and resolves it on arrival, so an answer for a view that no
        // longer exists is not delivered through a dangling pointer.
        engine::Ref<BottomView> self(this);
        AdsHelper::ShowRewardedVideo_Upgrade(
            kind == Kind::StartLevel ? AdsHelper::EUpgradeType::level : AdsHelper::EUpgradeType::offline,
            [self, kind, stage](bool rewarded) {
                if (BottomView* me = self.Get()) me->OnVideoAnswer(kind, stage, rewarded);
            });
        return;
    }
    // The balance may have changed since the last refresh: check it now.
    const int64_t cost = UpgradeCost::PriceOf(_allStatics, slot.level);
    if (User::Coin() < cost) {
        Common::HapticUtil::Haptic(kFailureHaptic);
        RefreshBoth();
        return;
    }
    // The check above guarantees the difference is not negative.
    User::SetCoin(static_cast<int32_t>(User::Coin() - cost));
    User::Save();
    BuyOneLevel(kind);
    RefreshBoth();
}

// The mark and the level are updated before RefreshBoth, which reads them to choose the new look.
void BottomView::OnVideoAnswer(Kind kind, int32_t stage, bool rewarded) {
    _videoPending = false;
    QuillnestAssets::Loading::SimpleLoading::Instance().HidePartOfScreen();
    if (rewarded) {
        // The once-per-stage mark is spent only by a video that was watched.
        if (kind == Kind::StartLevel)
            UserData::SetUpgradeStartLevelAdStage(stage);
        else
            UserData::SetOfflineRewardAdStage(stage);
        BuyOneLevel(kind);
    } else {
        QuillnestAssets::ToastMessage::Show(ExtensionMethod::Locale(LocaleKey::TOAST_FAIELD_LOAD_ADS));
        SlotOf(kind).buttonOn = true;  // the offer stands: the mark was not spent
    }
    RefreshBoth();
}

// Payment is the caller's business. Raising the cached level makes the next refresh show the next
// price, and the start level is also applied to the running player at once, so Init need not run
// again.
void BottomView::BuyOneLevel(Kind kind) {
    if (kind == Kind::StartLevel) {
        _currentStartLevel += 1;
        PlayLevelUpEffect(START_LEVEL_FX);
        if (BattleManager* bm = BattleManager::Find())
            if (Player* p = bm->player.Get()) p->LevelUp(1);
        UserData::SetUpgradeStartLevel(_currentStartLevel);
    } else {
        _currentOfflineReward += 1;
        PlayLevelUpEffect(OFFLINE_REWARD_FX);
        UserData::SetUpgradeOfflineReward(_currentOfflineReward);
    }
}

// The visual effect needs both the effect object and a player; the haptic and the sound do not
// depend on either.
void BottomView::PlayLevelUpEffect(const char* fxName) {
    BattleManager* bm = BattleManager::Find();
    Player* player = bm ? bm->player.Get() : nullptr;
    if (engine::GameObject* fx = bm ? bm->GetObject(fxName) : nullptr; fx && player) {
        // Resetting the local transform after parenting puts the effect exactly on the player,
        // whatever position, angle or scale it had before.
        fx->transform()->SetParent(player->transform(), false);
        fx->transform()->SetLocalPosition({0.f, 0.f, 0.f});
        fx->transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
        fx->transform()->SetLocalScale({1.f, 1.f, 1.f});
        fx->SetActive(true);
    }
    Common::HapticUtil::Haptic(kMediumImpact);
    if (_upgradeSoundClip)
        if (SoundManager* sound = SoundManager::Shared()) sound->PlaySfx(_upgradeSoundClip, 1.f, 1.f);
}

}  // namespace Kestrun::Lobby::UI
