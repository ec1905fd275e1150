/*
 * Makes sure the top bar has a coin counter and forwards the options button to a callback. Awake
 * comes before Init, since Init switches the counter to immediate refresh and skips that when
 * there is none.
 */
#include "meta/lobby/TopView.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "kit/util/ObjectUtil.h"
#include "meta/lobby/CoinHud.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::TopView, "Kestrun::Lobby::UI::TopView") {
    using T = Kestrun::Lobby::UI::TopView;
    type.Base<Kestrun::Lobby::UI::TopView_Base>().Field("_coinHud", &T::_coinHud);
}

namespace Kestrun::Lobby::UI {

void TopView::Awake() {
    TopView_Base::Awake();
    // A counter that is already assigned is kept, which avoids creating a second one.
    if (_coinHud) return;
    engine::GameObject* prefab = engine::Resources::LoadTemplate(COIN_HUD_TEMPLATE);
    if (!prefab) {
        engine::Log::Error(std::string("[LobbyUI.TopView.Awake] 코인 HUD 프리팹이 없습니다. path: ") +
                           COIN_HUD_TEMPLATE);
        return;
    }
    _coinHud = Quillnest::Util::ObjectUtil::Instantiate<CoinHud>(prefab, nullptr);
}

void TopView::Init(std::function<void()> onClickOption) {
    _onClickOption = std::move(onClickOption);
    if (CoinHud* hud = _coinHud.Get()) hud->UseImmediatelyRefresh(true);
}

void TopView::OnButtonEvent(engine::Button* button) {
    // A null button is ruled out first, as it would otherwise equal an unset BTN_Option.
    if (button && button == BTN_Option.Get() && _onClickOption) _onClickOption();
}

}  // namespace Kestrun::Lobby::UI
