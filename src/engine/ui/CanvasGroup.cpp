/*
 * Works out what the canvas groups on an object and its ancestors add up to. A single walk from
 * the object towards the root hands the enabled groups to a callback, and the three queries differ
 * in what they accumulate and when they end the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Reflect.h"
#include "engine/Transform.h"

namespace engine {
namespace {

template <class Fn>
void ForEachGroup(const GameObject* object, Fn&& fn) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Tested after the callback, so a group that ignores its parents still counts itself.
            if (g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1.f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Clamped before multiplying, so an alpha of 2 over a child's 0.5 gives 0.5, not 1.
        a *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // The first group that refuses ends the walk; a permissive parent cannot overrule it.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::CanvasGroup, "engine::CanvasGroup") {
    type.Field("alpha", &engine::CanvasGroup::alpha)
        .Field("interactable", &engine::CanvasGroup::interactable)
        .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
}
