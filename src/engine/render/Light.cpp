/*
 * Exposes colour and intensity to reflection, derives the direction from the object's rotation,
 * and joins or leaves the live list as the light is enabled or disabled.
 */
#include "engine/render/Light.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"

ENGINE_REGISTER_TYPE(engine::Light, "engine::Light") {
    type.Field("color", &engine::Light::color).Field("intensity", &engine::Light::intensity);
}

namespace engine {

glm::vec3 Light::direction() const {
    const glm::vec3 forward = transform()->rotation() * glm::vec3(0.f, 0.f, 1.f);
    const float len = glm::length(forward);
    // Too short to divide by: shine straight down.
    return len > 1e-6f ? forward / len : glm::vec3(0.f, -1.f, 0.f);
}

void Light::OnEnable() {
    Live<Light>::Enter(this);
}

void Light::OnDisable() {
    Live<Light>::Leave(this);
}

}  // namespace engine
