// A colour ramp over [0, 1]: colour keys and alpha keys blended linearly, each
// held flat before its first key and after its last. Fog, sky and UI fades
// read colours from it.
#pragma once

#include <vector>

#include "engine/Color.h"

namespace engine {

template <class T>
class TypeBuilder;

struct GradientColorKey {
    Color color;  // its alpha is ignored; alpha comes from the alpha keys
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

// In templates and assets: {"colorKeys": [{"color": "#FF0000", "time": 0}, ...],
// "alphaKeys": [{"alpha": 1, "time": 0}, ...]}.
class Gradient {
  public:
    Gradient() = default;

    // A gradient without colour keys is white; one without alpha keys is opaque.
    Color Evaluate(float time) const;
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    static void Describe(TypeBuilder<Gradient>& type);

  private:
    // Kept in the order given; Evaluate finds the bracketing keys itself, so
    // keys loaded from a file in any order still blend correctly.
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
