// The shop scene from its shipped document and tables, driven by presses and
// read through what the UI frame draws: one tab per sub category, pages of six,
// the tile states, the random purchase and its roulette, too few coins, video
// items paid one video at a time, coins for a video, equipping, the preview of
// the selected item and the exit back to the game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/profile/ProfileTestSupport.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Camera.h"
#include "engine/ObjectApi.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/RawImage.h"
#include "meta/MetaUiTestSupport.h"
#include "meta/shop/PurchaseManager.h"
#include "meta/shop/ShopHelper.h"
#include "meta/shop/ShopOpenParam.h"
#include "meta/shop/ui/RouletteSchedule.h"
#include "meta/shop/ui/UIMain.h"
#include "presentation/CharacterSkin.h"
#include "presentation/CharacterWeapon.h"
#include "presentation/ObjectPoolingManager.h"

namespace {

using Kestrun::Shop::PurchaseManager;
using Kestrun::Shop::ShopHelper;
using Kestrun::Shop::ShopOpenParam;
using Kestrun::Shop::UI::ShopItemView;
using Kestrun::Shop::UI::TabContentsView;
using Kestrun::Shop::UI::UIMain;
using Quillnest::Ads::AdServiceMode;
using Quillnest::Core::User;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::EShopSubCategory;

// Loads the real shop scene, presses its buttons through the engine and checks both the views and
// the saved state behind them. Open sets the coins and the open parameters, loads the scene and
// finds the UIMain that the helpers then read tabs, pages and tiles from. Purchases, roulettes and
// videos take time, so tests step frames until the screen unlocks or the roulette stops before
// they read results. The user, purchase manager, shop helper, open parameters and object pools are
// shared by the whole process, so the fixture clears what a test could leave behind.
constexpr int kSkinGroupPrice = 1000;  // the shipped price of the normal skins

class ShopScreenTest : public meta_test::MetaUiTest {
  protected:
    void SetUp() override {
        MetaUiTest::SetUp();
        PurchaseManager::Unload();
        ShopHelper::Reset();
        // A fixed seed makes the random purchases and the roulette's walk the same on every run.
        engine::Random::InitState(4242u);
    }
    // The shop's own state goes first, while the engine of the base fixture still exists; the
    // pools in particular must be released before their objects' engine is torn down.
    void TearDown() override {
        PurchaseManager::Unload();
        ShopHelper::Reset();
        ShopOpenParam::MainCategoryEnum = EShopMainCategory::Skin;
        Kestrun::ObjectPoolingManager::ReleasePool();  // the pools hold objects of this test's engine
        MetaUiTest::TearDown();
    }

