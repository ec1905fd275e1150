// Draws its object's MeshFilter mesh with one material per slot. Materials
// are shared assets: sharedMaterial()/sharedMaterials are the assets
// themselves, while material()/materials() give this renderer its own copies
// on first use, so a colour change on one enemy does not repaint the others.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    // The slots, in order ({"asset": "Materials/Body"} in templates).
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // Slot 0, or null without slots.
    std::shared_ptr<Material> sharedMaterial() const;
    // Sets slot 0 (making it when there are no slots); drops this renderer's
    // own copy of it.
    void SetSharedMaterial(std::shared_ptr<Material> value);

    // Slot 0 as this renderer's own copy, made from the shared material the
    // first time; later calls return the same copy. Null without slots.
    std::shared_ptr<Material> material();
    // Every slot as this renderer's own copy.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Every existing slot takes `value` (a dead unit turning grey); a renderer
    // without slots stays without.
    void ReplaceAllMaterials(const std::shared_ptr<Material>& value);

    // True when slot i is this renderer's own copy.
    bool OwnsMaterial(size_t slot) const;

    // Joins and leaves the engine's live list that each frame is collected from.
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Material> OwnSlot(size_t slot);

    // The copies this renderer made, by slot (null where the slot is shared).
    std::vector<std::shared_ptr<Material>> ownCopies_;
};

}  // namespace engine
