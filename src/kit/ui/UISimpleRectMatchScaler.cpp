/*
 * Computes one scale factor at Start from the parent's and the object's own rectangle sizes and
 * writes it to all three axes of the local scale. A missing parent or RectTransform is logged with
 * the object's name and leaves the scale untouched. There is no per-frame step, so a parent
 * resized afterwards is not followed.
 */
#include "kit/ui/UISimpleRectMatchScaler.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Quillnest::UI {

void UISimpleRectMatchScaler::Start() {
    engine::Transform* parent = transform()->parent();
    if (!parent) {
        engine::Log::Error("[UISimpleRectMatchScaler.Start] 부모를 찾을 수 없습니다. name: " + name());
        return;
    }
    auto* parentRect = parent->gameObject()->GetComponent<engine::RectTransform>();
    if (!parentRect) {
        engine::Log::Error(
            "[UISimpleRectMatchScaler.Start] 부모가 RectTransform 을 가지고 있지 않습니다. name: " + name());
        return;
    }
    auto* ownRect = gameObject()->GetComponent<engine::RectTransform>();
    if (!ownRect) {
        engine::Log::Error(
            "[UISimpleRectMatchScaler.Start] 이 오브젝트가 RectTransform 을 가지고 있지 않습니다. name: " +
            name());
        return;
    }
    const glm::vec2 parentSize = parentRect->rect().size();
    const glm::vec2 ownSize = ownRect->rect().size();
    // Stays 1 when a size is zero, and that 1 is still written below, replacing the scale the
    // object had.
    float scale = 1.f;
    if (ownSize.x == 0.f || ownSize.y == 0.f) {
        // Nothing to fit: a zero size would make the scale infinite.
        engine::Log::Error("[UISimpleRectMatchScaler.Start] 크기가 0 인 오브젝트는 맞출 수 없습니다. name: " +
                           name());
    } else {
        switch (_matchMode) {
            case EMatchMode::Width:
                scale = parentSize.x / ownSize.x;
                break;
            case EMatchMode::Height:
                scale = parentSize.y / ownSize.y;
                break;
            case EMatchMode::Expand:
                // The axis is picked by the difference in units, not by ratio. Own 200x100 in a
                // parent of 100x80 differs by 100 and 20, so the width decides and the scale is
                // 100 / 200 = 0.5; a tie goes to the width.
                scale = (ownSize.x - parentSize.x) >= (ownSize.y - parentSize.y) ? parentSize.x / ownSize.x
                                                                                 : parentSize.y / ownSize.y;
                break;
        }
    }
    transform()->SetLocalScale(glm::vec3(scale));
}

}  // namespace Quillnest::UI

ENGINE_ENUM_NAMES(Quillnest::UI::EMatchMode, {Quillnest::UI::EMatchMode::Width, "Width"},
                  {Quillnest::UI::EMatchMode::Height, "Height"},
                  {Quillnest::UI::EMatchMode::Expand, "Expand"});

ENGINE_REGISTER_TYPE(Quillnest::UI::UISimpleRectMatchScaler, "Quillnest::UI::UISimpleRectMatchScaler") {
    type.Field("_matchMode", &Quillnest::UI::UISimpleRectMatchScaler::_matchMode);
}
