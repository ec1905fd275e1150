/*
 * Runs the shop scene: Start prepares tables, profile, sounds and views, and hands the views
 * callbacks that lead back into the OnClick methods. Those methods share _lockedButtons, which is
 * taken before any work and given back on the path that ends the flow, be it at once, in a video's
 * callback or at the end of the roulette coroutine. Purchases are settled by PurchaseManager
 * first; equipping, sounds, haptics and tile redraws follow the result. Work that outlives a call
 * keeps Refs and asks them again before touching the scene.
 */
#include "meta/shop/ui/UIMain.h"

#include <algorithm>

#include "app/ads/AdManager.h"
#include "app/ads/AdsHelper.h"
#include "data/json/LenientValue.h"
#include "data/locale/Localize.h"
#include "data/profile/PlayerDataManager.h"
#include "data/profile/User.h"
#include "data/statics/DataBase.h"
#include "data/statics/Helper.h"
#include "data/statics/Parser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "kit/ui/SimpleLoading.h"
#include "kit/ui/ToastMessage.h"
#include "meta/shop/PurchaseManager.h"
#include "meta/shop/ShopEquip.h"
#include "meta/shop/ShopHelper.h"
#include "meta/shop/ui/AudioHelper.h"
#include "meta/shop/ui/PurchaseButtonsState.h"
#include "meta/shop/ui/RouletteSchedule.h"
#include "presentation/HapticUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::UIMain, "Kestrun::Shop::UI::UIMain") {
    using U = Kestrun::Shop::UI::UIMain;
    type.Field("_topView", &U::_topView)
        .Field("_bottomView", &U::_bottomView)
        .Field("_modelView", &U::_modelView)
        .Field("_modelController", &U::_modelController)
        .Field("_ac_Roullet", &U::_ac_Roullet)
        .Field("_ac_GetItem", &U::_ac_GetItem)
        .Field("_ac_BtnTouch", &U::_ac_BtnTouch);
}

