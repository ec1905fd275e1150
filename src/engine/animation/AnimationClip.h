// A keyframed animation asset ("Clips/Player/Run"): curves for the local
// position, rotation or scale of named parts below the animated object. Our
// characters are built from primitive parts, so clips are how they run, swing,
// jump, celebrate and fall.
//
//   {"length": 0.5, "loop": true,
//    "tracks": [{"path": "Body/ArmL", "property": "rotation",
//                "x": {"keys": [[0, -40], [0.25, 40], [0.5, -40]]}}]}
//
// "path" is relative to the animated object ("" is the object itself);
// "property" is "position", "rotation" (Euler degrees, curves x, y, z),
// "quaternion" (curves x, y, z, w) or "scale". A curve left out (or without
// keys) leaves that axis at the part's rest pose.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

enum class ClipProperty { Position, Rotation, Quaternion, Scale };

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    AnimationCurve x, y, z, w;
};

class AnimationClip {
  public:
    std::string name;  // the resource path it was loaded from
    // Seconds; a clip that gives none (or 0) lasts until its last key.
    float length = 0.f;
    bool loop = false;
    std::vector<ClipTrack> tracks;

    // The clip's duration after loading: its length, else its last key time.
    float Duration() const;
    float LastKeyTime() const;

    // Builds a clip from its JSON text; problems are logged against `name`.
    // Broken text gives an empty clip (no tracks) after one log line.
    static std::shared_ptr<AnimationClip> FromText(std::string_view text, std::string_view name);
};

}  // namespace engine
