#include "engine/render/RenderFrame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

glm::mat4 ProjectionFor(const Camera& camera, float aspect) {
    const float nearZ = std::max(1e-4f, camera.nearClipPlane);
    const float farZ = std::max(nearZ + 1e-3f, camera.farClipPlane);
    const float a = aspect > 0.f ? aspect : 1.f;
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = camera.orthographicSize * a;
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.f)), a, nearZ, farZ);
}

RenderFrame RenderFrame::Collect(const Camera& camera, float aspect) {
    RenderFrame f;
    f.view = camera.worldToCameraMatrix();
    f.projection = ProjectionFor(camera, aspect);
    f.cameraPosition = camera.transform()->position();
    f.background = camera.backgroundColor;

    const RenderSettings& settings = RenderSettings::Get();
    f.sky = settings.skybox;
    f.ambient = settings.ambientLight;
    if (const auto* fog = camera.GetComponent<CameraFogEffect>(); fog && fog->isActiveAndEnabled()) {
        f.gradientFog = fog->shaderState();
    } else if (settings.fog) {
        f.linearFog = true;
        f.linearFogColor = settings.fogColor;
        f.linearFogStart = settings.fogStartDistance;
        f.linearFogEnd = settings.fogEndDistance;
    }

    const Light* sun = nullptr;
    for (GameObject* root : AllRootObjects()) {
        for (const Light* light : root->GetComponentsInChildren<Light>()) {
            if (light->enabled() && (!sun || light->intensity > sun->intensity)) sun = light;
        }
        for (const MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>()) {
            if (!renderer->enabled()) continue;
            const auto* filter = renderer->GetComponent<MeshFilter>();
            auto mesh = filter ? filter->sharedMesh() : nullptr;
            if (!mesh) continue;
            f.items.push_back({std::move(mesh), renderer->transform()->localToWorldMatrix(),
                               renderer->sharedMaterial(), renderer->gameObject()->layer()});
        }
        for (SkinnedMeshRenderer* skinned : root->GetComponentsInChildren<SkinnedMeshRenderer>()) {
            if (!skinned->enabled()) continue;
            auto pose = skinned->CurrentPose();
            if (!pose) continue;
            f.items.push_back({std::move(pose), skinned->transform()->localToWorldMatrix(),
                               skinned->materials.empty() ? nullptr : skinned->materials.front(),
                               skinned->gameObject()->layer()});
        }
    }
    if (sun) {
        f.lightDirection = sun->direction();
        f.lightColor = sun->color * sun->intensity;
        f.lightColor.a = 1.f;
    } else {
        f.lightColor = Color::Black();
    }
    for (const DrawCommand& c : Graphics::QueuedDraws())
        f.items.push_back({c.mesh, c.matrix, c.material, c.layer});
    return f;
}

}  // namespace engine
