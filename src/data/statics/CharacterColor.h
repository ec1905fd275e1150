// A colour the character can be painted in: its name and the material that
// paints the body, loaded on first use and kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "data/statics/Data.h"
#include "engine/Resources.h"

namespace Quillnest::Statics {

struct CharacterColor : Data {
    std::string name;
    std::string resource_path;

    // The material at resource_path as the renderer's material type. A load
    // that fails logs the row's id and is tried again on the next call.
    template <class MaterialAsset>
    std::shared_ptr<MaterialAsset> ColorMaterial() const {
        if (!cachedMaterial_ || cachedType_ != typeid(MaterialAsset)) {
            std::shared_ptr<MaterialAsset> loaded = engine::Resources::Load<MaterialAsset>(resource_path);
            if (!loaded) {
                ReportMaterialMissing();
                return nullptr;
            }
            cachedMaterial_ = loaded;
            cachedType_ = typeid(MaterialAsset);
        }
        return std::static_pointer_cast<MaterialAsset>(cachedMaterial_);
    }

  private:
    void ReportMaterialMissing() const;

    mutable std::shared_ptr<void> cachedMaterial_;
    mutable std::type_index cachedType_ = typeid(void);
};

}  // namespace Quillnest::Statics
