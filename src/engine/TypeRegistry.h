// The one registry of component and record types: each type registers its name
// and its fields once, next to its class (see Reflect.h). Template loading,
// template copying and any code that fills plain records from JSON by field name
// all go through these descriptors.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Only the JSON type's name: the parser itself stays in the sources that read
// or write JSON, so headers that merely mention values stay light.
#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class GameObject;

// Where a value is being loaded from, for log lines, and how references to other
// objects of the same document are resolved once the document is complete.
class FieldContext {
  public:
    std::string document;  // resource path or file name
    std::string path;      // object path inside the document
    // Finds an object of the document by "Child/Grandchild" path; unset when
    // filling plain records, where references cannot appear.
    std::function<GameObject*(std::string_view path)> resolveObject;
    // Work that has to wait until every object of the document exists.
    std::vector<std::function<void()>> deferred;

    // One log line naming the document, the object path and the field.
    void Report(std::string_view field, std::string_view problem) const;
};

// Source-to-copy mapping used while copying a template: references that point
// inside the copied tree are redirected to the matching copy.
class CopyMap {
  public:
    void Add(const Object* source, Object* copy) { map_[source->Id()] = copy; }
    // The copy of `source`, or `source` itself when it lies outside the copy.
    Object* Remap(Object* source) const;

  private:
    std::unordered_map<ObjectId, Object*, ObjectIdHash> map_;
};

class FieldInfo {
  public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    // `owner` points at the object of the type that declared the field.
    virtual bool Load(void* owner, const Json& value, FieldContext& context) const = 0;
    virtual void Copy(const void* source, void* target, const CopyMap& map) const = 0;
    // Writes the field's value into `out`, which is null on entry.
    virtual void SaveTo(const void* owner, Json& out) const = 0;
    Json Save(const void* owner) const;

  private:
    std::string name_;
};

class TypeInfo {
  public:
    struct Entry {
        const FieldInfo* field;
        // From a pointer to this type to a pointer to the type that declared the field.
        std::function<void*(void*)> toDeclaring;
    };

    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool IsComponent() const { return static_cast<bool>(fromComponent_); }
    bool CanCreate() const { return static_cast<bool>(create_); }

    // Fields of the bases first, then this type's own, in registration order.
    const std::vector<Entry>& Fields() const;
    const Entry* FindField(std::string_view name) const;

    // Fills fields from a JSON object by name; an unknown key or a value of the
    // wrong kind is one log line, never a failure of the whole object.
    void LoadFields(void* object, const Json& fields, FieldContext& context) const;
    void CopyFields(const void* source, void* target, const CopyMap& map) const;
    Json SaveFields(const void* object) const;
    // The same into `out` (null on entry), for callers that only hold a reference.
    void SaveFieldsTo(const void* object, Json& out) const;

    // Set once at registration for component types.
    void SetComponentHooks(std::function<std::unique_ptr<Component>()> create,
                           std::function<void*(Component*)> fromComponent) {
        create_ = std::move(create);
        fromComponent_ = std::move(fromComponent);
    }

    std::unique_ptr<Component> CreateComponent() const;
    void* FromComponent(Component* c) const { return fromComponent_ ? fromComponent_(c) : nullptr; }
    const void* FromComponent(const Component* c) const {
        return fromComponent_ ? fromComponent_(const_cast<Component*>(c)) : nullptr;
    }

  private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    void Finalize() const;

    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<void*(Component*)> fromComponent_;
    std::vector<std::unique_ptr<FieldInfo>> ownFields_;
    struct BaseLink {
        std::type_index type;
        std::function<void*(void*)> toBase;
    };
    std::vector<BaseLink> bases_;
    mutable std::vector<Entry> entries_;
    mutable bool finalized_ = false;
};

// Every type registers under its C++ name, namespaces included
// ("Kestrun::EnemyDuplicator", "Quillnest::Statics::Data"); a type local to one
// source (an anonymous namespace) registers under a label of its own choosing
// followed by its name ("Test::Target"). Any other name is registered as given
// with one warning line.
class TypeRegistry {
  public:
    // Finds by registered name; a dotted name ("Quillnest.Statics.Data") is
    // read as the scoped one.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

    static TypeInfo& Add(std::string name, std::type_index type);

    // "A.B.C" as "A::B::C"; a name without dots is returned as it is.
    static std::string ScopedName(std::string_view name);
    // The C++ name of `type` as the registry expects it; empty when the
    // compiler's name cannot be read.
    static std::string CppName(std::type_index type);
    // Whether `name` is the name `type` should be registered under (see above).
    static bool NameMatches(std::string_view name, std::type_index type);
    // One warning line when it does not (Add calls this); returns whether it does.
    static bool WarnIfMisnamed(std::string_view name, std::type_index type);

  private:
    struct Tables;
    static Tables& tables();
};

}  // namespace engine
