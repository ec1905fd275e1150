// Everything one camera needs drawn this frame, gathered from the scene as
// plain data: the meshes of active renderers and the frame's queued draws,
// the world sprites, the sun, the ambient light, the sky and the fog. The GL renderer draws a
// RenderFrame and nothing else, so what would be drawn can be checked headless.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/render/CameraFogEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleLook.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;

struct RenderItem {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 matrix{1.f};
    std::shared_ptr<const Material> material;  // null draws white
    int layer = 0;
};

// A sprite renderer's textured quad: `quad` in the object's local units on its
// X-Y plane, placed by `matrix`; `pixels` is the part of `texture` (a resource
// path; empty draws a flat quad) it shows, origin bottom-left. A flip swaps
// the picture's edges, not the quad's.
struct SpriteItem {
    std::string texture;
    Rect pixels;
    Rect quad;
    glm::mat4 matrix{1.f};
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int layer = 0;

    // Corner i (0 lower-left, 1 lower-right, 2 upper-right, 3 upper-left) in the world.
    glm::vec3 Corner(int i) const;
};

// One live particle, in the world: where it is, how large, its colour, its
// motion (stretched quads are drawn along it) and its turn in degrees.
struct ParticleInstance {
    glm::vec3 position{0.f};
    float size = 1.f;
    Color color = Color::White();
    glm::vec3 velocity{0.f};
    float rotation = 0.f;
};

// The particles of one system, drawn together: quads of `quadShape` (or
// `mesh` in Mesh mode, turned by `orientation`) blended by `blend`.
struct ParticleBatch {
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleQuadShape quadShape = ParticleQuadShape::Glow;
    ParticleBlend blend = ParticleBlend::Additive;
    float stretch = 0.f;
    std::shared_ptr<const Mesh> mesh;
    glm::mat3 orientation{1.f};
    int layer = 0;
    std::vector<ParticleInstance> instances;
};

struct RenderFrame {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 cameraPosition{0.f};
    Color background;
    std::shared_ptr<const Material> sky;  // null clears to the background colour

    glm::vec3 lightDirection{0.3f, -1.f, 0.4f};  // direction light travels, unit length
    Color lightColor = Color::White();           // colour times intensity
    Color ambient;

    // The camera's gradient fog, else the scene's plain linear fog, else none.
    std::optional<FogShaderState> gradientFog;
    bool linearFog = false;
    Color linearFogColor;
    float linearFogStart = 0.f, linearFogEnd = 1.f;

    std::vector<RenderItem> items;
    std::vector<SpriteItem> sprites;  // in the order their renderers were enabled
    // One batch per particle system with live particles.
    std::vector<ParticleBatch> particles;

    // `aspect` is the target's width over height (the window or a render texture).
    static RenderFrame Collect(const Camera& camera, float aspect);
};

// The camera's projection for a target of the given aspect (OpenGL depth range).
glm::mat4 ProjectionFor(const Camera& camera, float aspect);

}  // namespace engine