namespace Kestrun::Shop::UI {

using Clip = AudioHelper::EAudioClipType;
using Quillnest::Core::User;
using Quillnest::Statics::EShopCostType;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::ExtensionMethod;
using QuillnestAssets::Loading::SimpleLoading;

namespace {

constexpr int kSuccess = 1;
constexpr int kLightImpact = 4;
constexpr float kLoadingFade = 0.25f;

void Toast(const char* key) {
    QuillnestAssets::ToastMessage::Show(ExtensionMethod::Locale(key));
}

int32_t StarterId(const char* key) {
    return Quillnest::Util::IntValue(Quillnest::Statics::RemoteConfigExtension::GetRemoteConfigValue(key));
}

}  // namespace

// Order matters here: the tables come before the profile, the category check before anything is
// built, and the starter items before the views.
void UIMain::Start() {
    // A shop opened on its own (a tool, the command line) has no loader before
    // it: it reads the tables itself.
    if (!Quillnest::Statics::DataBase::Initialized()) {
        Quillnest::Statics::Helper::Init(std::make_shared<Quillnest::Statics::Parser>())->Load({});
        Quillnest::Ads::AdManager::Init();
    }
    if (!User::IsInitialize()) User::Init();
    const EShopMainCategory category = OpenParam::MainCategoryEnum;
    // Only these two categories have a shop. Anything else, Unknown included, returns before the
    // views get their callbacks, so no touch reaches the purchase code.
    if (category != EShopMainCategory::Skin && category != EShopMainCategory::Weapon) {
        engine::Log::Error(
            "[Shop.UIMain.Start] 지원하지 않는 MainCategory 입니다. 상점 씬 을 ShopHelper 를 통해서 "
            "들어왔는지 확인해 "
            "주세요.");
        engine::SceneManager::LoadSceneAsync(ShopHelper::GAME_SCENE);
        return;
    }
    AudioHelper::AddClip(Clip::Roullet, engine::Resources::Load<engine::AudioClip>(_ac_Roullet));
    AudioHelper::AddClip(Clip::GetItem, engine::Resources::Load<engine::AudioClip>(_ac_GetItem));
    AudioHelper::AddClip(Clip::Button, engine::Resources::Load<engine::AudioClip>(_ac_BtnTouch));

    // -1 means nothing is worn. The starter ids are filled in before the views are initialised, so
    // whatever they read of the worn skin or weapon is already set.
    if (User::Skin() == -1) User::SetSkin(StarterId(Quillnest::Statics::RemoteConfig::STARTERPACK_SKIN));
    if (User::Item() == -1) User::SetItem(StarterId(Quillnest::Statics::RemoteConfig::STARTERPACK_WEAPON));

    // The callbacks below are stored by the views and run later, so they capture this Ref and test
    // Get() on each call instead of keeping a bare this.
    engine::Ref<UIMain> self(this);
    Lobby::UI::CoinHud* coinHud = nullptr;
    if (TopView* top = _topView.Get()) {
        top->Init([self] {
            if (UIMain* me = self.Get()) me->OnClickExit();
        });
        coinHud = top->CoinHud();
    }
    if (BottomView* bottom = _bottomView.Get())
        bottom->Init(
            category, coinHud,
            [self](ShopItemView* tile) {
                if (UIMain* me = self.Get()) me->OnClickShopItemView(tile);
            },
            [self](std::vector<ShopItemView*> tiles, std::function<void()> done) {
                if (UIMain* me = self.Get()) me->OnClickBuyRandomItem(std::move(tiles), std::move(done));
            },
            [self](std::function<void()> done) {
                if (UIMain* me = self.Get()) me->OnClickAds(std::move(done));
            });
    if (ModelView* view = _modelView.Get()) view->Init(category);
    if (ModelController* models = _modelController.Get()) {
        models->Init(category);
        // The selected tile is static state of ShopItemView, so it is read only after the bottom
        // view has been initialised. With no selection, no model is shown from here.
        if (ShopItemView* selected = ShopItemView::SelectedItemView()) models->ShowModel(selected->ShopItem);
    }
    SimpleLoading::Instance().HideFullScreen(kLoadingFade, {});
}

// The selection is static and would outlive the scene; without this the next shop could start with
// a tile that belongs to the old one.
void UIMain::OnDestroy() {
    ShopItemView::ClearSelectedItemView();
}

void UIMain::OnClickExit() {
    // exiting_ is never set back to false, so DoneCallback is called at most once for each UIMain,
    // whatever happens to the lock.
    if (_lockedButtons || exiting_) return;
    _lockedButtons = true;
    exiting_ = true;
    if (OpenParam::DoneCallback) {
        // The callback may load another scene: call a copy.
        auto done = OpenParam::DoneCallback;
        done();
    }
}

void UIMain::ShowModelOf(const Quillnest::Statics::ShopItem* item) {
    if (ModelController* models = _modelController.Get()) models->ShowModel(item);
}

// False has several causes: no item, an item not owned, an unsupported category, or ShopEquip
// refusing. A caller that must tell them apart asks IsPurchasedItem afterwards, as
// OnClickShopItemView does.
bool UIMain::TryEquipItem(const Quillnest::Statics::ShopItem* shopItem) {
    if (!shopItem || !PurchaseManager::Instance().IsPurchasedItem(shopItem)) return false;
    if (shopItem->MainCategoryEnum != EShopMainCategory::Skin &&
        shopItem->MainCategoryEnum != EShopMainCategory::Weapon) {
        engine::Log::Error(
            "[Shop.UIMain.OnClickShopItemView] 지원하지 않는 카테고리의 아이템 입니다. mainCategory: " +
            std::to_string(static_cast<int>(shopItem->MainCategoryEnum)));
        return false;
    }
    return ShopEquip::TryEquipItem(shopItem);
}

// Tries to equip first and looks at the cost only when the item turns out not to be owned. Each
// branch gives the lock back itself; the video branch leaves that to its callback, so a new branch
// must do one or the other.
void UIMain::OnClickShopItemView(ShopItemView* itemView) {
    if (_lockedButtons || !itemView || !itemView->ShopItem) return;
    _lockedButtons = true;
    const Quillnest::Statics::ShopItem* item = itemView->ShopItem;
    if (TryEquipItem(item)) {
        itemView->RefreshView();
        ShowModelOf(item);
        _lockedButtons = false;
        return;
    }
    if (PurchaseManager::Instance().IsPurchasedItem(item)) {
        // Owned, but the profile could not be saved: nothing changed.
        _lockedButtons = false;
        return;
    }
    switch (item->CostTypeEnum) {
        case EShopCostType::ComingSoon:
            _lockedButtons = false;
            Toast("SHOP_TOAST_COMINGSOON");
            return;
        case EShopCostType::Ads: {
            SimpleLoading::Instance().ShowPartOfScreen();
            engine::Ref<UIMain> self(this);
            engine::Ref<ShopItemView> tile(itemView);
            // Runs when the video flow ends, perhaps after the scene has gone. Equipping and the
            // preview therefore need me, while the toast and hiding the loading cover do not.
            PurchaseManager::Instance().TryBuyByAds(item, [self, tile, item](bool success) {
                UIMain* me = self.Get();
                if (success) {
                    // Success alone is not enough: ownership is asked again, and nothing is
                    // equipped or celebrated unless the item is really held.
                    if (PurchaseManager::Instance().IsPurchasedItem(item) && me) {
                        me->TryEquipItem(item);
                        Common::HapticUtil::Haptic(kSuccess);
                        AudioHelper::PlaySFX(Clip::GetItem);
                        me->ShowModelOf(item);
                    }
                } else {
                    Toast("TOAST_FAIELD_LOAD_ADS");
                }
                // Redrawn after the equip attempt, so the tile shows the profile as it now stands;
                // a failed video passes here too.
                if (ShopItemView* t = tile.Get()) t->RefreshView();
                SimpleLoading::Instance().HidePartOfScreen();
                if (me) me->_lockedButtons = false;
            });
            return;
        }
        // Other cost types cannot be bought by touching a tile, so the touch ends in a toast and
        // the profile stays as it is.
        default:
            Toast("SHOP_TOAST_NOT_BUY");
            _lockedButtons = false;
            return;
    }
}

void UIMain::OnClickAds(std::function<void()> doneCallback) {
    if (_lockedButtons) return;
    _lockedButtons = true;
    SimpleLoading::Instance().ShowPartOfScreen();
    // Copied before the video starts, because OpenParam is shared static state; the reward follows
    // the category the shop had at the touch.
    const EShopMainCategory category = OpenParam::MainCategoryEnum;
    engine::Ref<UIMain> self(this);
    QuillnestAssets::Common::AdsHelper::ShowRewardedVideo_ShopGetMoreCoin(
        [self, category, done = std::move(doneCallback)](bool rewarded) {
            UIMain* me = self.Get();
            if (rewarded) {
                // The sum below is made in 64 bits so that the cap compares the true total:
                // 2,147,483,600 + 100 is 2,147,483,700, which is past the int32 limit of
                // 2,147,483,647 and would overflow before std::min saw it.
                const int32_t reward = AdsRewardCoin(category);
                // Coins stop at the most the balance shows, like every other gain.
                const int64_t sum = static_cast<int64_t>(User::Coin()) + reward;
                User::SetCoin(
                    static_cast<int32_t>(std::min<int64_t>(sum, Kestrun::PlayerDataManager::DIA_MAX)));
                User::Save();
                if (me) me->lastAdsReward_ = reward;
            } else {
                Toast("TOAST_FAIELD_LOAD_ADS");
            }
            // Called with or without a reward. After a reward the new balance is already set and
            // Save has been called, so the callback can read it.
            if (done) done();
            SimpleLoading::Instance().HidePartOfScreen();
            if (me) me->_lockedButtons = false;
        });
}

// Buys one item out of the given tiles and then shows which one it was. When the touch is refused
// or the purchase fails, doneCallback is not called.
void UIMain::OnClickBuyRandomItem(std::vector<ShopItemView*> itemViewList,
                                  std::function<void()> doneCallback) {
    if (itemViewList.empty() || _lockedButtons) return;
    _lockedButtons = true;
    std::vector<const Quillnest::Statics::ShopItem*> items;
    std::vector<engine::Ref<ShopItemView>> tiles;
    for (ShopItemView* tile : itemViewList) {
        // A null tile still adds an entry to both lists, which keeps them parallel: purchasedIndex
        // counts in items but is used to pick from tiles.
        items.push_back(tile ? tile->ShopItem : nullptr);
        tiles.emplace_back(tile);
    }
    int purchasedIndex = -1;
    if (!PurchaseManager::Instance().TryBuyRandom(items, purchasedIndex) || purchasedIndex < 0 ||
        purchasedIndex >= static_cast<int>(tiles.size())) {
        _lockedButtons = false;
        return;
    }
    // The purchase is final at this point, so the caller is told before the roulette plays, not
    // after it.
    if (doneCallback) doneCallback();
    // With a single candidate there is nothing to spin through, so the win is shown at once.
    if (tiles.size() == 1) {
        ShopItemView* tile = tiles.front().Get();
        Won(tile);
        if (tile) tile->SetVisibleFocusImmediate(true);
        _lockedButtons = false;
        return;
    }
    // The lock stays taken here; Co_Roulette gives it back at its end.
    roulette_ = StartCoroutine(Co_Roulette(std::move(tiles), purchasedIndex));
}

// Equips before RefreshView, so the tile is redrawn from the changed profile.
void UIMain::Won(ShopItemView* tile) {
    if (!tile) return;
    TryEquipItem(tile->ShopItem);
    Common::HapticUtil::Haptic(kSuccess);
    AudioHelper::PlaySFX(Clip::GetItem);
    ShowModelOf(tile->ShopItem);
    tile->RefreshView();
    tile->ShowOpenFx();
}

// Plays the spin for a result already fixed by wonIndex. The tiles are taken by value because the
// coroutine goes on after its caller has returned, and a reference would dangle by then.
engine::Routine UIMain::Co_Roulette(std::vector<engine::Ref<ShopItemView>> tiles, int32_t wonIndex) {
    const int32_t count = static_cast<int32_t>(tiles.size());
    // Passing -1 says that there is no previous tile.
    rouletteIndex_ = RouletteSchedule::NextIndex(-1, count);
    for (const RouletteSchedule::Step& step : RouletteSchedule::Steps()) {
        ShopItemView* tile = tiles[rouletteIndex_].Get();
        if (tile) tile->SetVisibleFocusImmediate(true);
        Common::HapticUtil::Haptic(kLightImpact);
        AudioHelper::PlaySFX(Clip::Roullet);
        // Both kinds of step last step.seconds in all. A steady step of 0.4 s keeps the focus on
        // for 0.4 s and cuts it; any other phase holds it for 0.2 s and fades it over the next 0.2
        // s.
        if (step.phase == RouletteSchedule::Phase::Steady) {
            co_await engine::WaitForSeconds{step.seconds};
            // The Ref is asked again after each wait, since the tile may have gone in the
            // meantime.
            if ((tile = tiles[rouletteIndex_].Get())) tile->SetVisibleFocusImmediate(false);
        } else {
            co_await engine::WaitForSeconds{step.seconds / 2.f};
            if ((tile = tiles[rouletteIndex_].Get())) tile->SetVisibleFocus(false, step.seconds / 2.f);
            co_await engine::WaitForSeconds{step.seconds / 2.f};
        }
        rouletteIndex_ = RouletteSchedule::NextIndex(rouletteIndex_, count);
    }
    // Clears every tile, so that no focus left from the spin stays lit beside the winner.
    for (const auto& t : tiles)
        if (ShopItemView* tile = t.Get()) tile->SetVisibleFocusImmediate(false);
    // Replaces the index the spin stopped on; where it stopped has no say in what was won.
    rouletteIndex_ = wonIndex;
    ShopItemView* won = tiles[wonIndex].Get();
    if (won) {
        // Equipped before the reveal wait, while the tile's redraw and the preview come after it,
        // so the result is not given away early.
        TryEquipItem(won->ShopItem);
        Common::HapticUtil::Haptic(kSuccess);
        AudioHelper::PlaySFX(Clip::Roullet);
        won->SetVisibleFocusImmediate(true);
    }
    co_await engine::WaitForSeconds{RouletteSchedule::REVEAL_SECONDS};
    if ((won = tiles[wonIndex].Get())) {
        won->RefreshView();
        won->SetVisibleFocusImmediate(true);
        won->ShowOpenFx();
        ShowModelOf(won->ShopItem);
    }
    AudioHelper::PlaySFX(Clip::GetItem);
    rouletteIndex_ = -1;
    // Released last and outside the tile checks, so the buttons come back even if the won tile has
    // gone.
    _lockedButtons = false;
}

}  // namespace Kestrun::Shop::UI
