/*
 * Turns JSON documents into detached object trees. Text passes through Parse and BuildParsed to
 * Build, which gathers the root nodes and has BuildNode make each tree recursively: first the base
 * object, then the node's own values, its components and its children. One FieldContext goes
 * through the whole build and carries the document name, the path for reports, the resolver for
 * object references and the deferred steps. Those steps run after the last root is built, because
 * the resolver can only search finished roots. A bad value inside a node costs that value, not the
 * document.
 */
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

// Each part is optional. One that is missing or fails to load leaves the transform as it was, so a
// node copied from a template keeps the template's value there.
void ApplyTransform(Transform* t, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Report("transform", "expected an object");
        return;
    }
    glm::vec3 v;
    if (const auto it = j.find("position");
        it != j.end() && FieldCodec<glm::vec3>::Load(v, *it, ctx, "transform.position"))
        t->SetLocalPosition(v);
    glm::quat q;
    if (const auto it = j.find("rotation");
        it != j.end() && FieldCodec<glm::quat>::Load(q, *it, ctx, "transform.rotation"))
        t->SetLocalRotation(q);
    if (const auto it = j.find("scale"); it != j.end()) {
        // A single number scales all three axes: 2 gives (2, 2, 2).
        if (it->is_number()) {
            const double s = it->get<double>();
            // Checked as a double before narrowing, because converting a value beyond float's
            // range is undefined. 1e39 is reported here and the old scale stays.
            if (std::fabs(s) <= static_cast<double>(std::numeric_limits<float>::max()))
                t->SetLocalScale(glm::vec3(static_cast<float>(s)));
            else
                ctx.Report("transform.scale", "number out of range");
        } else if (FieldCodec<glm::vec3>::Load(v, *it, ctx, "transform.scale")) {
            t->SetLocalScale(v);
        }
    }
}

// The text under `key` of a node, or `fallback` when the node is not an object
// or the value is missing or not text (its own line comes where it is read).
// The text is the node's own, valid while the document is.
const std::string& TextOr(const Json& node, const char* key, const std::string& fallback) {
    // The result may be `fallback` itself, so callers must pass a string that outlives their use
    // of it; a temporary would dangle. The shared strings below serve for this.
    if (!node.is_object()) return fallback;
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get_ref<const std::string&>() : fallback;
}

// Stand-ins for missing values, shared so that reading a node copies nothing.
const Json& EmptyArray() {
    static const Json empty = Json::array();
    return empty;
}
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
// The same name BuildNode gives a new object, so the path of an unnamed node without a template
// matches its object.
const std::string& DefaultObjectName() {
    static const std::string name = "GameObject";
    return name;
}
const std::string& UnknownName() {
    static const std::string name = "?";
    return name;
}

