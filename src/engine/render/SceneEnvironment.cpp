/*
 * Registers the environment's fields by name and, on Awake, writes them over the current engine's
 * render settings.
 */
#include "engine/render/SceneEnvironment.h"

#include "engine/Reflect.h"
#include "engine/render/RenderSettings.h"

ENGINE_REGISTER_TYPE(engine::SceneEnvironment, "engine::SceneEnvironment") {
    type.Field("skybox", &engine::SceneEnvironment::skybox)
        .Field("ambientLight", &engine::SceneEnvironment::ambientLight)
        .Field("fog", &engine::SceneEnvironment::fog)
        .Field("fogColor", &engine::SceneEnvironment::fogColor)
        .Field("fogStartDistance", &engine::SceneEnvironment::fogStartDistance)
        .Field("fogEndDistance", &engine::SceneEnvironment::fogEndDistance);
}

namespace engine {

void SceneEnvironment::Apply() const {
    RenderSettings& s = RenderSettings::Get();
    // The cast assigns only the shared look, including the asset's own skybox pointer, so the copy
    // on the next line must come after it.
    static_cast<EnvironmentLook&>(s) = *this;
    s.skybox = skybox ? Material::CopyOf(*skybox) : nullptr;
}

}  // namespace engine
