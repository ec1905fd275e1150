/*
 * Passes each pointer-down to the stored callback without reading the event; with no callback set,
 * a press does nothing.
 */
#include "meta/lobby/GameStartScreen.h"

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::GameStartScreen, "Kestrun::Lobby::UI::GameStartScreen") {}

namespace Kestrun::Lobby::UI {

void GameStartScreen::OnPointerDown(engine::PointerEventData& /*event*/) {
    if (_onPointerDown) _onPointerDown();
}

}  // namespace Kestrun::Lobby::UI
