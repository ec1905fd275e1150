/*
 * Both ways to start the run, the start button and a pointer-down on the start screen, end in
 * PlayGame, which calls the callback stored by Init. Until Init has stored one, PlayGame does
 * nothing.
 */
#include "meta/lobby/FullScreenView.h"

#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "engine/Reflect.h"
#include "meta/lobby/GameStartScreen.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::FullScreenView, "Kestrun::Lobby::UI::FullScreenView") {
    using F = Kestrun::Lobby::UI::FullScreenView;
    type.Base<Kestrun::Lobby::UI::FullScreenView_Base>().Field("_gameStartScreen", &F::_gameStartScreen);
}

namespace Kestrun::Lobby::UI {

void FullScreenView::Init(std::function<void()> onClickPlayGame) {
    _onClickPlayGame = std::move(onClickPlayGame);
    if (engine::Button* b = BTN_StartGame.Get()) b->gameObject()->SetActive(true);
    if (engine::GameObject* t = CLS_Tutorial.GO_Self.Get()) t->SetActive(true);
    if (engine::Text* t = CLS_Tutorial.TMP_TutorialMessage.Get())
        t->text = Quillnest::Statics::ExtensionMethod::Locale(Quillnest::Statics::LocaleKey::LOBBY_TUTORIAL);
    // The screen's callback keeps a Ref rather than a bare this and tests it at each press.
    engine::Ref<FullScreenView> self(this);
    if (GameStartScreen* screen = _gameStartScreen.Get())
        screen->SetCallback([self] {
            if (FullScreenView* me = self.Get()) me->PlayGame();
        });
}

void FullScreenView::OnButtonEvent(engine::Button* button) {
    // Without the null test, a null button would match an unset BTN_StartGame and start the run.
    if (button && button == BTN_StartGame.Get()) PlayGame();
}

void FullScreenView::PlayGame() {
    if (_onClickPlayGame) _onClickPlayGame();
}

}  // namespace Kestrun::Lobby::UI
