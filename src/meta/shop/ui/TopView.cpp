/*
 * Registers the top bar with reflection and turns a press of its exit button into the callback
 * given to Init.
 */
#include "meta/shop/ui/TopView.h"

#include "engine/Reflect.h"
#include "meta/shop/ui/AudioHelper.h"
#include "presentation/HapticUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::TopView, "Kestrun::Shop::UI::TopView") {
    type.Base<Kestrun::Shop::UI::TopView_Base>().Field("_coinHud", &Kestrun::Shop::UI::TopView::_coinHud);
}

namespace Kestrun::Shop::UI {

void TopView::OnButtonEvent(engine::Button* button) {
    // Presses of other buttons end here, without haptic or sound.
    if (button != BTN_Exit.Get()) return;
    Common::HapticUtil::Haptic(4);
    AudioHelper::PlaySFX(AudioHelper::EAudioClipType::Button);
    if (_onClickExit) _onClickExit();
}

}  // namespace Kestrun::Shop::UI