    // Coins and open parameters must be set before the load, because the scene reads them as it
    // starts. The three steps let the views build themselves before main_ is looked up. Each call
    // loads the scene again and replaces main_, so view pointers taken before a second Open are
    // stale.
    void Open(EShopMainCategory category, int coins = 0) {
        User::SetCoin(coins);
        ASSERT_TRUE(User::Save());
        ShopOpenParam::MainCategoryEnum = category;
        ShopOpenParam::DoneCallback = [] { ShopHelper::CloseShop(); };
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Shop"));
        Step(3);
        main_ = engine::FindObjectOfType<UIMain>();
        ASSERT_NE(main_, nullptr);
    }
    TabContentsView* Tab() const { return main_->_bottomView->CurrentContents(); }
    std::vector<ShopItemView*> PageTiles() const { return Tab()->CurrentPage()->Tiles(); }
    // Searches all pages of the current tab but not the other tabs, so an item of another sub
    // category gives nullptr until SelectTab has switched to it. Tiles without a shop item are
    // skipped.
    ShopItemView* TileOf(int shopItemId) const {
        for (ShopItemView* t : Tab()->AllTiles())
            if (t->ShopItem && t->ShopItem->id == shopItemId) return t;
        return nullptr;
    }
    // Returns false for a missing button and for one that refuses the click, such as a disabled
    // arrow, so tests can assert either outcome.
    static bool Press(const engine::Ref<engine::Button>& b) { return b.Get() && b->Click(); }
    // Finds the tab button by its sub category, not its position, then steps a frame before
    // checking that the contents really changed.
    void SelectTab(EShopSubCategory sub) {
        for (const auto& tab : main_->_bottomView->_tabBtnGroupView->_tabBtnViews) {
            if (tab->SubCategoryEnum == sub) {
                ASSERT_TRUE(Press(tab->BTN_Self));
            }
        }
        Step();
        ASSERT_EQ(Tab()->SubCategoryEnum, sub);
    }
    // Counts exact text matches in the collected UI frame, and leaves out draws that are not
    // visible or whose group is fully transparent. A label that exists but cannot be seen
    // therefore counts as 0.
    static int CountShown(const std::string& text) {
        const engine::UiFrame frame = engine::UiFrame::Collect();
        int n = 0;
        for (const engine::UiDraw& d : frame.draws)
            n += d.kind == engine::UiDraw::Kind::Text && d.text == text && frame.IsVisible(d) &&
                 d.groupAlpha > 0.f;
        return n;
    }
    // Uses activeInHierarchy, so an object that is on under a parent that is off counts as hidden.
    // An empty reference counts as hidden too.
    static bool ShownObject(const engine::Ref<engine::GameObject>& go) {
        return go.Get() && go->activeInHierarchy();
    }
    template <class T>
    static bool ShownObject(const engine::Ref<T>& c) {
        return c.Get() && c->gameObject()->activeInHierarchy();
    }

