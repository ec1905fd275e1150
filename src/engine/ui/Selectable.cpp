/*
 * Combines the control's own flag, its component state and the canvas groups into one answer on
 * whether it takes input, and registers its fields.
 */
#include "engine/ui/Selectable.h"

#include "engine/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Selectable, "engine::Selectable") {
    type.Field("interactable", &engine::Selectable::interactable)
        .Field("targetGraphic", &engine::Selectable::targetGraphic);
}
