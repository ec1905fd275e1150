// One item tile: the item's thumbnail and what the purchase model and the
// profile say of it (owned, equipped, not bought, video count, coming soon),
// the roulette focus with its fade, and the open effect of a won item. The
// tile of the equipped item is remembered while the shop is open.
#pragma once

#include <functional>

#include "data/statics/ShopItem.h"
#include "engine/Routine.h"
#include "meta/shop/ui/ShopItemView_Base.h"
#include "meta/shop/ui/ShopTileState.h"

namespace Kestrun::Shop::UI {

class ShopItemView : public ShopItemView_Base {
  public:
    using ClickCallback = std::function<void(ShopItemView*)>;

    const Quillnest::Statics::ShopItem* ShopItem = nullptr;
    bool IsPurchased = false;

    void Init(const Quillnest::Statics::ShopItem* shopItem, ClickCallback onClickSelf);
    void RefreshView();
    void ShowOpenFx();
    void SetVisibleFocusImmediate(bool visible);
    void SetVisibleFocus(bool visible, float directingDuration);

    const ShopTileState& State() const { return state_; }
    int OpenFxCount() const { return openFx_; }
    bool IsFocusShown() const;

    static ShopItemView* SelectedItemView() { return selected_.Get(); }
    static void ClearSelectedItemView() { selected_ = {}; }

    void OnButtonEvent(engine::Button* button) override;
    void OnDestroy() override;

  private:
    engine::Routine Co_Focus(bool visible, float duration);

    ClickCallback onClickSelf_;
    ShopTileState state_;
    engine::RoutineHandle focus_;
    int openFx_ = 0;
    static inline engine::Ref<ShopItemView> selected_;
};

}  // namespace Kestrun::Shop::UI