    // Set by Open; the tab and tile helpers dereference it unchecked, so they may be used only
    // after Open has succeeded.
    UIMain* main_ = nullptr;
};

TEST_F(ShopScreenTest, EachCategoryShowsOneTabPerSubCategoryWithItsNormalTabSelected) {
    for (EShopMainCategory category : {EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
        SCOPED_TRACE(static_cast<int>(category));
        Open(category);
        EXPECT_EQ(CountShown("NORMAL"), 1);
        EXPECT_EQ(CountShown("SPECIAL"), 1);
        ASSERT_NE(Tab(), nullptr);
        EXPECT_EQ(Tab()->SubCategoryEnum, EShopSubCategory::Normal);
        EXPECT_EQ(Tab()->MainCategoryEnum, category);
        // Goes to the special tab and back, so that both buttons are shown to work and neither tab
        // is a dead end.
        SelectTab(EShopSubCategory::Special);
        SelectTab(EShopSubCategory::Normal);
    }
}

// The shipped normal skins number seven, so the second page holds a single tile. Both arrows are
// pressed at their end as well as checked for being disabled, since the page index must not move
// even when a press is tried.
TEST_F(ShopScreenTest, SevenItemsMakeTwoPagesOfSixAndOneAndTurningStopsAtBothEnds) {
    Open(EShopMainCategory::Skin);
    TabContentsView* tab = Tab();
    ASSERT_EQ(tab->_contentsViews.size(), 2u);
    EXPECT_EQ(tab->_contentsViews[0]->itemViewList.size(), 6u);
    EXPECT_EQ(tab->_contentsViews[1]->itemViewList.size(), 1u);
    EXPECT_FALSE(tab->BTN_ToBeforeList->interactable);
    EXPECT_TRUE(tab->BTN_ToNextList->interactable);

    EXPECT_FALSE(Press(tab->BTN_ToBeforeList));  // disabled on the first page
    EXPECT_EQ(tab->_contentsViewIndex, 0);
    ASSERT_TRUE(Press(tab->BTN_ToNextList));
    Step();
    EXPECT_EQ(tab->_contentsViewIndex, 1);
    // The new page must be shown with all its parents on, while the old one must itself be
    // switched off, hence activeInHierarchy for one and activeSelf for the other.
    EXPECT_TRUE(tab->_contentsViews[1]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(tab->_contentsViews[0]->gameObject()->activeSelf());
    EXPECT_FALSE(tab->BTN_ToNextList->interactable);
    EXPECT_FLOAT_EQ(tab->IMG_ToNextList->color.a, 0.5f);
    EXPECT_FALSE(Press(tab->BTN_ToNextList));
    EXPECT_EQ(tab->_contentsViewIndex, 1);
    ASSERT_TRUE(Press(tab->BTN_ToBeforeList));
    EXPECT_EQ(tab->_contentsViewIndex, 0);
}

TEST_F(ShopScreenTest, TilesShowOwnedEquippedLockedVideoCountAndComingSoon) {
    Open(EShopMainCategory::Skin);
    // The starter skin (shop item 101) is owned and worn; the others are not bought.
    ShopItemView* starter = TileOf(101);
    ShopItemView* other = TileOf(102);
    ASSERT_TRUE(starter && other);
    EXPECT_TRUE(starter->IsPurchased);
    EXPECT_TRUE(ShownObject(starter->GO_Selected));
    EXPECT_TRUE(ShownObject(starter->GO_BG_StyleA));
    EXPECT_FALSE(ShownObject(starter->GO_BG_NotBuyStyleA));
    EXPECT_FLOAT_EQ(starter->IMG_Icon->color.a, 1.f);
    EXPECT_EQ(ShopItemView::SelectedItemView(), starter);

    EXPECT_FALSE(other->IsPurchased);
    EXPECT_FALSE(ShownObject(other->GO_Selected));
    EXPECT_TRUE(ShownObject(other->GO_BG_NotBuyStyleA));
    EXPECT_FALSE(ShownObject(other->GO_BG_StyleA));
    EXPECT_FLOAT_EQ(other->IMG_Icon->color.a, 0.5f);

    SelectTab(EShopSubCategory::Special);
    // A set, because several tiles may share a price: the test fixes which labels occur, not how
    // many tiles carry each.
    std::set<std::string> counts;
    int comingSoon = 0;
    for (ShopItemView* t : Tab()->AllTiles()) {
        EXPECT_TRUE(ShownObject(t->GO_BG_NotBuyStyleB));
        if (ShownObject(t->GO_AdsCostBox)) counts.insert(t->TMP_AdsCost->text);
        if (ShownObject(t->TMP_ComingSoon)) {
            ++comingSoon;
            EXPECT_FALSE(ShownObject(t->IMG_Icon));
            EXPECT_EQ(t->TMP_ComingSoon->text, "COMING SOON");
        }
    }
    EXPECT_EQ(counts, (std::set<std::string>{"FREE", "0/3", "0/5"}));
    EXPECT_EQ(comingSoon, 1);
    // A page of video items shows the special message instead of the buttons.
    EXPECT_TRUE(ShownObject(Tab()->GO_SpecialMessage));
    EXPECT_FALSE(ShownObject(Tab()->GO_BuyRandomItemBtns));
}

// One coin short, 999 of 1,000, is the edge of the price check. Pressing the locked button and
// waiting half a second gives a wrongly started roulette time to show itself.
TEST_F(ShopScreenTest, TooFewCoinsShowOnlyTheLockedRandomButtonAndBuyNothing) {
    Open(EShopMainCategory::Skin, kSkinGroupPrice - 1);
    EXPECT_FALSE(ShownObject(Tab()->BTN_BuyRandom));
    EXPECT_TRUE(ShownObject(Tab()->BTN_BuyRandomItemLocked));
    EXPECT_EQ(Tab()->TMP_BuyRandomCostLocked->text, "1,000");
    Press(Tab()->BTN_BuyRandomItemLocked);
    StepSeconds(0.5);
    EXPECT_FALSE(main_->IsRouletteRunning());
    EXPECT_EQ(User::Coin(), kSkinGroupPrice - 1);
    for (ShopItemView* t : PageTiles()) {
        if (t->ShopItem->id != 101) {
            EXPECT_FALSE(t->IsPurchased);
        }
    }
}

TEST_F(ShopScreenTest, RouletteVisitsOnlyUnownedTilesThenOwnsSavesAndEquipsTheWinner) {
    // Exactly the price, so the purchase must be allowed at equality and leave 0 coins.
    Open(EShopMainCategory::Skin, kSkinGroupPrice);
    ASSERT_TRUE(ShownObject(Tab()->BTN_BuyRandom));
    ASSERT_TRUE(Press(Tab()->BTN_BuyRandom));
    ASSERT_TRUE(main_->IsRouletteRunning());
    EXPECT_EQ(User::Coin(), 0);  // paid as the roulette starts

    std::set<int> visited;
    const std::vector<ShopItemView*> tiles = PageTiles();
    // The condition also records which tiles have the focus on each frame. The shortest roulette
    // step is about 0.071 seconds, a little over four frames at 60 per second, so sampling once a
    // frame does not miss a tile.
    const int frames = StepUntil(
        [&] {
            for (ShopItemView* t : tiles)
                if (t->IsFocusShown()) visited.insert(t->ShopItem->id);
            return !main_->IsRouletteRunning();
        },
        8);
    ASSERT_GE(frames, 0);
    // The schedule's 2.73 seconds plus one more second give about 3.73, or some 224 frames; the
    // tolerance of 0.25 is 15 frames either way.
    const float expected = Kestrun::Shop::UI::RouletteSchedule::TotalSeconds() + 1.f;
    EXPECT_NEAR(frames / 60.0, expected, 0.25);
    EXPECT_EQ(visited.count(101), 0u) << "the owned starter skin took part";
    EXPECT_GE(visited.size(), 2u);

    // The tiles say who won: apart from the starter, which was owned from the beginning, one
    // bought tile is expected on the page.
    int won = 0;
    for (ShopItemView* t : tiles)
        if (t->ShopItem->id != 101 && t->IsPurchased) won = t->ShopItem->id;
    ASSERT_NE(won, 0);
    EXPECT_EQ(TileOf(won)->OpenFxCount(), 1);
    EXPECT_TRUE(ShownObject(TileOf(won)->GO_Selected));
    EXPECT_FALSE(ShownObject(TileOf(101)->GO_Selected));
    EXPECT_EQ(User::Skin(), TileOf(won)->ShopItem->item_id);
    EXPECT_EQ(main_->_modelController->CurrentItemId(), won);
    EXPECT_FALSE(main_->LockedButtons());
    // A new process reads the purchase back from "shop_pm".
    PurchaseManager::Unload();
    EXPECT_TRUE(PurchaseManager::Instance().IsPurchasedItem(TileOf(won)->ShopItem));
}

TEST_F(ShopScreenTest, TouchingAnOwnedSkinEquipsItMovesTheMarkAndShowsItsModel) {
    Open(EShopMainCategory::Skin);
    EXPECT_EQ(main_->_modelController->CurrentItemId(), 101);  // the preview starts on the worn skin
    int index = -1;
    User::SetCoin(kSkinGroupPrice);
    // With a single candidate the random purchase can only pick item 103, so the test gets a known
    // owned skin without running the roulette.
    ASSERT_TRUE(PurchaseManager::Instance().TryBuyRandom({TileOf(103)->ShopItem}, index));
    // The purchase went straight to the manager, so the tile must be refreshed to know it is owned
    // before it is pressed.
    TileOf(103)->RefreshView();
    ASSERT_TRUE(Press(TileOf(103)->BTN_Self));
    Step();
    EXPECT_EQ(User::Skin(), TileOf(103)->ShopItem->item_id);
    EXPECT_TRUE(ShownObject(TileOf(103)->GO_Selected));
    EXPECT_FALSE(ShownObject(TileOf(101)->GO_Selected));
    EXPECT_EQ(main_->_modelController->CurrentItemId(), 103);
    ASSERT_NE(main_->_modelController->CurrentModel(), nullptr);
    EXPECT_TRUE(main_->_modelController->CurrentModel()->VisibleShopModel());
    // Dropping the user held in memory forces the next read to come from the saved profile, which
    // shows that the equip reached the disk.
    profile_test::ScratchProfile::ResetUser();
    EXPECT_EQ(User::Skin(), TileOf(103)->ShopItem->item_id) << "the equip was not saved";
}

TEST_F(ShopScreenTest, VideoItemCountsOneWatchedVideoAtATimeAndARefusedOneCountsNothing) {
    Open(EShopMainCategory::Skin);
    SelectTab(EShopSubCategory::Special);
    ShopItemView* tile = nullptr;
    // The tile is found by its price label, so the test does not depend on a shipped item id.
    for (ShopItemView* t : Tab()->AllTiles())
        if (ShownObject(t->GO_AdsCostBox) && t->TMP_AdsCost->text == "0/3") tile = t;
    ASSERT_NE(tile, nullptr);

    ASSERT_TRUE(Press(tile->BTN_Self));
    // The screen stays locked while the video runs, so unlocking marks the end of the request. A
    // result below 0 from StepUntil means that this did not happen within the 10 seconds.
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_EQ(tile->TMP_AdsCost->text, "1/3");

    // In this mode the video is not rewarded: the screen must unlock again and the count stay at
    // 1/3.
    UseAdMode(AdServiceMode::skip);
    ASSERT_TRUE(Press(tile->BTN_Self));
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_EQ(tile->TMP_AdsCost->text, "1/3");

    UseAdMode(AdServiceMode::fill);
    for (const char* expected : {"2/3"}) {
        ASSERT_TRUE(Press(tile->BTN_Self));
        ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
        EXPECT_EQ(tile->TMP_AdsCost->text, expected);
    }
    // The third rewarded video completes the price of three, so the tile turns from a counter into
    // an owned item.
    ASSERT_TRUE(Press(tile->BTN_Self));
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_TRUE(tile->IsPurchased);
    EXPECT_FALSE(ShownObject(tile->GO_AdsCostBox));
    EXPECT_EQ(User::Skin(), tile->ShopItem->item_id);  // a video item finished is worn at once
}

// Starting from 100 coins, the promised 400 must bring the balance to exactly 500. The skipped
// video afterwards must leave it there, so coins are granted for a watched video and not for the
// press.
TEST_F(ShopScreenTest, CoinsForAVideoAddTheRewardTheButtonShows) {
    Open(EShopMainCategory::Weapon, 100);
    EXPECT_EQ(Tab()->TMP_AdsMoreCoinValue->text, "+400");
    ASSERT_TRUE(Press(Tab()->BTN_AdsMoreCoin));
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_EQ(User::Coin(), 500);
    EXPECT_EQ(main_->LastAdsReward(), 400);

    UseAdMode(AdServiceMode::skip);
    ASSERT_TRUE(Press(Tab()->BTN_AdsMoreCoin));
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_EQ(User::Coin(), 500);
}

TEST_F(ShopScreenTest, ExitReturnsToTheGameSceneOnce) {
    Open(EShopMainCategory::Skin);
    ASSERT_TRUE(Press(main_->_topView->BTN_Exit));
    // Checked without a step in between: the buttons must lock in the press itself, so that a
    // second press cannot start another exit while the scene changes.
    EXPECT_TRUE(main_->LockedButtons());
    ASSERT_GE(StepUntil([] { return engine::SceneManager::GetActiveScene()->name() == "GameScene"; }, 5), 0);
}

}  // namespace

namespace {

TEST_F(ShopScreenTest, UnsetVideoRewardShowsAndGrantsTheFallbackCoins) {
    Open(Quillnest::Statics::EShopMainCategory::Skin, 0);
    // The table is replaced after the shop has opened, so the buttons must be refreshed before the
    // label is read. Starting from 0 coins, the balance afterwards is the reward itself.
    Quillnest::Statics::DataBase::Parse<Quillnest::Statics::RemoteConfig>(
        R"([{"key": "string"}, {"id": 15, "key": "SHOP_SKIN_ADS_REWARDCOIN", "value": ""}])");
    Tab()->RefreshPurchaseButtons();
    EXPECT_EQ(Tab()->TMP_AdsMoreCoinValue->text, "+500");
    ASSERT_TRUE(Press(Tab()->BTN_AdsMoreCoin));
    ASSERT_GE(StepUntil([&] { return !main_->LockedButtons(); }, 10), 0);
    EXPECT_EQ(Quillnest::Core::User::Coin(), 500);
}

}  // namespace

namespace {

// Loads the scene directly, because Open would set a done callback and expect a shop that stays.
// The scene has to leave by itself, with no press.
TEST_F(ShopScreenTest, ShopOpenedWithoutACategoryGoesBackToTheGameScene) {
    ShopOpenParam::MainCategoryEnum = Quillnest::Statics::EShopMainCategory::Unknown;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Shop"));
    ASSERT_GE(StepUntil([] { return engine::SceneManager::GetActiveScene()->name() == "GameScene"; }, 5), 0);
}

TEST_F(ShopScreenTest, TheWeaponShopShowsEachPairInTheHandsOfTheWornSkin) {
    Open(EShopMainCategory::Weapon);
    Kestrun::Shop::UI::ModelController* models = main_->_modelController.Get();
    Kestrun::Common::CharacterSkin* holder = models->WeaponHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->transform()->IsChildOf(models->Anchor()));
    const auto* worn = Quillnest::Statics::DataBase::Get<Quillnest::Statics::CharacterSkin>(User::Skin());
    ASSERT_NE(worn, nullptr);
    const auto* wornPrefab =
        engine::Resources::LoadTemplate<Kestrun::Common::CharacterSkin>(worn->resource_path);
    ASSERT_NE(wornPrefab, nullptr);
    // A prefix match, found at position 0, accepts an instance whose name adds a suffix to the
    // prefab's name.
    EXPECT_EQ(holder->gameObject()->name().rfind(wornPrefab->gameObject()->name(), 0), 0u);

    // The weapons shown are the ones held at the two hand anchors, nothing else.
    auto shownIn = [](engine::Transform* hand) {
        int n = 0;
        for (auto* w : hand->gameObject()->GetComponentsInChildren<Kestrun::Common::CharacterWeapon>(true))
            n += w->VisibleShopModel();
        return n;
    };
    // The current model is the right-hand weapon of the pair; the left one is checked through its
    // hand anchor.
    auto* first = dynamic_cast<Kestrun::Common::CharacterWeapon*>(models->CurrentModel());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->transform()->IsChildOf(holder->WeaponTransform_Right()));
    EXPECT_EQ(shownIn(holder->WeaponTransform_Right()), 1);
    EXPECT_EQ(shownIn(holder->WeaponTransform_Left()), 1);

    ShopItemView* other = nullptr;
    for (ShopItemView* t : Tab()->AllTiles())
        if (t->ShopItem && t->ShopItem->id != models->CurrentItemId()) other = t;
    ASSERT_NE(other, nullptr);
    // Calls the preview directly, so the other weapon need be neither owned nor pressed.
    models->ShowModel(other->ShopItem);
    Step();
    EXPECT_FALSE(first->VisibleShopModel());
    EXPECT_EQ(models->WeaponHolder(), holder) << "one skin holds every pair";
    EXPECT_EQ(shownIn(holder->WeaponTransform_Right()), 1);
    EXPECT_EQ(shownIn(holder->WeaponTransform_Left()), 1) << "the previous left weapon is hidden too";
}

// Counts the cameras drawn and paints their textures.
class CountingBackend : public engine::RenderBackend {
  public:
    std::vector<const engine::Camera*> cameras;
    // Notes the camera in either case, but has pixels to fill only when there is a target. Four
    // bytes per pixel, each 200, give the picture a known colour that the test can read back.
    bool Render(const engine::Camera& camera, engine::RenderTexture* target) override {
        cameras.push_back(&camera);
        if (!target) return true;
        std::vector<uint8_t> px(static_cast<size_t>(target->width()) * target->height() * 4, 200);
        return target->StorePixels(std::move(px));
    }
};

TEST_F(ShopScreenTest, ThePreviewCameraDrawsIntoTheModelViewsPictureNotTheScreen) {
    CountingBackend backend;
    // Installed before the scene loads, so that its first frames are counted too, and removed
    // again before the checks because the backend lives on this test's stack.
    engine::Graphics::SetBackend(&backend);
    Open(EShopMainCategory::Skin);
    Step();
    engine::Graphics::SetBackend(nullptr);
    engine::RawImage* picture = main_->_modelView->RIMG_Model.Get();
    ASSERT_NE(picture, nullptr);
    engine::Camera* preview = picture->camera.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->transform(), main_->_modelController->_camera.Get()) << "the camera the preview moves";
    EXPECT_NE(engine::Camera::main(), preview) << "the screen's camera is another";
    // Without this check the loop below would pass when nothing was drawn at all.
    ASSERT_FALSE(backend.cameras.empty());
    for (const engine::Camera* c : backend.cameras) EXPECT_EQ(c, preview);
    ASSERT_NE(picture->texture, nullptr);
    // Channels are read as fractions, so the stored byte 200 comes back as 200 / 255, about 0.784.
    // This ties the picture on screen to the pixels the backend painted.
    EXPECT_EQ(picture->texture->GetPixel(1, 1).r, 200.f / 255.f);
    const engine::UiFrame frame = engine::UiFrame::Collect();
    const engine::UiDraw* drawn = frame.Find("Model");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->renderTexture, picture->texture);
    // The picture's shape, so the model is not stretched.
    EXPECT_NEAR(
        static_cast<float>(picture->texture->width()) / static_cast<float>(picture->texture->height()),
        drawn->screen.width / drawn->screen.height, 0.01f);
}

