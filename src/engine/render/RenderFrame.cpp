/*
 * Gathers what one camera draws into plain data. Collect first takes the camera's matrices and the
 * scene settings, then goes through the live lists of lights, mesh renderers, skinned renderers,
 * sprites and particle systems, and last adds the queued draws. Plain meshes, skinned poses and
 * queued draws all end up in the same item list, in that order. Skinned poses are baked during the
 * walk, so bones must already be in place for the frame when Collect runs.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/detail/LiveList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Corners run counter-clockwise from the lower left: 1 and 2 take the right edge, 2 and 3 the top,
// so corner 3 is (xMin, yMax) before the matrix places it.
glm::vec3 SpriteItem::Corner(int i) const {
    const float x = (i == 1 || i == 2) ? quad.xMax() : quad.xMin();
    const float y = (i >= 2) ? quad.yMax() : quad.yMin();
    return glm::vec3(matrix * glm::vec4(x, y, 0.f, 1.f));
}

glm::mat4 ProjectionFor(const Camera& camera, float aspect) {
    // The near plane must stay above zero for the perspective divide, and the far plane beyond it
    // so the depth range isn't empty: near 0 and far 0 become 0.0001 and 0.0011.
    const float nearZ = std::max(1e-4f, camera.nearClipPlane);
    const float farZ = std::max(nearZ + 1e-3f, camera.farClipPlane);
    const float a = aspect > 0.f ? aspect : 1.f;
    if (camera.orthographic) {
        // orthographicSize is half the view's height: 5 at aspect 2 shows 10 units up and 20
        // across.
        const float h = camera.orthographicSize, w = camera.orthographicSize * a;
        return glm::ortho(-w, w, -h, h, nearZ, farZ);
    }
    // The field of view is vertical and kept inside 0 to 180 degrees, since the projection breaks
    // down at either end.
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
    // An enabled fog effect on the camera replaces the scene's fog, so at most one of the two is
    // set in a frame.
    if (const auto* fog = camera.GetComponent<CameraFogEffect>(); fog && fog->isActiveAndEnabled()) {
        f.gradientFog = fog->shaderState();
    } else if (settings.fog) {
        f.linearFog = true;
        f.linearFogColor = settings.fogColor;
        f.linearFogStart = settings.fogStartDistance;
        f.linearFogEnd = settings.fogEndDistance;
    }

    // The live lists hold exactly the enabled components of active objects,
    // so no walk of the scene tree is needed.
    const Light* sun = nullptr;
    if (const auto* lights = Live<Light>::Find()) {
        lights->ForEach([&sun](const Light& light) {
            // The brightest light becomes the sun; the strict comparison lets the first of equally
            // bright lights keep the place.
            if (!sun || light.intensity > sun->intensity) sun = &light;
        });
    }
    if (const auto* renderers = Live<MeshRenderer>::Find()) {
        renderers->ForEach([&f](const MeshRenderer& renderer) {
            const auto* filter = renderer.GetComponent<MeshFilter>();
            auto mesh = filter ? filter->sharedMesh() : nullptr;
            if (!mesh) return;
            f.items.push_back({std::move(mesh), renderer.transform()->localToWorldMatrix(),
                               renderer.sharedMaterial(), renderer.gameObject()->layer()});
        });
    }
    if (const auto* skinnedList = Live<SkinnedMeshRenderer>::Find()) {
        skinnedList->ForEach([&f](SkinnedMeshRenderer& skinned) {
            // The item shares the renderer's one kept mesh, so collecting again rebakes the mesh
            // that an earlier frame still points to.
            auto pose = skinned.CurrentPose();
            if (!pose) return;
            f.items.push_back({std::move(pose), skinned.transform()->localToWorldMatrix(),
                               skinned.materials.empty() ? nullptr : skinned.materials.front(),
                               skinned.gameObject()->layer()});
        });
    }
    if (const auto* sprites = Live<SpriteRenderer>::Find()) {
        sprites->ForEach([&f](const SpriteRenderer& renderer) {
            const Rect quad = renderer.localBounds();
            // A missing sprite gives an empty quad, so this test also guards the sprite
            // dereferences below.
            if (quad.width <= 0.f || quad.height <= 0.f) return;
            f.sprites.push_back({renderer.sprite->texture, renderer.sprite->rect, quad,
                                 renderer.transform()->localToWorldMatrix(), renderer.color, renderer.flipX,
                                 renderer.flipY, renderer.gameObject()->layer()});
        });
    }
    if (const auto* systems = Live<ParticleSystem>::Find()) {
        systems->ForEach([&f](const ParticleSystem& system) {
            ParticleBatch batch;
            if (system.FillBatch(batch)) f.particles.push_back(std::move(batch));
        });
    }
    if (sun) {
        f.lightDirection = sun->direction();
        f.lightColor = sun->color * sun->intensity;
        // Intensity is meant for the colour only, so alpha is put back to 1 after the
        // multiplication.
        f.lightColor.a = 1.f;
    } else {
        // Black switches the directional light off; lightDirection keeps its default, so it is
        // still a usable vector.
        f.lightColor = Color::Black();
    }
    for (const DrawCommand& c : Graphics::QueuedDraws())
        f.items.push_back({c.mesh, c.matrix, c.material, c.layer});
    return f;
}

}  // namespace engine
