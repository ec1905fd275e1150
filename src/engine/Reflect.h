// Registering a type's fields, and how each kind of field is read from JSON,
// copied between template and copy, and written back out.
//
//   ENGINE_REGISTER_TYPE(Kestrun::EnemyDuplicator, "Kestrun::EnemyDuplicator") {
//       type.Base<Kestrun::Duplicator>().Field("count", &EnemyDuplicator::count);
//   }
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Color.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace engine {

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

// The codecs below are templates seen by every registering source, so they
// reach JSON only through these plain functions (Reflect.cpp): the parser is
// compiled once instead of in every component source.
bool ReadFloats(const Json& v, float* out, int count);
void WriteFloats(Json& out, const float* values, int count);

// A JSON number as it was written: a signed or unsigned whole number or a real.
struct Number {
    enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
    long long whole = 0;
    unsigned long long unsignedWhole = 0;
    double real = 0.0;
};
bool ReadNumber(const Json& v, Number& out);
void WriteSigned(Json& out, long long value);
void WriteUnsigned(Json& out, unsigned long long value);
void WriteReal(Json& out, double value);
void WriteText(Json& out, std::string_view text);

// An enum value written as a number or as one of its names.
enum class EnumSpelling { Neither, Number, Name };
EnumSpelling ReadEnum(const Json& v, long long& number, std::string& name);

bool IsArray(const Json& v);
size_t Size(const Json& v);
const Json& At(const Json& v, size_t index);
void MakeArray(Json& out);
Json& Append(Json& array);

// {"ref": path(, "component": type)} or {"asset": path(, "component": type)};
// a bad form is reported and refused.
struct RefSpec {
    enum class Kind { Null, Asset, Path } kind = Kind::Null;
    std::string path;
    std::string component;
};
bool ReadRef(const Json& v, RefSpec& out, FieldContext& ctx, std::string_view field);
// {"asset": path} or null; a bad form is reported and refused.
bool ReadAssetPath(const Json& v, bool& isNull, std::string& path, FieldContext& ctx, std::string_view field);
}  // namespace detail

template <class M, class = void>
struct FieldCodec;

// Writes `value` into `out` (null on entry). A codec writes through
// `Save(value, out)`; a codec of a source's own may instead return its JSON
// from `Save(value)`, which then needs the full parser in that source only.
template <class M>
void SaveField(const M& value, Json& out) {
    if constexpr (requires { FieldCodec<M>::Save(value, out); })
        FieldCodec<M>::Save(value, out);
    else
        out = FieldCodec<M>::Save(value);
}

// Primary codec: registered record types (plain structs with their own fields).
template <class M, class>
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
    static void Save(const M& value, Json& out) {
        if (const TypeInfo* info = TypeRegistry::Find(typeid(M))) info->SaveFieldsTo(&value, out);
    }
};

