#include "engine/ObjectCopier.h"

#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject* ObjectCopier::NewDetached(std::string name) {
    return new GameObject(std::move(name));
}

void ObjectCopier::LinkDetached(GameObject* child, GameObject* parent) {
    child->transform_->parent_ = parent->transform_;
    parent->transform_->children_.push_back(child->transform_);
}

Component* ObjectCopier::AttachDetached(GameObject* go, std::unique_ptr<Component> c, const TypeInfo* type) {
    return go->Attach(std::move(c), type);
}

GameObject* ObjectCopier::CloneStructure(const GameObject* source, CopyMap& map,
                                         std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto* copy = new GameObject(source->name_);
    copy->tag_ = source->tag_;
    copy->layer_ = source->layer_;
    copy->activeSelf_ = source->activeSelf_;
    map.Add(source, copy);
    const Transform* st = source->transform_;
    Transform* ct = copy->transform_;
    ct->localPosition_ = st->localPosition_;
    ct->localRotation_ = st->localRotation_;
    ct->localScale_ = st->localScale_;
    map.Add(st, ct);

    for (const auto& c : source->components_) {
        if (c.get() == st) continue;
        const TypeInfo* type = c->typeInfo_;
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
    for (const Transform* child : st->children_) {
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
    for (const GameObject* root : roots) copies.push_back(root ? CloneStructure(root, map, pairs) : nullptr);
    // Fields last, once every object of the copy exists to be pointed at.
    for (auto& [source, target] : pairs) {
        const TypeInfo* type = source->typeInfo_;
        type->CopyFields(type->FromComponent(source), type->FromComponent(target), map);
    }
    return copies;
}

void ObjectCopier::Place(GameObject* root, Transform* parent, Scene* scene) {
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
        scene = parent->gameObject()->scene();
    } else if (scene) {
        scene->roots_.push_back(root);
    }
    if (scene) root->SetSceneRecursive(scene);
}

}  // namespace engine
