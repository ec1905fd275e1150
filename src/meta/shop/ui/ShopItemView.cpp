/*
 * Draws one shop tile from its item and passes presses on it to a callback. Init stores both,
 * loads the thumbnail and calls RefreshView, which rebuilds the look from a fresh ShopTileState
 * and can be called again after ownership or equipment changes. One static reference, shared by
 * the tiles, remembers which of them shows the equipped item, so that the old one is redrawn when
 * another takes over. The focus is switched at once or faded by a coroutine, with at most one fade
 * handle kept per tile.
 */
#include "meta/shop/ui/ShopItemView.h"

#include <algorithm>

#include "data/locale/Localize.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Sprite.h"
#include "meta/shop/PurchaseManager.h"
#include "meta/shop/ui/AudioHelper.h"
#include "meta/shop/ui/ViewParts.h"
#include "presentation/HapticUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::ShopItemView, "Kestrun::Shop::UI::ShopItemView") {
    type.Base<Kestrun::Shop::UI::ShopItemView_Base>();
}

namespace Kestrun::Shop::UI {

using namespace ViewParts;

namespace {
constexpr int kLightImpact = 4;
}

void ShopItemView::Init(const Quillnest::Statics::ShopItem* shopItem, ClickCallback onClickSelf) {
    ShopItem = shopItem;
    onClickSelf_ = std::move(onClickSelf);
    if (engine::Image* icon = IMG_Icon.Get(); icon && shopItem) {
        const std::string path = shopItem->ThumbnailPath();
        std::shared_ptr<engine::Sprite> sprite =
            path.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(path);
        if (!sprite)
            engine::Log::Warning("[Shop.ShopItemView.Init] 썸네일을 불러오지 못했습니다. id: " +
                                 std::to_string(shopItem->id));
        // A failed load clears the sprite, so the tile does not keep the picture it had before.
        icon->sprite = std::move(sprite);
    }
    RefreshView();
}

void ShopItemView::RefreshView() {
    state_ = ShopTileState::Of(ShopItem);
    IsPurchased = state_.owned;
    SetActive(IMG_LockedStyleA, false);
    SetActive(IMG_LockedStyleB, false);
    SetText(TMP_ComingSoon, Quillnest::Statics::ExtensionMethod::Locale("SHOP_COMING_SOON"));
    SetActive(TMP_ComingSoon, false);
    SetActive(IMG_Focus, false);

    SetActive(IMG_Icon, !state_.comingSoon);
    SetAlpha(IMG_Icon, state_.iconAlpha);
    SetActive(GO_BG_StyleA, state_.styleA);
    SetActive(GO_BG_StyleB, state_.styleB);
    SetActive(GO_BG_StyleB_2, state_.styleB2);
    SetActive(GO_BG_NotBuyStyleA, state_.notBuyStyleA);
    SetActive(GO_BG_NotBuyStyleB, state_.notBuyStyleB);
    SetActive(TMP_ComingSoon, state_.comingSoon);
    SetActive(GO_AdsCostBox, state_.showAdsCost);
    if (state_.showAdsCost) SetText(TMP_AdsCost, state_.adsCost);

    SetActive(GO_Selected, state_.equipped);
    if (state_.equipped && selected_.Get() != this) {
        ShopItemView* previous = selected_.Get();
        // The reference moves before the old tile is refreshed; that tile then works out its state
        // again and drops its mark if its item is no longer equipped.
        selected_ = engine::Ref<ShopItemView>(this);
        if (previous) previous->RefreshView();
    }
}

void ShopItemView::ShowOpenFx() {
    // The tile's press animation; counted so the reveal can be checked.
    ++openFx_;
}

bool ShopItemView::IsFocusShown() const {
    const engine::Image* focus = IMG_Focus.Get();
    return focus && focus->gameObject()->activeSelf() && focus->color.a > 0.f;
}

void ShopItemView::SetVisibleFocusImmediate(bool visible) {
    if (focus_.IsRunning()) StopCoroutine(focus_);
    focus_ = {};
    SetActive(IMG_Focus, visible);
    // White also resets the alpha that a stopped fade may have left part way.
    if (engine::Image* focus = IMG_Focus.Get()) focus->color = engine::Color::White();
}

void ShopItemView::SetVisibleFocus(bool visible, float directingDuration) {
    if (focus_.IsRunning()) StopCoroutine(focus_);
    focus_ = StartCoroutine(Co_Focus(visible, directingDuration));
}

engine::Routine ShopItemView::Co_Focus(bool visible, float duration) {
    engine::Image* focus = IMG_Focus.Get();
    if (!focus) co_return;
    if (visible) focus->gameObject()->SetActive(true);
    // Starting from the present alpha lets a fade that replaces another go on without a jump. From
    // 0.4, a fade out over 1 s is at 0.2 after half a second.
    const float from = focus->color.a;
    const float to = visible ? 1.f : 0.f;
    float elapsed = 0.f;
    // A zero or negative duration skips the loop, and with it the division, and goes straight to
    // the end value.
    while (elapsed < duration) {
        focus->color.a = from + (to - from) * std::clamp(elapsed / duration, 0.f, 1.f);
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    focus->color.a = to;
    if (!visible) focus->gameObject()->SetActive(false);
}

void ShopItemView::OnButtonEvent(engine::Button* button) {
    if (button != BTN_Self.Get()) return;
    Common::HapticUtil::Haptic(kLightImpact);
    AudioHelper::PlaySFX(AudioHelper::EAudioClipType::Button);
    if (onClickSelf_) onClickSelf_(this);
}

void ShopItemView::OnDestroy() {
    // Only the tile that holds the shared reference clears it; destroying another one leaves the
    // selection alone.
    if (selected_.Get() == this) selected_ = {};
}

}  // namespace Kestrun::Shop::UI
