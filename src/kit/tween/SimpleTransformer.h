// The first transform tweener: moves, turns and scales one editor-set target
// to named poses (SimpleTransformInfo markers), at once or over time along a
// named easing curve. Each channel (position, rotation, scale) runs at most one
// tween: a new change of a channel replaces the one it is running. Its
// operations are meant to be wired to events; the tweens run on the tweener.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "kit/tween/CurveInfo.h"
#include "kit/tween/SimpleTransformInfo.h"

namespace Quillnest::Util::SimpleTF {

class SimpleTransformer : public engine::Component {
  public:
    // Editor-set content.
    engine::Ref<engine::Transform> _target;
    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;

    // Copy one channel of the pose with that key to the target at once.
    void ChangePositionImmediate(const std::string& infoKey);
    void ChangeLocalPositionImmediate(const std::string& infoKey);
    void ChangeRotationImmediate(const std::string& infoKey);
    void ChangeLocalRotationImmediate(const std::string& infoKey);
    void ChangeLocalScaleImmediate(const std::string& infoKey);

    // After `delay` seconds, tween one channel from wherever the target is then
    // to the pose along the curve over `duration` seconds; the last frame reads
    // the curve's end, so a curve ending at 1 lands exactly on the pose. The
    // world and local forms of a channel share it: starting either stops the
    // other.
    void ChangePosition(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalPosition(const std::string& infoKey, const std::string& curveKey, float delay,
                             float duration);
    void ChangeRotation(const std::string& infoKey, const std::string& curveKey, float delay, float duration);
    void ChangeLocalRotation(const std::string& infoKey, const std::string& curveKey, float delay,
                             float duration);
    void ChangeLocalScale(const std::string& infoKey, const std::string& curveKey, float delay,
                          float duration);

    // The first pose marker or curve whose key is exactly the given one; an
    // empty key finds nothing, as unnamed markers are not meant to be targets.
    SimpleTransformInfo* FindInfo(const std::string& key) const;
    const engine::AnimationCurve* FindCurve(const std::string& key) const;

    // Whether a tween of that channel is running (waiting out its delay counts).
    bool IsPositionChanging() const { return _coChannels[Position].IsRunning(); }
    bool IsRotationChanging() const { return _coChannels[Rotation].IsRunning(); }
    bool IsScaleChanging() const { return _coChannels[Scale].IsRunning(); }

  private:
    enum Channel { Position, Rotation, Scale, kChannelCount };
    // What one operation changes: a channel, in world or local space.
    struct Track {
        Channel channel;
        bool world;
    };
    // A value of any channel; rotations use `turn`, the others `vector`.
    struct Sample {
        glm::vec3 vector{0.f};
        glm::quat turn{1.f, 0.f, 0.f, 0.f};
    };

    static Sample Read(const engine::Transform& transform, Track track);
    static void Write(engine::Transform& transform, Track track, const Sample& value);
    static Sample Blend(const Sample& begin, const Sample& end, Track track, float t);

    void ChangeImmediate(const char* operation, Track track, const std::string& infoKey);
    void Change(const char* operation, Track track, const std::string& infoKey, const std::string& curveKey,
                float delay, float duration);
    engine::Routine Co_Change(std::string operation, engine::Ref<engine::Transform> target,
                              engine::Ref<engine::Transform> pose, Track track, engine::AnimationCurve curve,
                              float delay, float duration);

    std::array<engine::RoutineHandle, kChannelCount> _coChannels;
};

}  // namespace Quillnest::Util::SimpleTF
