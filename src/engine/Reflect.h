// Registering a type's fields, and how each kind of field is read from JSON,
// copied between template and copy, and written back out.
//
//   ENGINE_REGISTER_TYPE(Kestrun::EnemyDuplicator, "Kestrun::EnemyDuplicator") {
//       type.Base<Kestrun::Duplicator>().Field("count", &EnemyDuplicator::count);
//   }
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace engine {

// Names for an enum's values, so templates can say "S_LEFT" instead of 3.
// Specialise through ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

#define ENGINE_ENUM_NAMES(ENUM, ...)                                               \
    template <>                                                                    \
    struct engine::EnumNames<ENUM> {                                               \
        static constexpr bool defined = true;                                      \
        static const std::vector<std::pair<ENUM, const char*>>& Entries() {        \
            static const std::vector<std::pair<ENUM, const char*>> e{__VA_ARGS__}; \
            return e;                                                              \
        }                                                                          \
    }

template <class E>
const char* EnumToName(E value) {
    if constexpr (EnumNames<E>::defined) {
        for (const auto& [v, n] : EnumNames<E>::Entries())
            if (v == value) return n;
    }
    return nullptr;
}

template <class E>
bool EnumFromName(std::string_view name, E& out) {
    if constexpr (EnumNames<E>::defined) {
        for (const auto& [v, n] : EnumNames<E>::Entries())
            if (name == n) {
                out = v;
                return true;
            }
    }
    return false;
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

bool ReadFloats(const Json& v, float* out, int count);
}  // namespace detail

// Primary codec: registered record types (plain structs with their own fields).
template <class M, class = void>
struct FieldCodec {
    static bool Load(M& target, const Json& v, FieldContext& ctx, std::string_view field) {
        const TypeInfo* info = TypeRegistry::Find(typeid(M));
        if (!info) {
            ctx.Report(field, "value type is not registered");
            return false;
        }
        info->LoadFields(&target, v, ctx);
        return true;
    }
    static void Copy(const M& source, M& target, const CopyMap& map) {
        if (const TypeInfo* info = TypeRegistry::Find(typeid(M)))
            info->CopyFields(&source, &target, map);
        else
            target = source;
    }
    static Json Save(const M& value) {
        const TypeInfo* info = TypeRegistry::Find(typeid(M));
        return info ? info->SaveFields(&value) : Json();
    }
};

template <>
struct FieldCodec<bool> {
    static bool Load(bool& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (v.is_boolean())
            t = v.get<bool>();
        else if (v.is_number_integer())
            t = v.get<long long>() != 0;
        else {
            ctx.Report(field, "expected true or false");
            return false;
        }
        return true;
    }
    static void Copy(const bool& s, bool& t, const CopyMap&) { t = s; }
    static Json Save(const bool& v) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static bool Load(M& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (!v.is_number()) {
            ctx.Report(field, "expected a number");
            return false;
        }
        if constexpr (std::is_integral_v<M>) {
            if (v.is_number_float()) {
                const double d = v.get<double>();
                if (!std::isfinite(d) || d != std::floor(d)) {
                    ctx.Report(field, "expected a whole number");
                    return false;
                }
                t = static_cast<M>(d);
                return true;
            }
        }
        t = v.get<M>();
        return true;
    }
    static void Copy(const M& s, M& t, const CopyMap&) { t = s; }
    static Json Save(const M& v) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static bool Load(M& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (v.is_number_integer()) {
            t = static_cast<M>(v.get<long long>());
            return true;
        }
        if (v.is_string() && EnumFromName(v.get<std::string>(), t)) return true;
        ctx.Report(field, "expected one of the enum's names or a number");
        return false;
    }
    static void Copy(const M& s, M& t, const CopyMap&) { t = s; }
    static Json Save(const M& v) {
        if (const char* n = EnumToName(v)) return n;
        return static_cast<long long>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Load(std::string& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (!v.is_string()) {
            ctx.Report(field, "expected text");
            return false;
        }
        t = v.get<std::string>();
        return true;
    }
    static void Copy(const std::string& s, std::string& t, const CopyMap&) { t = s; }
    static Json Save(const std::string& v) { return v; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Load(V& t, const Json& v, FieldContext& ctx, std::string_view field) {
        float f[4] = {0, 0, 0, 0};
        if (!detail::ReadFloats(v, f, N)) {
            ctx.Report(field, "expected an array of " + std::to_string(N) + " numbers");
            return false;
        }
        for (int i = 0; i < N; ++i) t[i] = f[i];
        return true;
    }
    static void Copy(const V& s, V& t, const CopyMap&) { t = s; }
    static Json Save(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

glm::quat QuatFromEuler(const glm::vec3& degrees);

// Rotations are written as Euler degrees [x, y, z] or as a quaternion
// {"quat": [x, y, z, w]}.
template <>
struct FieldCodec<glm::quat> {
    static bool Load(glm::quat& t, const Json& v, FieldContext& ctx, std::string_view field) {
        float f[4];
        if (v.is_object() && v.contains("quat") && detail::ReadFloats(v["quat"], f, 4)) {
            t = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
            return true;
        }
        if (detail::ReadFloats(v, f, 3)) {
            t = QuatFromEuler({f[0], f[1], f[2]});
            return true;
        }
        ctx.Report(field, "expected Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}");
        return false;
    }
    static void Copy(const glm::quat& s, glm::quat& t, const CopyMap&) { t = s; }
    static Json Save(const glm::quat& q) { return Json{{"quat", {q.x, q.y, q.z, q.w}}}; }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Load(Color& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (v.is_string()) {
            if (auto c = Color::FromHtml(v.get<std::string>())) {
                t = *c;
                return true;
            }
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float f[4] = {0, 0, 0, 1};
            if (detail::ReadFloats(v, f, static_cast<int>(v.size()))) {
                t = Color(f[0], f[1], f[2], f[3]);
                return true;
            }
        }
        ctx.Report(field, "expected a colour \"#RRGGBB(AA)\" or [r, g, b, a]");
        return false;
    }
    static void Copy(const Color& s, Color& t, const CopyMap&) { t = s; }
    static Json Save(const Color& c) { return "#" + c.ToHex(); }
};

// References: {"ref": "Child/Path"} to an object of the same document,
// {"ref": "Child/Path", "component": "Type"} to one of its components, or
// {"asset": "Prefabs/X"} to a loaded template (its root or a root component).
template <class T>
struct FieldCodec<Ref<T>> {
    static T* Pick(GameObject* go, const std::string& componentType) {
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return go->transform();
        } else {
            if (!componentType.empty()) return dynamic_cast<T*>(go->GetComponent(componentType));
            return go->GetComponent<T>();
        }
    }
    static bool Load(Ref<T>& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (v.is_null()) {
            t = nullptr;
            return true;
        }
        if (!v.is_object() || !(v.contains("ref") || v.contains("asset"))) {
            ctx.Report(field, "expected {\"ref\": path} or {\"asset\": path}");
            return false;
        }
        const std::string component = v.value("component", std::string());
        if (v.contains("asset")) {
            const std::string path = v["asset"].is_string() ? v["asset"].get<std::string>() : std::string();
            T* found = Pick(Resources::LoadTemplate(path), component);
            if (!found) ctx.Report(field, "template not found or lacks the component: " + path);
            t = found;
            return found != nullptr;
        }
        if (!v["ref"].is_string()) {
            ctx.Report(field, "\"ref\" must be a path");
            return false;
        }
        const std::string path = v["ref"].get<std::string>();
        if (!ctx.resolveObject) {
            ctx.Report(field, "references are not allowed here");
            return false;
        }
        const std::string fieldName(field);
        const std::string where = ctx.path;
        Ref<T>* slot = &t;
        FieldContext* context = &ctx;
        ctx.deferred.push_back([slot, path, component, fieldName, where, context]() {
            T* found = Pick(context->resolveObject(path), component);
            if (!found) {
                FieldContext at = *context;
                at.path = where;
                at.Report(fieldName, "reference not found: " + path);
            }
            *slot = found;
        });
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& t, const CopyMap& map) {
        T* src = s.Get();
        t = src ? dynamic_cast<T*>(map.Remap(src)) : nullptr;
    }
    static Json Save(const Ref<T>&) { return Json(); }
};

// Shared assets ({"asset": "Materials/Sky_Day"}) through Resources::Load<T>.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool Load(std::shared_ptr<T>& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (v.is_null()) {
            t.reset();
            return true;
        }
        if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
            ctx.Report(field, "expected {\"asset\": path}");
            return false;
        }
        const std::string path = v["asset"].get<std::string>();
        t = Resources::Load<T>(path);
        if (!t) ctx.Report(field, "asset not found: " + path);
        return static_cast<bool>(t);
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& t, const CopyMap&) { t = s; }
    static Json Save(const std::shared_ptr<T>&) { return Json(); }
};

