/*
 * Registers a popup with PopupManager before showing it and unregisters it before its listeners
 * hear of the close; the click player is one static shared by all popups.
 */
#include "presentation/BasePopup.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "presentation/PopupManager.h"

ENGINE_REGISTER_TYPE(Kestrun::BasePopup, "Kestrun::BasePopup") {
    type.Field("disappearWhenClose", &Kestrun::BasePopup::disappearWhenClose);
}

namespace Kestrun {

std::function<void(const std::string&, float)>& BasePopup::ClickSoundPlayer() {
    // Built on first use, so a player can be installed even during static initialisation.
    static std::function<void(const std::string&, float)> player;
    return player;
}

void BasePopup::SetClickSoundPlayer(std::function<void(const std::string&, float)> player) {
    ClickSoundPlayer() = std::move(player);
}

void BasePopup::Pop() {
    PopupManager::RegistPopup(this, true);
    gameObject()->SetActive(true);
}

void BasePopup::Close() {
    if (const auto& play = ClickSoundPlayer()) play(kCloseClickSound, 1.f);
    engine::Ref<BasePopup> self(this);
    PopupManager::UnregistLastPopup(this);
    OnClose.Invoke();
    if (!self) return;  // a listener destroyed the popup
    // Listeners last for one close and must be added again before the next.
    OnClose.Clear();
    if (disappearWhenClose) gameObject()->SetActive(false);
}

}  // namespace Kestrun
