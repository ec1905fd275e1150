/*
 * Copies object trees in two passes. The first builds the objects and components and records each
 * original with its counterpart in one map; the second copies component fields through that map,
 * so a reference can reach an object built after the one holding it. Nothing built here belongs to
 * a scene until Place links it and assigns one.
 */
#include "engine/ObjectCopier.h"

#include <set>

#include "engine/Engine.h"
#include "engine/Hierarchy.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject* ObjectCopier::NewDetached(std::string name) {
    return Hierarchy::NewDetached(std::move(name));
}

void ObjectCopier::LinkDetached(GameObject* child, GameObject* parent) {
    Hierarchy::LinkChild(child->transform_, parent->transform_);
}

Component* ObjectCopier::AttachDetached(GameObject* go, std::unique_ptr<Component> c, const TypeInfo* type) {
    return go->Attach(std::move(c), type);
}

GameObject* ObjectCopier::CloneStructure(const GameObject* source, CopyMap& map,
                                         std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* copy = Hierarchy::NewDetached(source->name_);
    copy->tag_ = source->tag_;
    copy->layer_ = source->layer_;
    copy->activeSelf_ = source->activeSelf_;
    map.Add(source, copy);
    const Transform* st = source->transform_;
    Transform* ct = copy->transform_;
    ct->SetLocalPosition(st->localPosition_);
    ct->SetLocalRotation(st->localRotation_);
    ct->SetLocalScale(st->localScale_);
    map.Add(st, ct);

    for (const auto& c : source->components_) {
        // NewDetached already gave the copy its transform, filled in above; attaching another
        // would leave two.
        if (c.get() == st) continue;
        const TypeInfo* type = c->typeInfo_;
        // A skipped component enters neither the map nor the pairs, so the field pass never
        // touches it.
        if (!type || !type->CanCreate()) {
            Log::Error("[Instantiate] component type is not registered and is left out of the copy: " +
                       std::string(c->TypeName()) + " on " + source->name_);
            continue;
        }
        Component* made = copy->Attach(type->CreateComponent(), type);
        made->enabled_ = c->enabled_;
        map.Add(c.get(), made);
        pairs.emplace_back(c.get(), made);
    }
    for (const Transform* child : st->children_.InOrder()) {
        GameObject* childCopy = CloneStructure(child->gameObject(), map, pairs);
        LinkDetached(childCopy, copy);
    }
    return copy;
}

std::vector<GameObject*> ObjectCopier::CopyDetached(const std::vector<const GameObject*>& roots) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> copies;
    copies.reserve(roots.size());
    // A null root yields a null copy, so result i always belongs to root i.
    for (const GameObject* root : roots) copies.push_back(root ? CloneStructure(root, map, pairs) : nullptr);
    // Fields last, once every object of the copy exists to be pointed at.
    for (auto& [source, target] : pairs) {
        const TypeInfo* type = source->typeInfo_;
        // Descriptors address fields from the concrete type, so FromComponent converts both base
        // pointers first.
        type->CopyFields(type->FromComponent(source), type->FromComponent(target), map);
    }
    return copies;
}

void ObjectCopier::Place(GameObject* root, Transform* parent, Scene* scene) {
    if (parent) {
        Hierarchy::LinkChild(root->transform_, parent);
        // The parent's scene overrides the argument. If the parent is itself detached, that scene
        // is null and the tree is only linked.
        scene = parent->gameObject()->scene();
    } else if (scene) {
        Hierarchy::LinkRoot(root, *scene);
    }
    if (scene) root->SetSceneRecursive(scene);
}

}  // namespace engine
