// The parts an animated object's clips move: each track's path resolved once
// to a transform below the object, with the pose the part had before any clip
// touched it (the rest pose), and the writing of sampled poses onto them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ref.h"

namespace engine {

class AnimationClip;
class Transform;

class ClipBindings {
  public:
    // Poses `clip` at `seconds` onto the parts below `root`, blended over the
    // current pose by `weight` (1 replaces it). A track whose part is missing
    // is reported once (against `owner`) and skipped.
    void Apply(const std::shared_ptr<AnimationClip>& clip, Transform& root, float seconds, float weight,
               const std::string& owner);

    // Puts every part touched so far back in its rest pose.
    void RestoreRestPose();
    // Forgets every binding (the next Apply resolves paths and rest poses anew).
    void Clear();

  private:
    struct Part {
        Ref<Transform> transform;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 euler{0.f};
        glm::vec3 scale{1.f};
    };
    struct ClipEntry {
        std::weak_ptr<AnimationClip> clip;
        const AnimationClip* address = nullptr;
        std::vector<int> parts;  // per track: index into parts_, -1 when missing
    };

    const ClipEntry& Bind(const std::shared_ptr<AnimationClip>& clip, Transform& root,
                          const std::string& owner);
    int PartFor(Transform* transform);

    Ref<Transform> root_;
    std::vector<Part> parts_;
    std::vector<ClipEntry> clips_;
};

}  // namespace engine
