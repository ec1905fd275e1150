/*
 * Moves, scales and lights one coin sprite through two references, a rectangle and a canvas group.
 * Each accessor checks its reference first, so a sprite lacking one of them still accepts calls.
 * Initialize puts the sprite in its parked state.
 */
#include "meta/lobby/PartialCoin.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/Transform.h"

namespace Kestrun::Lobby::UI {

void PartialCoin::Awake() {
    // A reference that is already set wins; the component lookup is just the fallback.
    if (!m_RectTransform) m_RectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

glm::vec2 PartialCoin::AnchoredPosition() const {
    const engine::RectTransform* rt = m_RectTransform.Get();
    return rt ? rt->anchoredPosition : glm::vec2(0.f);
}

void PartialCoin::SetAnchoredPosition(glm::vec2 position) {
    if (engine::RectTransform* rt = m_RectTransform.Get()) rt->anchoredPosition = position;
}

glm::vec3 PartialCoin::LocalScale() const {
    const engine::RectTransform* rt = m_RectTransform.Get();
    return rt ? rt->transform()->localScale() : glm::vec3(0.f);
}

void PartialCoin::SetLocalScale(glm::vec3 scale) {
    if (engine::RectTransform* rt = m_RectTransform.Get()) rt->transform()->SetLocalScale(scale);
}

// Parking works through position and alpha and leaves the object active, so showing the coin again
// takes a new position and scale, not an activation.
void PartialCoin::Initialize() {
    if (engine::RectTransform* rt = m_RectTransform.Get()) {
        rt->transform()->SetLocalScale({1.f, 1.f, 0.f});
        rt->anchoredPosition = {100000.f, 0.f};  // off screen
    }
    if (engine::CanvasGroup* glow = m_AdditiveGroup.Get()) glow->alpha = 0.f;
}

void PartialCoin::SetAdditiveAlpha(float progress) {
    if (engine::CanvasGroup* glow = m_AdditiveGroup.Get()) glow->alpha = std::clamp(progress, 0.f, 1.f);
}

}  // namespace Kestrun::Lobby::UI

ENGINE_REGISTER_TYPE(Kestrun::Lobby::UI::PartialCoin, "Kestrun::Lobby::UI::PartialCoin") {
    type.Field("m_RectTransform", &Kestrun::Lobby::UI::PartialCoin::m_RectTransform)
        .Field("m_AdditiveGroup", &Kestrun::Lobby::UI::PartialCoin::m_AdditiveGroup);
}
