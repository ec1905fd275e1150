/*
 * Wires the lobby's views together and turns their presses into actions. Awake makes sure there is
 * a result view, then Init hands each view a callback that leads back here and stores the two
 * callbacks of the caller. The start and menu presses share one lock, _lockedButtons: the first
 * press takes it and later ones are dropped. The colour change gives it back when its video is
 * refused or its spin ends, while starting the run and opening a shop keep it.
 */
#include "meta/lobby/LobbyUIMain.h"

#include "app/ads/AdsHelper.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "encounters/DiaHelper.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "kit/ui/SimpleLoading.h"
#include "kit/ui/ToastMessage.h"
#include "kit/util/ObjectUtil.h"
#include "meta/lobby/BottomView.h"
#include "meta/lobby/CoinHud.h"
#include "meta/lobby/FullScreenView.h"
#include "meta/lobby/ResultView.h"
#include "meta/lobby/TopView.h"
#include "meta/shop/ShopHelper.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::LobbyUIMain, "Kestrun::Lobby::UI::LobbyUIMain") {
    type.Base<Kestrun::Lobby::UI::LobbyUIMain_Base>();
}

namespace Kestrun::Lobby::UI {
namespace {

using Quillnest::Statics::ExtensionMethod;
using Quillnest::Statics::LocaleKey;
using Loading = QuillnestAssets::Loading::SimpleLoading;

}  // namespace

void LobbyUIMain::Awake() {
    LobbyUIMain_Base::Awake();
    // A result view that is already assigned is kept, so the template is loaded only when the
    // field is empty.
    if (_resultView) return;
    engine::GameObject* prefab = engine::Resources::LoadTemplate(RESULT_VIEW_TEMPLATE);
    if (!prefab) {
        engine::Log::Error(std::string("[LobbyUI.LobbyUIMain.Awake] 결과 화면 프리팹이 없습니다. path: ") +
                           RESULT_VIEW_TEMPLATE);
        return;
    }
    _resultView = Quillnest::Util::ObjectUtil::Instantiate<ResultView>(prefab, transform());
    // The new view stays inactive until a result is to be shown.
    if (ResultView* view = _resultView.Get()) view->gameObject()->SetActive(false);
}

void LobbyUIMain::Init(std::function<void()> onPlayIngame, std::function<void(int32_t)> onChangeSkinColor) {
    _onPlayIngame = std::move(onPlayIngame);
    _onChangeSkinColor = std::move(onChangeSkinColor);
    // The view callbacks hold a Ref and test it when called, since a view may call back after the
    // lobby is gone.
    engine::Ref<LobbyUIMain> self(this);
    if (FullScreenView* v = _fullScreenView.Get())
        v->Init([self] {
            if (LobbyUIMain* me = self.Get()) me->OnClickPlayGame();
        });
    if (TopView* v = _topView.Get())
        v->Init([self] {
            if (LobbyUIMain* me = self.Get()) me->OnClickOption();
        });
    if (MiddleView* v = _middleView.Get())
        v->Init([self](MiddleView::EMainMenuStyle style) {
            if (LobbyUIMain* me = self.Get()) me->OnClickMainMenu(style);
        });
    // The result view shares the top bar's coin counter and makes none of its own here; the
    // pointer is null when there is no top view or counter.
    if (ResultView* v = _resultView.Get()) v->Init(coinHud());
    if (BottomView* v = _bottomView.Get()) v->Init();
    SetVisibleStageText(true);
    // The full-screen loading cover fades out last, once the views behind it have been set up.
    Loading& loading = Loading::Instance();
    if (loading.IsShownFullOfScreen()) loading.HideFullScreen(LOADING_FADE_SECONDS, {});
}

void LobbyUIMain::SetVisibleLobbyUI(bool visible) {
    if (MiddleView* v = _middleView.Get()) v->gameObject()->SetActive(visible);
    if (FullScreenView* v = _fullScreenView.Get()) v->gameObject()->SetActive(visible);
    if (BottomView* v = _bottomView.Get()) v->gameObject()->SetActive(visible);
}

// The middle view stands for the whole group, as SetVisibleLobbyUI switches it together with the
// full-screen and bottom views.
bool LobbyUIMain::VisibleLobbyUI() const {
    MiddleView* v = _middleView.Get();
    return v && v->gameObject()->activeSelf();
}

bool LobbyUIMain::VisibleStageText() const {
    TopView* top = _topView.Get();
    engine::Text* t = top ? top->TMP_Stage.Get() : nullptr;
    return t && t->gameObject()->activeSelf();
}

void LobbyUIMain::SetVisibleStageText(bool visible) {
    if (TopView* top = _topView.Get())
        if (engine::Text* t = top->TMP_Stage.Get()) t->gameObject()->SetActive(visible);
}

void LobbyUIMain::SetStageNumber(const std::string& text) {
    // Stored even when there is no text to show it, so StageNumber() still answers.
    _stageNumber = text;
    if (TopView* top = _topView.Get())
        if (engine::Text* t = top->TMP_Stage.Get()) t->text = text;
}

CoinHud* LobbyUIMain::coinHud() const {
    TopView* top = _topView.Get();
    return top ? top->_coinHud.Get() : nullptr;
}

void LobbyUIMain::ShowResultView(bool isBossDefeated) {
    // The stage text is hidden before the view is looked up, so it goes away even when there is no
    // result view.
    SetVisibleStageText(false);
    ResultView* view = _resultView.Get();
    if (!view) {
        engine::Log::Error("[LobbyUI.LobbyUIMain.ShowResultView] 결과 화면이 없습니다.");
        return;
    }
    ResultViewRequest request;
    request.bonusDiaCount = DiaHelper::BonusDiaCount();
    request.bonusKillBoss = DiaHelper::BonusKillBoss();
    request.isBossDefeated = isBossDefeated;
    // Without a battle manager or stage config, the request simply keeps its default coin sound.
    if (BattleManager* bm = BattleManager::Find())
        if (bm->data_StageConfig) request.coinSfx = bm->data_StageConfig->SFX_GetCoin;
    request.onNextStage = [] {
        // The manager is looked up again when the callback runs, because the one found above may
        // be gone by then.
        if (BattleManager* bm = BattleManager::Find()) bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
    };
    view->ShowResultView(std::move(request));
}

void LobbyUIMain::OnClickPlayGame() {
    if (_lockedButtons) return;
    // Locked before the callback runs, so a touch that reaches both the start screen and the start
    // button starts the run once.
    _lockedButtons = true;
    if (_onPlayIngame) _onPlayIngame();
}

void LobbyUIMain::OnClickMainMenu(MiddleView::EMainMenuStyle style) {
    if (_lockedButtons) return;
    _lockedButtons = true;
    using Style = MiddleView::EMainMenuStyle;
    using Quillnest::Statics::EShopMainCategory;
    switch (style) {
        case Style::ShopSkin:
        case Style::ShopWeapon:
            // The shop reloads the game scene when it closes; the lobby stays locked till then.
            ObjectPoolingManager::Instance().ResetAllPooledObjects();
            Kestrun::Shop::ShopHelper::ShowShop(style == Style::ShopSkin ? EShopMainCategory::Skin
                                                                         : EShopMainCategory::Weapon);
            return;
        case Style::ChangeColor: {
            Loading::Instance().ShowPartOfScreen();
            engine::Ref<LobbyUIMain> self(this);
            // The lock and the partial loading cover both stay on while the video runs;
            // OnChangeColorAnswer removes the cover first, whatever the answer.
            QuillnestAssets::Common::AdsHelper::ShowRewardedVideo_ChangeSkinColor([self](bool rewarded) {
                if (LobbyUIMain* me = self.Get()) me->OnChangeColorAnswer(rewarded);
            });
            return;
        }
    }
    // Reached only by a style value outside the cases above, which would otherwise leave the lobby
    // locked.
    _lockedButtons = false;
}

void LobbyUIMain::OnChangeColorAnswer(bool rewarded) {
    Loading::Instance().HidePartOfScreen();
    MiddleView* middle = _middleView.Get();
    // Only a refused reward shows the toast; a missing middle view just unlocks the buttons.
    if (!rewarded || !middle) {
        if (!rewarded)
            QuillnestAssets::ToastMessage::Show(ExtensionMethod::Locale(LocaleKey::TOAST_FAIELD_LOAD_ADS));
        _lockedButtons = false;
        return;
    }
    engine::Ref<LobbyUIMain> self(this);
    // The lock lasts through the spin and is released before the new colour id is passed on, so
    // the receiver finds the lobby unlocked.
    middle->ChangeSkinColor([self](int32_t colorId) {
        LobbyUIMain* me = self.Get();
        if (!me) return;
        me->_lockedButtons = false;
        if (me->_onChangeSkinColor) me->_onChangeSkinColor(colorId);
    });
}

}  // namespace Kestrun::Lobby::UI
