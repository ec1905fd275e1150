/*
 * Answers each query from a cached world-space spline, after transforming the control points again
 * to see whether the cache still fits.
 */
#include "kit/spline/SplinePath.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"

ENGINE_REGISTER_TYPE(Quillnest::Util::SplinePath, "Quillnest::Util::SplinePath") {
    type.Field("controlPoints", &Quillnest::Util::SplinePath::controlPoints);
}

namespace Quillnest::Util {

const CatmullRomSpline& SplinePath::WorldSpline() const {
    std::vector<glm::vec3> world;
    world.reserve(controlPoints.size());
    const engine::Transform* t = transform();
    for (const glm::vec3& p : controlPoints) world.push_back(t ? t->TransformPoint(p) : p);
    // Comparing transformed points catches an edited list and a moved object alike; built_ forces
    // the first build, when an empty list would already equal builtFrom_.
    if (!built_ || world != builtFrom_) {
        world_ = CatmullRomSpline(world);
        builtFrom_ = std::move(world);
        built_ = true;
    }
    return world_;
}

float SplinePath::Length() const {
    return WorldSpline().Length();
}

SplineSample SplinePath::Evaluate(float percent) const {
    return WorldSpline().Evaluate(percent);
}

}  // namespace Quillnest::Util
