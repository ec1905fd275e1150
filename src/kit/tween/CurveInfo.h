// A named easing curve over 0–1, listed on a tweener and picked by key.
#pragma once

#include <string>

#include "engine/animation/AnimationCurve.h"

namespace Quillnest::Util::SimpleTF {

struct CurveInfo {
    std::string Key;
    engine::AnimationCurve Curve;
};

}  // namespace Quillnest::Util::SimpleTF