template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
    static_assert(!std::is_same_v<E, bool>, "use std::vector<char> or a record for lists of flags");
    static bool Load(std::vector<E, A>& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (!v.is_array()) {
            ctx.Report(field, "expected an array");
            return false;
        }
        t.clear();
        t.resize(v.size());  // sized first: deferred references keep pointing at stable elements
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            E& element = t[i];
            ok &= FieldCodec<E>::Load(element, v[i], ctx, std::string(field) + "[" + std::to_string(i) + "]");
        }
        return ok;
    }
    static void Copy(const std::vector<E, A>& s, std::vector<E, A>& t, const CopyMap& map) {
        t.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            FieldCodec<E>::Copy(s[i], t[i], map);
        }
    }
    static Json Save(const std::vector<E, A>& v) {
        Json a = Json::array();
        for (const auto& e : v) {
            a.push_back(FieldCodec<E>::Save(e));
        }
        return a;
    }
};

template <class Owner, class M>
class MemberField final : public FieldInfo {
  public:
    MemberField(std::string name, M Owner::*member) : FieldInfo(std::move(name)), member_(member) {}
    bool Load(void* owner, const Json& value, FieldContext& context) const override {
        return FieldCodec<M>::Load(static_cast<Owner*>(owner)->*member_, value, context, name());
    }
    void Copy(const void* source, void* target, const CopyMap& map) const override {
        FieldCodec<M>::Copy(static_cast<const Owner*>(source)->*member_,
                            static_cast<Owner*>(target)->*member_, map);
    }
    Json Save(const void* owner) const override {
        return FieldCodec<M>::Save(static_cast<const Owner*>(owner)->*member_);
    }

