// The transform tweener: moves, turns and scales objects between named poses
// (SimpleTransformInfo markers) over time along named easing curves, snaps them
// to a pose at once, or shakes them around where they stand. Its operations are
// meant to be wired to events; every routine runs on the tweener itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "kit/tween/CurveInfo.h"
#include "kit/tween/SimpleTransformInfo.h"

namespace Quillnest::Util::SimpleTF {

class SimpleTransformer2 : public engine::Component {
  public:
    // Channels to change. Position and rotation are world values; scale is the
    // local scale.
    enum EOption : int32_t {
        Position = 1,
        Rotation = 2,
        Scale = 4,
    };

    using DoneCallback = std::function<void()>;

    // Editor-set content.
    std::vector<engine::Ref<SimpleTransformInfo>> _infos;
    std::vector<CurveInfo> _curves;

    void Start() override { InitSet(); }

    // Builds the key lookups once. Keys are compared as text, so two different
    // keys never share an entry; for a repeated key the later entry wins.
    void InitSet();

    // The pose's transform, or null for an empty or unknown key.
    engine::Transform* GetTransform(const std::string& key);
    // The pose's world position, world Euler angles and local scale; (0, 0, 0)
    // for an empty or unknown key.
    glm::vec3 GetPosition(const std::string& key);
    glm::vec3 GetRotation(const std::string& key);
    glm::vec3 GetScale(const std::string& key);

    // Copies the chosen channels of the pose to the target at once.
    void ChangeImmediate(engine::Transform* target, int32_t option, const std::string& endKey);

    // Animates the chosen channels from the target's own (first form) or from a
    // pose's (second form) current values to the end pose, read again every
    // frame, and lands exactly on the end pose. Bad arguments are logged, call
    // doneCallback at once and give an empty handle. Otherwise doneCallback is
    // called once when the change ends for any reason: it lands, a pose or the
    // target goes away, the routine is stopped, or the tweener is deactivated or
    // destroyed mid-change.
    engine::RoutineHandle Change(engine::Transform* target, int32_t option, float duration,
                                 const std::string& endKey, const std::string& curveKey,
                                 DoneCallback doneCallback = {});
    engine::RoutineHandle Change(engine::Transform* target, int32_t option, float duration,
                                 const std::string& beginKey, const std::string& endKey,
                                 const std::string& curveKey, DoneCallback doneCallback = {});

    // Shakes the target horizontally around its current position in
    // shakingCount + 1 moves: shakingCount moves to random points at the current
    // range, then one back, ending exactly where it started.
    engine::RoutineHandle Shake(engine::Transform* target, float duration, int32_t shakingCount,
                                float maxRange, float rangeRatio, bool toSmall);

    // range × ratio^count: the first range of a shake that grows smaller toward
    // the end when it is read backwards (range itself for count ≤ 0).
    static float CalcShakeToLargeRange(float range, float ratio, int32_t count);

    // No shake move goes farther than this from the origin: a growing range
    // (ratio^count) overflows quickly, and a target thrown to infinity ends at NaN.
    static constexpr float MAX_SHAKE_RANGE = 10000.f;
    // The range of outward move `step` (0 … shakingCount − 1): maxRange shrinking
    // by the ratio with toSmall, else the grown range shrinking back by it. Each
    // is bounded by ±MAX_SHAKE_RANGE. Worked out per move, so a huge count costs
    // no memory.
    static float ShakeRange(float maxRange, float rangeRatio, int32_t shakingCount, bool toSmall,
                            int32_t step);

  private:
    struct Endpoints {
        engine::Ref<engine::Transform> target, begin, end;
    };

    engine::RoutineHandle StartChange(const Endpoints& ends, int32_t option, float duration,
                                      const engine::AnimationCurve& curve, DoneCallback doneCallback);
    engine::Routine Co_Change(Endpoints ends, int32_t option, float duration, engine::AnimationCurve curve,
                              DoneCallback doneCallback);
    engine::Routine Co_Shake(engine::Ref<engine::Transform> target, float duration, int32_t shakingCount,
                             float maxRange, float rangeRatio, bool toSmall);
    const engine::AnimationCurve* FindCurve(const std::string& key);

    bool _initedSet = false;
    std::unordered_map<std::string, engine::Ref<SimpleTransformInfo>> _infoSet;
    std::unordered_map<std::string, engine::AnimationCurve> _curveSet;
};

}  // namespace Quillnest::Util::SimpleTF
