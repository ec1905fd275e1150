/*
 * Maps registered names and C++ types to descriptors, and uses those to load, copy and save
 * objects field by field. Add fills the tables at registration, and Find reads them by name or
 * type. The first request for a type's fields flattens its base types' fields and its own into one
 * list. Loading, copying and saving share that list, and each entry first converts the object
 * pointer to the type that declared the field.
 */
#include "engine/TypeRegistry.h"

#include <cxxabi.h>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// Empty parts are left out: without a document or path, a problem with "speed" reads "[Template]
// <memory> : speed : ...".
void FieldContext::Report(std::string_view field, std::string_view problem) const {
    std::string line = "[Template] ";
    line += document.empty() ? std::string("<memory>") : document;
    if (!path.empty()) line += " : " + path;
    if (!field.empty()) line += " : " + std::string(field);
    line += " : ";
    line += problem;
    Log::Error(line);
}

Object* CopyMap::Remap(Object* source) const {
    if (!source) return nullptr;
    auto it = map_.find(source->Id());
    return it == map_.end() ? source : it->second;
}

// The vector owns the descriptors through pointers, so the raw pointers in both maps, and those
// handed out by Find, stay valid while it grows.
struct TypeRegistry::Tables {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

TypeRegistry::Tables& TypeRegistry::tables() {
    static Tables t;  // created on first use, so registration order across files does not matter
    return t;
}

std::string TypeRegistry::ScopedName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 8);
    for (char c : name) {
        if (c == '.')
            out += "::";
        else
            out += c;
    }
    return out;
}

std::string TypeRegistry::CppName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string();
}

bool TypeRegistry::NameMatches(std::string_view name, std::type_index type) {
    if (name.find("::") == std::string_view::npos) return false;  // every name has its namespace
    const std::string cpp = CppName(type);
    if (cpp.empty()) return true;  // nothing to compare with
    constexpr std::string_view kLocal = "(anonymous namespace)::";
    const size_t local = cpp.rfind(kLocal);
    if (local == std::string::npos) return name == cpp;
    // A source-local type: its own name after any label ("Test::Target").
    const std::string own = "::" + cpp.substr(local + kLocal.size());
    // For a source-local Target, `own` is "::Target", which matches the last 8 characters of
    // "Test::Target". The strict size check demands a label in front, so a bare "::Target" fails.
    return name.size() > own.size() && name.substr(name.size() - own.size()) == own;
}

bool TypeRegistry::WarnIfMisnamed(std::string_view name, std::type_index type) {
    if (NameMatches(name, type)) return true;
    Log::Warning("[TypeRegistry] registered name " + std::string(name) + " does not match its C++ type " +
                 CppName(type) + " (names are Namespace::Type)");
    return false;
}

// A misnamed type is still registered, after its warning. A type added a second time gets one
// error line, and the caller receives the first descriptor, so its reference is valid either way.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    WarnIfMisnamed(name, type);
    Tables& t = tables();
    if (auto it = t.byType.find(type); it != t.byType.end()) {
        Log::Error("[TypeRegistry] type registered twice: " + name);
        return *it->second;
    }
    t.types.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* info = t.types.back().get();
    t.byName[name] = info;
    t.byType.emplace(type, info);
    return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Tables& t = tables();
    auto it = t.byName.find(ScopedName(name));
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Tables& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : tables().types) out.push_back(t.get());
    return out;
}

// AddComponent<T> calls this rather than the registry itself, so that the
// object headers do not pull the registry into every component source.
Component* GameObject::AttachOfType(std::unique_ptr<Component> component, const std::type_info& type,
                                    detail::ComponentClass& cls) {
    return Attach(std::move(component), TypeRegistry::Find(std::type_index(type)), &cls);
}

// Null when no create hook was set, as for plain record types.
std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return create_ ? create_() : nullptr;
}

// Runs at the first field request rather than at registration, so a base type may register after
// the types derived from it.
void TypeInfo::Finalize() const {
    if (finalized_) return;
    finalized_ = true;  // set first: a base cycle cannot recurse forever
    for (const BaseLink& base : bases_) {
        const TypeInfo* baseInfo = TypeRegistry::Find(base.type);
        if (!baseInfo) {
            Log::Error("[TypeRegistry] base type of " + name_ + " is not registered");
            continue;
        }
        // Fields() finalizes the base in turn, so fields of more distant bases arrive here already
        // flattened.
        for (const Entry& e : baseInfo->Fields()) {
            auto toBase = base.toBase;
            auto inner = e.toDeclaring;
            // The lambda keeps its own copies of both steps and chains them: this type to its
            // base, then the base to the declaring type.
            entries_.push_back({e.field, [toBase, inner](void* p) { return inner(toBase(p)); }});
        }
    }
    for (const auto& f : ownFields_) entries_.push_back({f.get(), [](void* p) { return p; }});
}

const std::vector<TypeInfo::Entry>& TypeInfo::Fields() const {
    Finalize();
    return entries_;
}

// Bases come first in the list, so a base field is found ahead of an own field of the same name.
const TypeInfo::Entry* TypeInfo::FindField(std::string_view fieldName) const {
    for (const Entry& e : Fields()) {
        if (e.field->name() == fieldName) return &e;
    }
    return nullptr;
}

void TypeInfo::LoadFields(void* object, const Json& fields, FieldContext& context) const {
    if (!fields.is_object()) {
        context.Report("", "\"fields\" of " + name_ + " is not an object");
        return;
    }
    // Walks the keys given in the JSON, not the type's fields, so a field without a key keeps the
    // value it already has.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const Entry* entry = FindField(it.key());
        if (!entry) {
            context.Report(it.key(), "unknown field of " + name_);
            continue;
        }
        entry->field->Load(entry->toDeclaring(object), it.value(), context);
    }
}

void TypeInfo::CopyFields(const void* source, void* target, const CopyMap& map) const {
    for (const Entry& e : Fields()) {
        // The const_cast is only there because toDeclaring takes a plain void*; Copy receives the
        // source as const again.
        e.field->Copy(e.toDeclaring(const_cast<void*>(source)), e.toDeclaring(target), map);
    }
}

Json FieldInfo::Save(const void* owner) const {
    Json out;
    SaveTo(owner, out);
    return out;
}

Json TypeInfo::SaveFields(const void* object) const {
    Json out;
    SaveFieldsTo(object, out);
    return out;
}

void TypeInfo::SaveFieldsTo(const void* object, Json& out) const {
    // Starting from an object makes a type without fields save as {} rather than null. Indexing by
    // a new name then creates a null value, which is what SaveTo expects on entry.
    out = Json::object();
    for (const Entry& e : Fields())
        e.field->SaveTo(e.toDeclaring(const_cast<void*>(object)), out[e.field->name()]);
}

}  // namespace engine
