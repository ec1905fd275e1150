#include "meta/lobby/LobbyUIMain.h"

#include "data/profile/User.h"
#include "data/profile/UserData.h"
#include "encounters/DiaHelper.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::LobbyUIMain, "Kestrun::Lobby::UI::LobbyUIMain") {
    using L = Kestrun::Lobby::UI::LobbyUIMain;
    type.Field("GO_Lobby", &L::GO_Lobby)
        .Field("BTN_Play", &L::BTN_Play)
        .Field("TMP_Stage", &L::TMP_Stage)
        .Field("GO_Result", &L::GO_Result)
        .Field("TMP_ResultBonus", &L::TMP_ResultBonus);
}

namespace Kestrun::Lobby::UI {

void LobbyUIMain::Awake() {
    if (engine::GameObject* r = GO_Result.Get()) r->SetActive(false);
}

void LobbyUIMain::Init(std::function<void()> onPlayIngame, std::function<void(int32_t)> onChangeSkinColor) {
    onPlayIngame_ = std::move(onPlayIngame);
    onChangeSkinColor_ = std::move(onChangeSkinColor);
    if (engine::Button* b = BTN_Play.Get(); b && !playHooked_) {
        playHooked_ = true;
        engine::Ref<LobbyUIMain> self(this);
        b->onClick.Subscribe(self, [self] {
            LobbyUIMain* me = self.Get();
            if (me && me->onPlayIngame_ && me->VisibleLobbyUI()) me->onPlayIngame_();
        });
    }
    // The run starts at the starting level bought in the lobby.
    if (BattleManager* bm = BattleManager::Find())
        if (Player* p = bm->player.Get()) p->SetLevel(Kestrun::Common::UserData::UpgradeStartLevel());
}

void LobbyUIMain::SetVisibleLobbyUI(bool visible) {
    if (engine::GameObject* go = GO_Lobby.Get()) go->SetActive(visible);
}

bool LobbyUIMain::VisibleLobbyUI() const {
    engine::GameObject* go = GO_Lobby.Get();
    return go && go->activeSelf();
}

void LobbyUIMain::SetStageNumber(const std::string& text) {
    stageNumber_ = text;
    if (engine::Text* t = TMP_Stage.Get()) t->SetText(text);
}

void LobbyUIMain::ShowResultView(bool isBossDefeated) {
    const int bonus = DiaHelper::BonusDiaCount() + (isBossDefeated ? DiaHelper::BonusKillBoss() : 0);
    Quillnest::Core::User::SetCoin(Quillnest::Core::User::Coin() + bonus);
    Quillnest::Core::User::Save();
    if (engine::GameObject* r = GO_Result.Get()) r->SetActive(true);
    if (engine::Text* t = TMP_ResultBonus.Get()) {
        std::string text = "+";
        text += std::to_string(bonus);
        t->SetText(std::move(text));
    }
    StartCoroutine(GoNextStage_Proc());
}

engine::Routine LobbyUIMain::GoNextStage_Proc() {
    co_await engine::WaitForSeconds{kResultHoldSeconds};
    if (BattleManager* bm = BattleManager::Find()) bm->SwitchPhase(E_GamePhase::WAIT_FOR_NEXT_STAGE);
}

}  // namespace Kestrun::Lobby::UI
