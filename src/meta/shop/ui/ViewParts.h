// Small null-safe helpers the shop views use on their elements.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Kestrun::Shop::UI::ViewParts {

// The type is chosen at compile time: a GameObject is switched directly, any other element through
// the gameObject() that owns it.
template <class T>
void SetActive(const engine::Ref<T>& element, bool active) {
    if (T* e = element.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            e->SetActive(active);
        else
            e->gameObject()->SetActive(active);
    }
}

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// Changes the alpha only, so the graphic keeps its red, green and blue.
template <class T>
void SetAlpha(const engine::Ref<T>& graphic, float alpha) {
    if (T* g = graphic.Get()) g->color.a = alpha;
}

// Reads the object's own active flag. An empty Ref gives false, so a missing element cannot be
// told from a hidden one.
template <class T>
bool IsActive(const engine::Ref<T>& element) {
    if (T* e = element.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return e->activeSelf();
        else
            return e->gameObject()->activeSelf();
    }
    return false;
}

}  // namespace Kestrun::Shop::UI::ViewParts
