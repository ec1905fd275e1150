/*
 * Runs the contents of one tab: its pages of item tiles, the arrows between them and the purchase
 * buttons below. Init stores the items and callbacks, copies a page template for each range that
 * ShopPages gives, shows the first page and sets the texts. From then on _contentsViewIndex is the
 * shared state: ShowPage sets it, and the arrows and RefreshPurchaseButtons read it. Purchases are
 * not carried out here; presses are passed to callbacks along with a function that refreshes the
 * buttons afterwards.
 */
#include "meta/shop/ui/TabContentsView.h"

#include "data/locale/Localize.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "kit/util/ObjectUtil.h"
#include "meta/lobby/CoinHud.h"
#include "meta/shop/ui/AudioHelper.h"
#include "meta/shop/ui/ViewParts.h"
#include "presentation/HapticUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::TabContentsView, "Kestrun::Shop::UI::TabContentsView") {
    type.Base<Kestrun::Shop::UI::TabContentsView_Base>().Field(
        "_orgContentsView", &Kestrun::Shop::UI::TabContentsView::_orgContentsView);
}

namespace Kestrun::Shop::UI {

using namespace ViewParts;
using Quillnest::Statics::ExtensionMethod;

namespace {

constexpr int kLightImpact = 4;

// Switches and dims an arrow together, so that it looks as disabled as it is.
void SetPageButton(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Image>& image,
                   bool enabled) {
    if (engine::Button* b = button.Get()) b->interactable = enabled;
    SetAlpha(image, enabled ? 1.f : 0.5f);
}

}  // namespace

void TabContentsView::Init(Quillnest::Statics::EShopMainCategory mainCategory,
                           Quillnest::Statics::EShopSubCategory subCategory,
                           const std::vector<const Quillnest::Statics::ShopItem*>& itemList,
                           engine::Color color, Lobby::UI::CoinHud* coinHud,
                           ShopItemView::ClickCallback onClickItemView, BuyRandomCallback onClickBuyRandom,
                           AdsCallback onClickAdsMoreCoin) {
    // Stops before any member is set, so a tab without items has no pages and no callbacks.
    if (itemList.empty()) {
        engine::Log::Error(
            "[Shop.TabContentsView.Init] 해당 카테고리의 아이템 목록이 존재하지 않습니다. subCategory: " +
            std::to_string(static_cast<int>(subCategory)));
        gameObject()->SetActive(false);
        return;
    }
    // Places the coin effect's centre at this tab's video button; with several tabs the last one
    // set up decides it.
    if (coinHud)
        if (engine::Button* ads = BTN_AdsMoreCoin.Get())
            coinHud->SetSpreadCenter_WorldPosition_WithoutZ(ads->transform()->position());
    if (engine::Image* bg = IMG_bg.Get()) bg->color = color;
    MainCategoryEnum = mainCategory;
    SubCategoryEnum = subCategory;
    items_ = itemList;
    onClickItemView_ = std::move(onClickItemView);
    onClickBuyRandom_ = std::move(onClickBuyRandom);
    onClickAdsMoreCoin_ = std::move(onClickAdsMoreCoin);

    ContentsView* org = _orgContentsView.Get();
    const int32_t n = static_cast<int32_t>(items_.size());
    for (int32_t page = 0; page < ShopPages::PageCount(n); ++page) {
        engine::Transform* parent = TF_ContentsViewRoot.Get();
        // Without a root of their own, the pages go beside the template.
        if (!parent && org) parent = org->transform()->parent();
        ContentsView* view =
            org ? Quillnest::Util::ObjectUtil::Instantiate<ContentsView>(org->gameObject(), parent) : nullptr;
        if (!view) {
            engine::Log::Error(
                "[Shop.TabContentsView.CreateContentsViewList] 뷰를 생성하지 못했습니다. index: " +
                std::to_string(page));
            continue;
        }
        view->gameObject()->SetName("Page_" + std::to_string(page));
        view->gameObject()->SetActive(true);
        // With 8 items, page 0 gets items 0 to 5 (range 0 to 6) and page 1 gets items 6 and 7
        // (range 6 to 8).
        const ShopPages::Range range = ShopPages::PageRange(page, n);
        view->Init(range.begin, range.end, ITEM_COUNT_MAX, items_, onClickItemView_);
        _contentsViews.emplace_back(view);
    }
    if (org) org->gameObject()->SetActive(false);

    // Counts the pages really created, so one that failed does not bring up the arrows.
    const bool several = _contentsViews.size() > 1;
    SetActive(BTN_ToBeforeList, several);
    SetActive(BTN_ToNextList, several);
    ShowPage(0);

    SetText(TMP_BuyRandom, ExtensionMethod::Locale("SHOP_BTN_RANDOM_TITLE"));
    SetText(TMP_BuyRandomLocked, ExtensionMethod::Locale("SHOP_BTN_RANDOM_TITLE"));
    SetText(TMP_AdsMoreCoin, ExtensionMethod::Locale("SHOP_BTN_ADS_TITLE"));
    SetText(TMP_SpecialMessage, ExtensionMethod::Locale("SHOP_SPECIAL_MSG"));
    RefreshPurchaseButtons();
    // Comes last, when the page copies already exist.
    WireChildren();
}

ContentsView* TabContentsView::CurrentPage() const {
    if (_contentsViewIndex < 0 || _contentsViewIndex >= static_cast<int32_t>(_contentsViews.size()))
        return nullptr;
    return _contentsViews[_contentsViewIndex].Get();
}

// Gathers the tiles of the hidden pages too, in page order.
std::vector<ShopItemView*> TabContentsView::AllTiles() const {
    std::vector<ShopItemView*> out;
    for (const auto& page : _contentsViews)
        if (ContentsView* p = page.Get())
            for (ShopItemView* t : p->Tiles()) out.push_back(t);
    return out;
}

void TabContentsView::ShowPage(int32_t page) {
    const int32_t count = static_cast<int32_t>(_contentsViews.size());
    // std::clamp needs its lower bound not above the upper, so zero pages are handled apart.
    // Stepping back from page 0 asks for -1 and stays on 0.
    _contentsViewIndex = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    for (int32_t i = 0; i < count; ++i)
        if (ContentsView* p = _contentsViews[i].Get()) p->gameObject()->SetActive(i == _contentsViewIndex);
    RefreshPageButtons();
}

void TabContentsView::RefreshPageButtons() {
    // Without pages this is -1 and the index is 0, so both arrows come out disabled.
    const int32_t last = static_cast<int32_t>(_contentsViews.size()) - 1;
    SetPageButton(BTN_ToBeforeList, IMG_ToBeforeList, _contentsViewIndex > 0);
    SetPageButton(BTN_ToNextList, IMG_ToNextList, _contentsViewIndex < last);
}

// Judges the current page alone, so it must run again after each page turn as well as after a
// purchase. Without a page it works from an empty item list.
void TabContentsView::RefreshPurchaseButtons() {
    ContentsView* page = CurrentPage();
    buttons_ = PurchaseButtonsState::Of(
        MainCategoryEnum, page ? page->Items() : std::vector<const Quillnest::Statics::ShopItem*>{});
    SetActive(GO_BuyRandomItemBtns, buttons_.showButtons);
    SetActive(GO_SpecialMessage, buttons_.showSpecialMessage);
    SetActive(BTN_BuyRandom, buttons_.showBuyRandom);
    SetActive(BTN_BuyRandomItemLocked, buttons_.showBuyRandomLocked);
    SetActive(BTN_AdsMoreCoin, buttons_.showAdsMoreCoin);
    SetText(TMP_BuyRandomCost, buttons_.priceText);
    SetText(TMP_BuyRandomCostLocked, buttons_.priceText);
    // An empty value leaves the old text in place.
    if (!buttons_.adsCoinValue.empty()) SetText(TMP_AdsMoreCoinValue, buttons_.adsCoinValue);
}

void TabContentsView::OnButtonEvent(engine::Button* button) {
    if (!button) return;
    Common::HapticUtil::Haptic(kLightImpact);
    AudioHelper::PlaySFX(AudioHelper::EAudioClipType::Button);
    // The callbacks may keep refresh and run it later, so it holds a Ref and not a bare this, and
    // does nothing if the view has gone by then.
    engine::Ref<TabContentsView> self(this);
    auto refresh = [self] {
        if (TabContentsView* me = self.Get()) me->RefreshPurchaseButtons();
    };
    if (button == BTN_ToBeforeList.Get()) {
        ShowPage(_contentsViewIndex - 1);
        // ShowPage updates only the arrows; the purchase buttons depend on the page's items and
        // need their own refresh.
        RefreshPurchaseButtons();
    } else if (button == BTN_ToNextList.Get()) {
        ShowPage(_contentsViewIndex + 1);
        RefreshPurchaseButtons();
    } else if (button == BTN_BuyRandom.Get()) {
        ContentsView* page = CurrentPage();
        if (!page || !onClickBuyRandom_) return;
        // The draw is limited to the current page. Its candidates are items, so they are matched
        // back to tiles by item pointer, which keeps the tiles in page order for the roulette.
        const auto candidates = RandomCandidates(page->Items());
        std::vector<ShopItemView*> tiles;
        for (ShopItemView* tile : page->Tiles())
            if (std::find(candidates.begin(), candidates.end(), tile->ShopItem) != candidates.end())
                tiles.push_back(tile);
        onClickBuyRandom_(std::move(tiles), refresh);
    } else if (button == BTN_AdsMoreCoin.Get()) {
        if (onClickAdsMoreCoin_) onClickAdsMoreCoin_(refresh);
    }
}

}  // namespace Kestrun::Shop::UI
