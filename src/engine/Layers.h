// Named object layers ("Ally", "Enemy", ...). Contacts between layers are
// allowed or refused by the layer matrix of the contact system.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static void ResetToDefaults();
};

}  // namespace engine
