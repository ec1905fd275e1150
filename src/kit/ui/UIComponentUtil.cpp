/*
 * Resolves a path to a transform and words the error line for failed lookups. FindChild logs only
 * a null starting component; a path without a match is left to the caller.
 */
#include "kit/ui/UIComponentUtil.h"

namespace Quillnest::UIv2 {

engine::Transform* UIComponentUtil::FindChild(const engine::Component* self, std::string_view path) {
    if (!self) {
        engine::Log::Error("[UIv2.UIComponentUtil.FindChild] self 파라메터가 null 입니다.");
        return nullptr;
    }
    return self->transform()->Find(path);
}

void UIComponentUtil::ReportNotFound(std::string_view typeName, std::string_view path) {
    engine::Log::Error("[UIv2.UIComponentUtil.FindComponent<" + std::string(typeName) +
                       ">] 오브젝트를 찾지 못했습니다. path: " + std::string(path));
}

}  // namespace Quillnest::UIv2