// Takes a layer number or a layer name. Whatever matches neither, such as 2.5 or an integer out of
// range, is reported and becomes layer 0.
int ReadLayer(const Json& j, FieldContext& ctx) {
    // Non-negative numbers are parsed as unsigned and negative ones as signed, so each is compared
    // in its own type. 4294967296 is refused here, where narrowing it to int first would give 0;
    // -1 fails the signed test.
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

// Gives null for a node that is not an object, and callers leave that node out. The template is
// copied before anything else is read, so that the node's own values override the copied ones.
GameObject* TemplateLoader::BuildNode(const Json& node, FieldContext& ctx, const std::string& path) {
    ctx.path = path;
    if (!node.is_object()) {
        ctx.Report("", "an object node must be a JSON object");
        return nullptr;
    }
    // Each key is looked up once; the values are read in place, never copied.
    const auto end = node.end();
    GameObject* go = nullptr;
    if (const auto it = node.find("template"); it != end) {
        const std::string& tpath = it->is_string() ? it->get_ref<const std::string&>() : EmptyText();
        if (Resources::IsTemplateBeingBuilt(tpath)) {
            // Copying it would never end; the node is built without it.
            ctx.Report("template", "template copies itself, directly or through another: " + tpath);
        } else if (GameObject* base = Resources::LoadTemplate(tpath)) {
            // The overrides below are applied to this copy, not to the template that Resources
            // handed out.
            go = ObjectCopier::CopyDetached(base);
        } else {
            ctx.Report("template", "template not found: " + tpath);
        }
    }
    // Also reached when the template was refused or not found: the node is still built from its
    // own values, so its components and children are not lost with it.
    if (!go) go = ObjectCopier::NewDetached("GameObject");
    if (const auto it = node.find("name"); it != end) {
        if (it->is_string())
            go->SetName(it->get_ref<const std::string&>());
        else
            ctx.Report("name", "expected a text");
    }
    if (const auto it = node.find("active"); it != end) {
        if (it->is_boolean())
            go->activeSelf_ = it->get<bool>();
        else
            ctx.Report("active", "expected true or false");
    }
    if (const auto it = node.find("layer"); it != end) go->SetLayer(ReadLayer(*it, ctx));
    if (const auto it = node.find("tag"); it != end && it->is_string())
        go->SetTag(it->get_ref<const std::string&>());
    if (const auto it = node.find("transform"); it != end) ApplyTransform(go->transform(), *it, ctx);

    if (const auto it = node.find("components"); it != end) {
        const Json& comps = *it;
        if (!comps.is_array()) ctx.Report("components", "expected an array");
        // Both sides of the choice are const references, so no array is copied, and a value of the
        // wrong kind simply gives no rounds.
        for (const Json& cj : comps.is_array() ? comps : EmptyArray()) {
            // LoadFields shares this context, so each component starts again from the node's own
            // path.
            ctx.path = path;
            const std::string& typeName = TextOr(cj, "type", EmptyText());
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->IsComponent()) {
                ctx.Report("", "unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* target = nullptr;
            // The object already has its transform, so an entry of this type sets fields on it
            // instead of attaching a second one.
            if (type->type() == typeid(Transform)) {
                target = go->transform();
            } else {
                // A node copied from a template overrides the component it already has.
                for (size_t i = 0; i < go->ComponentCount(); ++i)
                    if (go->ComponentAt(i)->typeInfo() == type) {
                        // The match is on the exact type, and the first one wins. Two entries of
                        // one type in the same node therefore end up on one component, the later
                        // entry overriding the earlier.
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
            if (!cj.is_object()) continue;
            if (const auto e = cj.find("enabled"); e != cj.end() && e->is_boolean())
                target->SetEnabled(e->get<bool>());
            // Without "fields" the component keeps its defaults, or the template's values if it
            // was copied.
            if (const auto f = cj.find("fields"); f != cj.end())
                type->LoadFields(type->FromComponent(target), *f, ctx);
        }
    }
    // Children are new objects even if the template copy already has one of the same name; only
    // components are matched with existing ones. The recursion overwrites ctx.path, so this node
    // makes its own reports before it.
    if (const auto it = node.find("children"); it != end) {
        const Json& kids = *it;
        if (!kids.is_array()) ctx.Report("children", "expected an array");
        std::string childPath;
        for (const Json& kj : kids.is_array() ? kids : EmptyArray()) {
            const std::string& childName =
                kj.is_object() ? TextOr(kj, "name", DefaultObjectName()) : UnknownName();
            // One buffer serves all siblings; it changes only after the recursive call has
            // returned. Under "Panel" a child "Label" gives "Panel/Label", and under an empty path
            // just "Label".
            childPath.clear();
            if (!path.empty()) childPath.append(path).push_back('/');
            childPath.append(childName);
            GameObject* child = BuildNode(kj, ctx, childPath);
            if (child) ObjectCopier::LinkDetached(child, go);
        }
    }
    return go;
}

// `ok` reflects the document's outer shape, not errors inside nodes: {"objects": []} gives no
// roots but true, while a top-level array gives no roots and false.
std::vector<GameObject*> TemplateLoader::Build(const Json& document, std::string_view name, bool* ok) {
    if (ok) *ok = false;
    FieldContext ctx;
    ctx.document = std::string(name);
    std::vector<const Json*> nodes;
    // The key decides, not the number of entries: a document with one entry in "objects" still
    // needs the root's name at the start of its references.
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
        // Roots are added only once complete, so during the first tree's build nothing can be
        // resolved yet.
        if (roots.empty()) return nullptr;
        if (!multiRoot) {
            if (path.empty() || path == ".") return roots.front();
            Transform* t = roots.front()->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        // "A/B/C" splits into head "A" and rest "B/C". Without a slash the head is the whole path.
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != head) continue;
            if (slash == std::string_view::npos) return r;
            Transform* t = r->transform()->Find(path.substr(slash + 1));
            // Roots may share a name, so a failed search goes on to the next root of that name.
            if (t) return t->gameObject();
        }
        return nullptr;
    };
    for (const Json* n : nodes) {
        const std::string& rootName = n->is_object() ? TextOr(*n, "name", DefaultObjectName()) : EmptyText();
        // A single root gets an empty path, so reports inside it are relative to the root, as
        // references are; with several roots they start with the root's name.
        if (GameObject* go = BuildNode(*n, ctx, multiRoot ? rootName : std::string())) roots.push_back(go);
    }
    // Must stay after the loop above: by now references can reach objects in every root, including
    // later ones.
    for (auto& d : ctx.deferred) d();
    if (ok) *ok = true;
    return roots;
}

Json TemplateLoader::Parse(std::string_view text) {
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::vector<GameObject*> TemplateLoader::BuildParsed(const Json& parsed, std::string_view name, bool* ok) {
    if (ok) *ok = false;
    // Tested before Build, which would take a discarded value for a document that is not an object
    // and report it as that.
    if (parsed.is_discarded()) {
        Log::Error("[Template] " + std::string(name) + " : not valid JSON");
        return {};
    }
    return Build(parsed, name, ok);
}

// The parsed document is a temporary that lives until BuildParsed returns, which covers Build's
// node pointers and deferred steps.
std::vector<GameObject*> TemplateLoader::BuildFromText(std::string_view text, std::string_view name,
                                                       bool* ok) {
    return BuildParsed(Parse(text), name, ok);
}

}  // namespace engine
