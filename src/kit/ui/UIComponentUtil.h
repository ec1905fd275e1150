// Finds a view's elements by slash-separated path below it, with one log
// line when the starting point or the element is missing.
#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace Quillnest::UIv2 {

class UIComponentUtil {
  public:
    static engine::Transform* FindChild(const engine::Component* self, std::string_view path);

    // The component T on the element at `path`; none (silently) when the
    // element lacks T.
    template <class T>
    static T* FindComponent(const engine::Transform* self, std::string_view path) {
        engine::Transform* child = self ? self->Find(path) : nullptr;
        if (!child) {
            ReportNotFound(ShortTypeName<T>(), path);
            return nullptr;
        }
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return child->gameObject();
        else if constexpr (std::is_same_v<T, engine::Transform>)
            return child;
        else
            return child->gameObject()->GetComponent<T>();
    }
    template <class T>
    static T* FindComponent(const engine::Component* self, std::string_view path) {
        return FindComponent<T>(self ? self->transform() : nullptr, path);
    }
    template <class T>
    static T* FindComponent(const engine::GameObject* self, std::string_view path) {
        return FindComponent<T>(self ? self->transform() : nullptr, path);
    }

    static void ReportNotFound(std::string_view typeName, std::string_view path);

    // The registered type name without its namespaces ("Image").
    template <class T>
    static std::string ShortTypeName() {
        if constexpr (std::is_same_v<T, engine::GameObject>) return "GameObject";
        const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(T));
        std::string name = info ? info->name() : typeid(T).name();
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

}  // namespace Quillnest::UIv2
