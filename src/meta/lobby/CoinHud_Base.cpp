/*
 * Looks up a text by its enum index, with a bounds check that also turns away negative values, and
 * registers the list for reflection.
 */
#include "meta/lobby/CoinHud_Base.h"

#include "engine/Reflect.h"

namespace Kestrun::Lobby::UI {

engine::Text* CoinHud_Base::GetTMP(TMP index) const {
    const auto i = static_cast<size_t>(index);
    return i < LIST_TMP.size() ? LIST_TMP[i].Get() : nullptr;
}

}  // namespace Kestrun::Lobby::UI

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::CoinHud_Base, "Kestrun::Lobby::UI::CoinHud_Base") {
    type.Base<Quillnest::UIv2::UIBase>().Field("LIST_TMP", &Kestrun::Lobby::UI::CoinHud_Base::LIST_TMP);
}