template <>
struct FieldCodec<bool> {
    static bool Load(bool& t, const Json& v, FieldContext& ctx, std::string_view field);
    static void Copy(const bool& s, bool& t, const CopyMap&) { t = s; }
    static void Save(const bool& v, Json& out);
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    static bool Load(M& t, const Json& v, FieldContext& ctx, std::string_view field) {
        detail::Number n;
        if (!detail::ReadNumber(v, n)) {
            ctx.Report(field, "expected a number");
            return false;
        }
        using Kind = detail::Number::Kind;
        if constexpr (std::is_integral_v<M>) {
            if (n.kind == Kind::Real) {
                const double d = n.real;
                if (!std::isfinite(d) || d != std::floor(d)) {
                    ctx.Report(field, "expected a whole number");
                    return false;
                }
                // Converting a real outside the type's range is undefined: refuse it.
                if (d < static_cast<double>(std::numeric_limits<M>::lowest()) ||
                    d >= std::ldexp(1.0, std::numeric_limits<M>::digits)) {
                    ctx.Report(field, "whole number out of range");
                    return false;
                }
                t = static_cast<M>(d);
                return true;
            }
            // A whole number the field cannot hold would wrap around: refuse it too.
            const bool fits =
                n.kind == Kind::Signed ? std::in_range<M>(n.whole) : std::in_range<M>(n.unsignedWhole);
            if (!fits) {
                ctx.Report(field, "whole number out of range");
                return false;
            }
        } else {
            // A number beyond the field's range would arrive as infinity (a speed,
            // size or scale nothing can move or draw with): refused, as vectors are.
            const double d = n.kind == Kind::Real     ? n.real
                             : n.kind == Kind::Signed ? static_cast<double>(n.whole)
                                                      : static_cast<double>(n.unsignedWhole);
            if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<M>::max()))) {
                ctx.Report(field, "number out of range");
                return false;
            }
        }
        if (n.kind == Kind::Real)
            t = static_cast<M>(n.real);
        else if (n.kind == Kind::Signed)
            t = static_cast<M>(n.whole);
        else
            t = static_cast<M>(n.unsignedWhole);
        return true;
    }
    static void Copy(const M& s, M& t, const CopyMap&) { t = s; }
    static void Save(const M& v, Json& out) {
        if constexpr (std::is_floating_point_v<M>)
            detail::WriteReal(out, static_cast<double>(v));
        else if constexpr (std::is_signed_v<M>)
            detail::WriteSigned(out, static_cast<long long>(v));
        else
            detail::WriteUnsigned(out, static_cast<unsigned long long>(v));
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static bool Load(M& t, const Json& v, FieldContext& ctx, std::string_view field) {
        long long number = 0;
        std::string name;
        switch (detail::ReadEnum(v, number, name)) {
            case detail::EnumSpelling::Number:
                t = static_cast<M>(number);
                return true;
            case detail::EnumSpelling::Name:
                if (EnumFromName(name, t)) return true;
                break;
            case detail::EnumSpelling::Neither:
                break;
        }
        ctx.Report(field, "expected one of the enum's names or a number");
        return false;
    }
    static void Copy(const M& s, M& t, const CopyMap&) { t = s; }
    static void Save(const M& v, Json& out) {
        if (const char* n = EnumToName(v))
            detail::WriteText(out, n);
        else
            detail::WriteSigned(out, static_cast<long long>(v));
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Load(std::string& t, const Json& v, FieldContext& ctx, std::string_view field);
    static void Copy(const std::string& s, std::string& t, const CopyMap&) { t = s; }
    static void Save(const std::string& v, Json& out) { detail::WriteText(out, v); }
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
    static void Save(const V& v, Json& out) {
        float f[4] = {0, 0, 0, 0};
        for (int i = 0; i < N; ++i) f[i] = v[i];
        detail::WriteFloats(out, f, N);
    }
};

glm::quat QuatFromEuler(const glm::vec3& degrees);

// Rotations are written as Euler degrees [x, y, z] or as a quaternion
// {"quat": [x, y, z, w]}.
template <>
struct FieldCodec<glm::quat> {
    static bool Load(glm::quat& t, const Json& v, FieldContext& ctx, std::string_view field);
    static void Copy(const glm::quat& s, glm::quat& t, const CopyMap&) { t = s; }
    static void Save(const glm::quat& q, Json& out);
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static bool Load(Color& t, const Json& v, FieldContext& ctx, std::string_view field);
    static void Copy(const Color& s, Color& t, const CopyMap&) { t = s; }
    static void Save(const Color& c, Json& out);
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
        detail::RefSpec target;
        if (!detail::ReadRef(v, target, ctx, field)) return false;
        if (target.kind == detail::RefSpec::Kind::Null) {
            t = nullptr;
            return true;
        }
        if (target.kind == detail::RefSpec::Kind::Asset) {
            T* found = Pick(Resources::LoadTemplate(target.path), target.component);
            if (!found) ctx.Report(field, "template not found or lacks the component: " + target.path);
            t = found;
            return found != nullptr;
        }
        if (!ctx.resolveObject) {
            ctx.Report(field, "references are not allowed here");
            return false;
        }
        const std::string fieldName(field);
        const std::string where = ctx.path;
        Ref<T>* slot = &t;
        FieldContext* context = &ctx;
        ctx.deferred.push_back(
            [slot, path = target.path, component = target.component, fieldName, where, context]() {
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
    static void Save(const Ref<T>&, Json&) {}  // references are written as null
};

// Shared assets ({"asset": "Materials/Sky_Day"}) through Resources::Load<T>.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool Load(std::shared_ptr<T>& t, const Json& v, FieldContext& ctx, std::string_view field) {
        bool isNull = false;
        std::string path;
        if (!detail::ReadAssetPath(v, isNull, path, ctx, field)) return false;
        if (isNull) {
            t.reset();
            return true;
        }
        t = Resources::Load<T>(path);
        if (!t) ctx.Report(field, "asset not found: " + path);
        return static_cast<bool>(t);
    }
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& t, const CopyMap&) { t = s; }
    static void Save(const std::shared_ptr<T>&, Json&) {}  // assets are written as null
};

template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
    static_assert(!std::is_same_v<E, bool>, "use std::vector<char> or a record for lists of flags");
    static bool Load(std::vector<E, A>& t, const Json& v, FieldContext& ctx, std::string_view field) {
        if (!detail::IsArray(v)) {
            ctx.Report(field, "expected an array");
            return false;
        }
        const size_t count = detail::Size(v);
        t.clear();
        t.resize(count);  // sized first: deferred references keep pointing at stable elements
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            E& element = t[i];
            ok &= FieldCodec<E>::Load(element, detail::At(v, i), ctx,
                                      std::string(field) + "[" + std::to_string(i) + "]");
        }
        return ok;
    }
    static void Copy(const std::vector<E, A>& s, std::vector<E, A>& t, const CopyMap& map) {
        t.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            FieldCodec<E>::Copy(s[i], t[i], map);
        }
    }
    static void Save(const std::vector<E, A>& v, Json& out) {
        detail::MakeArray(out);
        for (const auto& e : v) SaveField(e, detail::Append(out));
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
    void SaveTo(const void* owner, Json& out) const override {
        SaveField(static_cast<const Owner*>(owner)->*member_, out);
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
        detail::ClassOf<T>();  // which per-frame hooks T has, for objects made from its name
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
