// Fades, disables or lets clicks through a whole branch of UI at once. The
// settings of nested groups multiply down the hierarchy until a group that
// ignores its parents.
#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above `object` (itself included) allow it.
    static float EffectiveAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);
};

}  // namespace engine
