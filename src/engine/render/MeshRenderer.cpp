/*
 * Keeps two lists in step by slot: the materials in use and the private copies made from them.
 * Asking for a material by way of OwnSlot swaps a copy into the slot, and ownership is judged by
 * comparing the two pointers, so writing another material to a slot is enough to end it. Enabling
 * and disabling only join and leave the live list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Reflect.h"
#include "engine/detail/LiveList.h"

ENGINE_REGISTER_TYPE(engine::MeshRenderer, "engine::MeshRenderer") {
    type.Field("materials", &engine::MeshRenderer::sharedMaterials);
}

namespace engine {

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(value));
    else
        sharedMaterials.front() = std::move(value);
}

bool MeshRenderer::OwnsMaterial(size_t slot) const {
    // A copy counts only while it is still in its slot: code may have put a
    // shared material back there since.
    return slot < ownCopies_.size() && slot < sharedMaterials.size() && ownCopies_[slot] &&
           ownCopies_[slot] == sharedMaterials[slot];
}

std::shared_ptr<Material> MeshRenderer::OwnSlot(size_t slot) {
    if (slot >= sharedMaterials.size()) return nullptr;
    // Returning the existing copy keeps colour changes made to it earlier.
    if (OwnsMaterial(slot)) return ownCopies_[slot];
    if (ownCopies_.size() < sharedMaterials.size()) ownCopies_.resize(sharedMaterials.size());
    // This is a reference into the slot, so it must be read before the slot is overwritten below.
    const std::shared_ptr<Material>& shared = sharedMaterials[slot];
    // An empty slot gets a default material, so callers get a usable one for any existing slot.
    ownCopies_[slot] = shared ? Material::CopyOf(*shared) : std::make_shared<Material>();
    sharedMaterials[slot] = ownCopies_[slot];
    return ownCopies_[slot];
}

std::shared_ptr<Material> MeshRenderer::material() {
    return OwnSlot(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnSlot(i);
    return sharedMaterials;
}

// Old copies stay in ownCopies_ but no longer match their slots, so the next material() call
// copies `value` afresh.
void MeshRenderer::ReplaceAllMaterials(const std::shared_ptr<Material>& value) {
    for (auto& slot : sharedMaterials) slot = value;
}

void MeshRenderer::OnEnable() {
    Live<MeshRenderer>::Enter(this);
}

void MeshRenderer::OnDisable() {
    Live<MeshRenderer>::Leave(this);
}

}  // namespace engine
