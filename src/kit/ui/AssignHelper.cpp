/*
 * Holds one weak slot for the view that takes click events; a mount replaces the view before it,
 * and a refused mount leaves the slot as it was.
 */
#include "kit/ui/AssignHelper.h"

#include "engine/Log.h"

namespace Quillnest::UIv2 {

engine::Ref<UIBase> AssignHelper::_mountedScript;

bool AssignHelper::MountUI(UIBase* script) {
    if (!script || !script->gameObject()) {
        engine::Log::Error(
            "[Quillnest.UIv2.AssignHelper.MountUI] UI 가 null 이거나 gameobject 가 null 입니다.");
        return false;
    }
    _mountedScript = script;
    return true;
}

void AssignHelper::UnmountUI(UIBase* script) {
    // A view that unmounts late, after another has mounted, leaves the newer one in place.
    if (script && _mountedScript.Get() == script) _mountedScript = nullptr;
}

IClickEventable* AssignHelper::mountedScript() {
    return _mountedScript.Get();
}

}  // namespace Quillnest::UIv2