  private:
    M Owner::*member_;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Owner, class M>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or a base");
        if constexpr (std::is_same_v<Owner, T>) {
            info_.ownFields_.push_back(std::make_unique<MemberField<T, M>>(std::move(name), member));
        } else {
            // A base member named through the derived type: address it as the derived type.
            M T::*derivedMember = member;
            info_.ownFields_.push_back(std::make_unique<MemberField<T, M>>(std::move(name), derivedMember));
        }
        return *this;
    }

    // Pulls in the registered fields of a base type (registered anywhere).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of the type");
        info_.bases_.push_back(
            {typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
bool RegisterType(std::string name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::Add(std::move(name), typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        std::function<std::unique_ptr<Component>()> create;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            create = [] { return std::unique_ptr<Component>(new T()); };
        info.SetComponentHooks(std::move(create), [](Component* c) -> void* { return static_cast<T*>(c); });
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    return true;
}

// Fills a plain record from a JSON object by field name (the record's type must
// be registered).
template <class T>
bool FromJson(T& record, const Json& object, FieldContext& context) {
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) {
        context.Report("", "record type is not registered");
        return false;
    }
    info->LoadFields(&record, object, context);
    return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_TYPE_IMPL(TYPE, NAME, ID)                                 \
    static void ENGINE_CONCAT(engineDescribe_, ID)(::engine::TypeBuilder<TYPE>&); \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered_, ID) =     \
        ::engine::RegisterType<TYPE>(NAME, &ENGINE_CONCAT(engineDescribe_, ID));  \
    static void ENGINE_CONCAT(engineDescribe_, ID)([[maybe_unused]] ::engine::TypeBuilder<TYPE> & type)
// Registers TYPE under NAME; the braces that follow describe its fields through `type`.
#define ENGINE_REGISTER_TYPE(TYPE, NAME) ENGINE_REGISTER_TYPE_IMPL(TYPE, NAME, __COUNTER__)
