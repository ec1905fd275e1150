// The root of the shop scene. At its start it checks that the shop was opened
// through ShopHelper (else it goes back to the game scene), registers the
// shop's sounds, puts the starter skin and weapon on a profile that wears
// nothing, builds the tabs and the preview, and lifts the loading cover. It
// then runs the touches: equipping an owned item, a video item's video, the
// random purchase with its roulette, coins for a video, and the exit. One
// purchase flow at a time: while one runs, every other touch is ignored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "meta/shop/ShopOpenParam.h"
#include "meta/shop/ui/BottomView.h"
#include "meta/shop/ui/ModelController.h"
#include "meta/shop/ui/ModelView.h"
#include "meta/shop/ui/TopView.h"

namespace Kestrun::Shop::UI {

class UIMain : public engine::Component {
  public:
    using OpenParam = ShopOpenParam;

    engine::Ref<TopView> _topView;
    engine::Ref<BottomView> _bottomView;
    engine::Ref<ModelView> _modelView;
    engine::Ref<ModelController> _modelController;
    std::string _ac_Roullet = "Sounds/SFX/SFX_Roullet";
    std::string _ac_GetItem = "Sounds/SFX/UI_GetItem";
    std::string _ac_BtnTouch = "Sounds/SFX/UI_Click_Positive1";

    void Start() override;
    void OnDestroy() override;

    void OnClickShopItemView(ShopItemView* itemView);
    bool TryEquipItem(const Quillnest::Statics::ShopItem* shopItem);
    void OnClickAds(std::function<void()> doneCallback);
    void OnClickBuyRandomItem(std::vector<ShopItemView*> itemViewList, std::function<void()> doneCallback);
    void OnClickExit();

    bool LockedButtons() const { return _lockedButtons; }
    bool IsRouletteRunning() const { return roulette_.IsRunning(); }
    // The tile the roulette's focus is on (-1 when none runs).
    int32_t RouletteIndex() const { return rouletteIndex_; }
    // Coins the last watched coin video granted.
    int32_t LastAdsReward() const { return lastAdsReward_; }

  private:
    engine::Routine Co_Roulette(std::vector<engine::Ref<ShopItemView>> tiles, int32_t wonIndex);
    void Won(ShopItemView* tile);
    void ShowModelOf(const Quillnest::Statics::ShopItem* item);

    bool _lockedButtons = false;
    bool exiting_ = false;
    engine::RoutineHandle roulette_;
    int32_t rouletteIndex_ = -1;
    int32_t lastAdsReward_ = 0;
};

}  // namespace Kestrun::Shop::UI
