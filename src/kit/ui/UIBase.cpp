/*
 * Routes clicks and toggle changes to the nearest view at or above the control. WireChildren goes
 * through the controls below the view, OwnerOf sorts out those of nested views, and wired_ keeps
 * repeated calls from subscribing twice.
 */
#include "kit/ui/UIBase.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Quillnest::UIv2 {
namespace {

// Generation fills the high 32 bits and index the low ones: generation 2, index 5 gives
// 0x200000005.
uint64_t Key(const engine::Object* o) {
    const engine::ObjectId id = o->Id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

}  // namespace

UIBase* UIBase::OwnerOf(const engine::Component* control) {
    for (engine::Transform* t = control ? control->transform() : nullptr; t; t = t->parent())
        if (UIBase* view = t->gameObject()->GetComponent<UIBase>()) return view;
    return nullptr;
}

void UIBase::WireChildren() {
    engine::Ref<UIBase> self(this);
    for (engine::Button* b : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        // Ownership is tested first, so a nested view's control does not enter this view's set.
        if (OwnerOf(b) != this || !wired_.insert(Key(b)).second) continue;
        engine::Ref<engine::Button> button(b);
        b->onClick.Subscribe(self, [self, button] {
            // Both references are tested at call time, since either object may be gone by then.
            if (self && button) self->OnButtonEvent(button.Get());
        });
    }
    for (engine::Toggle* t : gameObject()->GetComponentsInChildren<engine::Toggle>(true)) {
        if (OwnerOf(t) != this || !wired_.insert(Key(t)).second) continue;
        engine::Ref<engine::Toggle> toggle(t);
        t->onValueChanged.Subscribe(self, [self, toggle](bool) {
            if (self && toggle) self->OnToggleEvent(toggle.Get());
        });
    }
}

}  // namespace Quillnest::UIv2

ENGINE_REGISTER_TYPE(Quillnest::UIv2::UIBase, "Quillnest::UIv2::UIBase") {}