TEST_F(ShopScreenTest, TheShowcaseOpensItsCategoryWithItsCoinsAndRunsTheRouletteAfterItsDelay) {
    const auto shop = engine::Resources::ReadText("Scenes/Shop");
    ASSERT_TRUE(shop);
    nlohmann::json scene = nlohmann::json::parse(*shop);
    // The showcase is placed ahead of the shop's own objects in a copy of the scene, and the
    // shipped document is left unchanged.
    scene["objects"].insert(scene["objects"].begin(), nlohmann::json::parse(R"({"name": "Showcase",
        "components": [{"type": "Kestrun::Shop::UI::ShopShowcase",
                        "fields": {"category": "Weapon", "coins": 5000, "buyAfterSeconds": 0.5}}]})"));
    engine::Resources::AddMemoryText("Scenes/ShopShowcaseUnderTest", scene.dump());
    // Deliberately the other category: finding the weapon shop open then proves that the showcase
    // chose it.
    ShopOpenParam::MainCategoryEnum = EShopMainCategory::Skin;
    // The result is kept instead of asserted at once, so the copied scene is removed from the
    // resources even when the load fails.
    const bool loaded = engine::SceneManager::LoadSceneNow("ShopShowcaseUnderTest");
    engine::Resources::RemoveMemoryText("Scenes/ShopShowcaseUnderTest");
    ASSERT_TRUE(loaded);
    Step(3);
    main_ = engine::FindObjectOfType<UIMain>();
    ASSERT_NE(main_, nullptr);
    EXPECT_EQ(Tab()->MainCategoryEnum, EShopMainCategory::Weapon);
    EXPECT_EQ(User::Coin(), 5000);
    EXPECT_FALSE(main_->IsRouletteRunning());
    // Pressed half a second in (three frames of it have run).
    ASSERT_GE(StepUntil([&] { return main_->IsRouletteRunning(); }, 1.0), 20);
    // The roulette must have begun no sooner than 20 frames into the wait, since half a second is
    // 30 frames and a few had already run. Here it has to finish as well, and the balance must
    // then be below the 5000 it was given.
    ASSERT_GE(StepUntil([&] { return !main_->IsRouletteRunning(); }, 10.0), 0);
    EXPECT_LT(User::Coin(), 5000);
    EXPECT_EQ(CountLogged("[Shop.ShopShowcase]"), 0u);
}

}  // namespace
