#include "engine/TemplateLoader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/ObjectCopier.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"

namespace engine {

namespace {

void ApplyTransform(Transform* t, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Report("transform", "expected an object");
        return;
    }
    glm::vec3 v;
    if (j.contains("position") && FieldCodec<glm::vec3>::Load(v, j["position"], ctx, "transform.position"))
        t->SetLocalPosition(v);
    glm::quat q;
    if (j.contains("rotation") && FieldCodec<glm::quat>::Load(q, j["rotation"], ctx, "transform.rotation"))
        t->SetLocalRotation(q);
    if (j.contains("scale")) {
        if (j["scale"].is_number()) {
            const double s = j["scale"].get<double>();
            if (std::fabs(s) <= static_cast<double>(std::numeric_limits<float>::max()))
                t->SetLocalScale(glm::vec3(static_cast<float>(s)));
            else
                ctx.Report("transform.scale", "number out of range");
        } else if (FieldCodec<glm::vec3>::Load(v, j["scale"], ctx, "transform.scale")) {
            t->SetLocalScale(v);
        }
    }
}

// The text under `key` of a node, or `fallback` when the node is not an object
// or the value is missing or not text (its own line comes where it is read).
std::string TextOr(const Json& node, const char* key, std::string fallback) {
    if (!node.is_object()) return fallback;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int ReadLayer(const Json& j, FieldContext& ctx) {
    if (j.is_number_integer()) {
        // Compared as a wide number, so that a huge one cannot wrap into a valid layer.
        const bool inRange = j.is_number_unsigned()
                                 ? j.get<std::uint64_t>() < static_cast<std::uint64_t>(Layers::kCount)
                                 : j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() < Layers::kCount;
        if (inRange) return j.get<int>();
    }
    if (j.is_string()) {
        const int layer = Layers::NameToLayer(j.get<std::string>());
        if (layer >= 0) return layer;
    }
    ctx.Report("layer", "unknown layer");
    return 0;
}

}  // namespace

GameObject* TemplateLoader::BuildNode(const Json& node, FieldContext& ctx, const std::string& path) {
    ctx.path = path;
    if (!node.is_object()) {
        ctx.Report("", "an object node must be a JSON object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (node.contains("template")) {
        const std::string tpath = node["template"].is_string() ? node["template"].get<std::string>() : "";
        if (Resources::IsTemplateBeingBuilt(tpath)) {
            // Copying it would never end; the node is built without it.
            ctx.Report("template", "template copies itself, directly or through another: " + tpath);
        } else if (GameObject* base = Resources::LoadTemplate(tpath)) {
            go = ObjectCopier::CopyDetached(base);
        } else {
            ctx.Report("template", "template not found: " + tpath);
        }
    }
    if (!go) go = ObjectCopier::NewDetached("GameObject");
    if (node.contains("name")) {
        if (node["name"].is_string())
            go->SetName(node["name"].get<std::string>());
        else
            ctx.Report("name", "expected a text");
    }
    if (node.contains("active")) {
        if (node["active"].is_boolean())
            go->activeSelf_ = node["active"].get<bool>();
        else
            ctx.Report("active", "expected true or false");
    }
    if (node.contains("layer")) go->SetLayer(ReadLayer(node["layer"], ctx));
    if (node.contains("tag") && node["tag"].is_string()) go->SetTag(node["tag"].get<std::string>());
    if (node.contains("transform")) ApplyTransform(go->transform(), node["transform"], ctx);

    if (node.contains("components")) {
        const Json& comps = node["components"];
        if (!comps.is_array()) ctx.Report("components", "expected an array");
        for (const Json& cj : comps.is_array() ? comps : Json::array()) {
            ctx.path = path;
            const std::string typeName = TextOr(cj, "type", std::string());
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->IsComponent()) {
                ctx.Report("", "unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* target = nullptr;
            if (type->type() == typeid(Transform)) {
                target = go->transform();
            } else {
                // A node copied from a template overrides the component it already has.
                for (size_t i = 0; i < go->ComponentCount(); ++i)
                    if (go->ComponentAt(i)->typeInfo() == type) {
                        target = go->ComponentAt(i);
                        break;
                    }
                if (!target) {
                    if (!type->CanCreate()) {
                        ctx.Report("", "component type cannot be created: " + typeName);
                        continue;
                    }
                    target = ObjectCopier::AttachDetached(go, type->CreateComponent(), type);
                }
            }
            if (cj.contains("enabled") && cj["enabled"].is_boolean())
                target->SetEnabled(cj["enabled"].get<bool>());
            if (cj.contains("fields")) type->LoadFields(type->FromComponent(target), cj["fields"], ctx);
        }
    }
    if (node.contains("children")) {
        const Json& kids = node["children"];
        if (!kids.is_array()) ctx.Report("children", "expected an array");
        for (const Json& kj : kids.is_array() ? kids : Json::array()) {
            const std::string childName = kj.is_object() ? TextOr(kj, "name", "GameObject") : "?";
            GameObject* child = BuildNode(kj, ctx, path.empty() ? childName : path + "/" + childName);
            if (child) ObjectCopier::LinkDetached(child, go);
        }
    }
    return go;
}

std::vector<GameObject*> TemplateLoader::Build(const Json& document, std::string_view name, bool* ok) {
    if (ok) *ok = false;
    FieldContext ctx;
    ctx.document = std::string(name);
    std::vector<const Json*> nodes;
    const bool multiRoot = document.is_object() && document.contains("objects");
    if (multiRoot) {
        if (!document["objects"].is_array()) {
            ctx.Report("objects", "expected an array of objects");
            return {};
        }
        for (const Json& n : document["objects"]) nodes.push_back(&n);
    } else if (document.is_object()) {
        nodes.push_back(&document);
    } else {
        ctx.Report("", "a template document must be a JSON object");
        return {};
    }
    std::vector<GameObject*> roots;
    // References: single-root documents address objects relative to the root;
    // documents with several roots start each path with a root's name.
    ctx.resolveObject = [&roots, multiRoot](std::string_view path) -> GameObject* {
        if (roots.empty()) return nullptr;
        if (!multiRoot) {
            if (path.empty() || path == ".") return roots.front();
            Transform* t = roots.front()->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != head) continue;
            if (slash == std::string_view::npos) return r;
            Transform* t = r->transform()->Find(path.substr(slash + 1));
            if (t) return t->gameObject();
        }
        return nullptr;
    };
    for (const Json* n : nodes) {
        const std::string rootName = n->is_object() ? TextOr(*n, "name", "GameObject") : "";
        if (GameObject* go = BuildNode(*n, ctx, multiRoot ? rootName : std::string())) roots.push_back(go);
    }
    for (auto& d : ctx.deferred) d();
    if (ok) *ok = true;
    return roots;
}

std::vector<GameObject*> TemplateLoader::BuildFromText(std::string_view text, std::string_view name,
                                                       bool* ok) {
    if (ok) *ok = false;
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("[Template] " + std::string(name) + " : not valid JSON");
        return {};
    }
    return Build(doc, name, ok);
}

}  // namespace engine
