/*
 * Translates between layer numbers 0 to 31 and their names through one table shared by the whole
 * program, where an empty entry marks an unnamed layer.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount> DefaultNames() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "Ally";
    names[9] = "Enemy";
    names[10] = "Ground";
    names[11] = "Item";
    names[12] = "Effect";
    return names;
}
// Filled on first use, so the default names are there even for a caller that runs during static
// initialisation.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = DefaultNames();
    return names;
}
}  // namespace

// Unnamed layers are skipped, so an empty name gives -1. SetName does not refuse duplicates; the
// lowest layer with the name wins.
int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Names()[layer] : std::string();
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("[Layers.SetName] layer out of range: " + std::to_string(layer));
        return;
    }
    Names()[layer] = std::move(name);
}

void Layers::ResetToDefaults() {
    Names() = DefaultNames();
}

}  // namespace engine
