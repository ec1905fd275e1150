// One coin sprite of the coin counter's show: it bursts out of a spread
// centre and flies into the coin icon, its glow growing on the way.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Kestrun::Lobby::UI {

class PartialCoin : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::CanvasGroup> m_AdditiveGroup;  // the glow

    // Both read zero, and writes do nothing, without the rectangle.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec3 LocalScale() const;
    void SetLocalScale(glm::vec3 scale);

    // Parks the sprite off screen at scale (1, 1, 0) with no glow.
    void Initialize();
    // Glow alpha = clamp(progress, 0, 1).
    void SetAdditiveAlpha(float progress);

    void Awake() override;
};

}  // namespace Kestrun::Lobby::UI
