// Where and how a sound effect sits in the 3D scene: position, how positioned
// it sounds, doppler, spread and its distance roll-off. `Empty` (all zero)
// asks for the default option, a plain 2D sound at the origin.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class AudioSource;
}

namespace Quillnest::Core::Audio {

struct PlayOption3D {
    glm::vec3 WorldPosition{0.f};
    float SpatialBlend = 0.f;
    float DopplerLevel = 0.f;
    int Spread = 0;       // degrees
    int RolloffMode = 0;  // the engine's roll-off mode number: 0 logarithmic, 1 linear, 2 custom
    float MinDistance = 0.f;
    float MaxDistance = 0.f;

    static const PlayOption3D Empty;
    // 2D at the origin, doppler 1, logarithmic roll-off from 1 to 500.
    static PlayOption3D GenerateDefaultOption();

    // Moves the source's object to WorldPosition and sets the rest (doppler
    // clamped to 0..5, spread to 0..360); false for a missing source.
    bool ApplyOption(engine::AudioSource* source) const;

    friend bool operator==(const PlayOption3D&, const PlayOption3D&) = default;
};

}  // namespace Quillnest::Core::Audio
