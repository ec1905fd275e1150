/*
 * Copies a set of 3D sound settings onto a source, holding doppler, spread and the roll-off mode
 * within their ranges.
 */
#include "app/audio/PlayOption3D.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"

namespace Quillnest::Core::Audio {

const PlayOption3D PlayOption3D::Empty{};

// ApplyOption writes the fields as they stand, so a caller has to swap Empty for this option
// first; applied directly, Empty would set both distances to 0.
PlayOption3D PlayOption3D::GenerateDefaultOption() {
    PlayOption3D option;
    option.DopplerLevel = 1.f;
    option.RolloffMode = static_cast<int>(engine::AudioRolloffMode::Logarithmic);
    option.MinDistance = 1.f;
    option.MaxDistance = 500.f;
    return option;
}

bool PlayOption3D::ApplyOption(engine::AudioSource* source) const {
    if (!source) return false;
    source->transform()->SetPosition(WorldPosition);
    source->spatialBlend = SpatialBlend;
    source->dopplerLevel = std::clamp(DopplerLevel, 0.f, 5.f);
    source->spread = static_cast<float>(std::clamp(Spread, 0, 360));
    // Checked before the cast, so a mode of 7 or -1 ends in the warning and never becomes an enum
    // value.
    if (RolloffMode >= 0 && RolloffMode <= static_cast<int>(engine::AudioRolloffMode::Custom)) {
        source->rolloffMode = static_cast<engine::AudioRolloffMode>(RolloffMode);
    } else {
        engine::Log::Warning("[PlayOption3D - ApplyOption] RolloffMode(" + std::to_string(RolloffMode) +
                             ") is unknown ! Logarithmic is used.");
        source->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    }
    source->minDistance = MinDistance;
    source->maxDistance = MaxDistance;
    return true;
}

}  // namespace Quillnest::Core::Audio
