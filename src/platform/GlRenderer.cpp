/*
 * Draws a camera's view of the scene to the window, to an offscreen buffer or into a render
 * texture. Render collects a RenderFrame and hands it to Draw, which runs its passes in a fixed
 * order: opaque meshes, sky, see-through meshes, sprites, particles. DrawItems asks ChooseMesh for
 * a level of detail per item and turns runs of the same mesh into instanced draws through
 * GlMeshCache. screenFbo_ is what counts as the screen: 0 for the window, the offscreen buffer
 * between BeginOffscreen and EndOffscreen. Init has to succeed first, and the GL context must be
 * current.
 */
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "platform/GlShaderSources.h"

namespace platform {

namespace {

void SetColor(GlProgram& p, const char* name, engine::Color c) {
    glUniform4f(p.Uniform(name), c.r, c.g, c.b, c.a);
}

// An item without a material counts as opaque. Both passes use this one test, so an item with a
// mesh falls into exactly one of them.
bool IsTransparent(const engine::RenderItem& item) {
    return item.material && item.material->color().a < 0.999f;
}

}  // namespace

// Needs the context still current. Several of these objects are made on first use, so their names
// may still be 0 here.
GlRenderer::~GlRenderer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (offscreen_.fbo) glDeleteFramebuffers(1, &offscreen_.fbo);
    if (offscreen_.color) glDeleteRenderbuffers(1, &offscreen_.color);
    if (offscreen_.depth) glDeleteRenderbuffers(1, &offscreen_.depth);
}

bool GlRenderer::Init(bool es) {
    if (!surface_.Build(shaders::kSurfaceVertex, shaders::kSurfaceFragment, es, "surface")) return false;
    if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, es, "sky")) return false;
    // Built when the first world sprite is drawn.
    sprite_.Defer(shaders::kSpriteVertex, shaders::kSpriteFragment, es, "sprite");
    if (!particles_.Init(es)) return false;
    // Holds no attributes: core GL will not draw without a vertex array bound, and the sky has no
    // vertex data to put in one.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

// Render divides by the height for the aspect ratio, so a size of 0 is raised to 1.
void GlRenderer::SetWindowSize(int width, int height) {
    windowWidth_ = std::max(1, width);
    windowHeight_ = std::max(1, height);
}

// One framebuffer serves the render textures in turn, with new storage only when the size differs
// from the last one. Sharing works because Render reads the pixels back before the next use. On
// success the framebuffer is left bound.
bool GlRenderer::EnsureTarget(int width, int height) {
    if (fbo_ && fboWidth_ == width && fboHeight_ == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return true;
    }
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("[GlRenderer] the offscreen framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    fboWidth_ = width;
    fboHeight_ = height;
    return true;
}

// Without a target the frame goes to screenFbo_. With one, it is drawn into the shared framebuffer
// and read back into memory for the texture, which makes the program wait for the GPU.
bool GlRenderer::Render(const engine::Camera& camera, engine::RenderTexture* target) {
    if (!surface_.valid()) return false;
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        const float aspect = static_cast<float>(windowWidth_) / static_cast<float>(windowHeight_);
        Draw(engine::RenderFrame::Collect(camera, aspect), windowWidth_, windowHeight_);
        return true;
    }
    const int w = target->width(), h = target->height();
    if (w <= 0 || h <= 0 || !EnsureTarget(w, h)) return false;
    Draw(engine::RenderFrame::Collect(camera, static_cast<float>(w) / static_cast<float>(h)), w, h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Later draws belong on the screen again, which may be the offscreen buffer rather than 0.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    return target->StorePixels(std::move(pixels));
}

// Until EndOffscreen, Clear and any Render without a target draw into this buffer, at the size
// given here.
bool GlRenderer::BeginOffscreen(int width, int height) {
    // A separate framebuffer from the one render textures use, so a camera
    // rendering into a texture mid-frame cannot overwrite the screenshot.
    if (offscreen_.fbo && offscreen_.width == width && offscreen_.height == height) {
        // Benchmarks and tests draw every frame offscreen: no new storage each time.
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
        screenFbo_ = offscreen_.fbo;
        SetWindowSize(width, height);
        return true;
    }
    if (!offscreen_.fbo) {
        glGenFramebuffers(1, &offscreen_.fbo);
        glGenRenderbuffers(1, &offscreen_.color);
        glGenRenderbuffers(1, &offscreen_.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, offscreen_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, offscreen_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, offscreen_.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("[GlRenderer] the screenshot framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    offscreen_.width = width;
    offscreen_.height = height;
    screenFbo_ = offscreen_.fbo;
    SetWindowSize(width, height);
    return true;
}

// Empty unless a BeginOffscreen is still open. Otherwise four bytes a pixel, so 1280 by 720 gives
// 3,686,400 bytes, and screenFbo_ goes back to the window.
std::vector<uint8_t> GlRenderer::EndOffscreen() {
    std::vector<uint8_t> pixels;
    if (screenFbo_ == 0) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
    pixels.resize(static_cast<size_t>(offscreen_.width) * static_cast<size_t>(offscreen_.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, offscreen_.width, offscreen_.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screenFbo_ = 0;
    return pixels;
}

void GlRenderer::Clear(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so either one left over from earlier
    // drawing would keep part of the old picture or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Expects the target framebuffer to be bound already. The height is stored before any item is
// drawn because ChooseMesh turns sizes into pixels with it, and the counters restart here, so they
// describe the latest view only.
void GlRenderer::Draw(const engine::RenderFrame& frame, int width, int height) {
    viewportHeight_ = height;
    meshDraws_ = 0;
    standIns_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal, not less: the sky lies at the far plane, where its depth equals the cleared
    // value of 1.
    glDepthFunc(GL_LEQUAL);
    // The view flips Z (the world is left-handed, GL eye space right-handed),
    // and thin primitives are seen from both sides anyway: no culling.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawItems(frame, false);
    // The sky after the opaque surfaces, at the far plane: the depth test keeps
    // it to the pixels they left uncovered, so the covered ones are never shaded.
    if (frame.sky) DrawSky(frame);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are tested against the opaque depth but write none, so one drawn early does
    // not cut out another behind it. DrawSprites relies on this and on the blending set above.
    glDepthMask(GL_FALSE);
    DrawItems(frame, true);
    DrawSprites(frame);
    particles_.Draw(frame, meshes_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // An index buffer bound later would otherwise be recorded in a cached mesh's vertex array.
    glBindVertexArray(0);
    meshes_.Sweep();
}

void GlRenderer::DrawSprites(const engine::RenderFrame& frame) {
    // The empty test comes first, so a frame without sprites does not set off the deferred build.
    // Sprites are drawn singly in the frame's order, which decides what lies on top where they
    // overlap, as they write no depth.
    if (frame.sprites.empty() || !sprite_.Ready()) return;
    if (!spriteVao_) {
        glGenVertexArrays(1, &spriteVao_);
        glGenBuffers(1, &spriteVbo_);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
    }
    sprite_.Use();
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(sprite_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(sprite_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    for (const engine::SpriteItem& s : frame.sprites) {
        const GlTextureCache::Texture& tex = textures_.Get(s.texture);
        float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
        if (tex.id && tex.width > 0 && tex.height > 0) {
            // Turns the pixel rectangle into texture fractions: 32 to 64 of a 128-wide texture
            // becomes 0.25 to 0.5. Without a loaded texture the white one is bound below, leaving
            // a plain rectangle in the tint colour.
            u0 = s.pixels.xMin() / static_cast<float>(tex.width);
            u1 = s.pixels.xMax() / static_cast<float>(tex.width);
            v0 = s.pixels.yMin() / static_cast<float>(tex.height);
            v1 = s.pixels.yMax() / static_cast<float>(tex.height);
        }
        if (s.flipX) std::swap(u0, u1);
        if (s.flipY) std::swap(v0, v1);
        // Must go round the rectangle in the same order as SpriteItem::Corner, since one index
        // picks from both. The two triangles share the diagonal from corner 0 to corner 2.
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        float vertices[6 * 5];
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) {
            const glm::vec3 p = s.Corner(order[k]);
            float* v = vertices + k * 5;
            v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = uv[order[k]][0], v[4] = uv[order[k]][1];
        }
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_2D, tex.id ? tex.id : textures_.White());
        SetColor(sprite_, "uTint", s.color);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Draw calls this only when frame.sky is set. The single triangle has no attributes, so the vertex
// shader can place it by vertex index alone; the inverse matrix leads from screen positions back
// to the world.
void GlRenderer::DrawSky(const engine::RenderFrame& frame) {
    const engine::Material& m = *frame.sky;
    sky_.Use();
    const glm::mat4 inv = glm::inverse(frame.projection * frame.view);
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    SetColor(sky_, "uSkyColor", m.GetColor(engine::RenderSettings::kSkyColor));
    SetColor(sky_, "uHorizonColor", m.GetColor(engine::RenderSettings::kHorizonColor));
    SetColor(sky_, "uGroundColor", m.GetColor(engine::RenderSettings::kGroundColor));
    glUniform1f(sky_.Uniform("uExponent1"), m.GetFloat(engine::RenderSettings::kExponent1));
    glUniform1f(sky_.Uniform("uExponent2"), m.GetFloat(engine::RenderSettings::kExponent2));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// A double pyramid over the mesh's bounds: a vertex beyond the middle of each
// face of the box (pushed out so its outline covers about what a round shape's
// does), normals pointing out from the centre so smooth shading reads as a
// rounded blob, in the mean colour of the mesh. Six vertices and eight
// triangles: a few pixels across it cannot be told from the shape (a rounder
// fourteen-vertex blob measured no faster than the outline level).
const std::shared_ptr<const engine::Mesh>* GlRenderer::StandInFor(
    const std::shared_ptr<const engine::Mesh>& full) {
    // A new key gets an empty entry whose source already counts as expired, so the clean-up below
    // has to spare this key while entry refers to it.
    StandIn& entry = standInOf_[full.get()];
    // Comparing the source as well as the revision catches a new mesh that took over a dead one's
    // address.
    if (entry.mesh && entry.source.lock() == full && entry.revision == full->revision()) return &entry.mesh;
    // Forget stand-ins of meshes that are gone before making a new one.
    std::erase_if(standInOf_,
                  [&](const auto& kv) { return kv.second.source.expired() && kv.first != full.get(); });
    const engine::Bounds b = full->bounds();
    const glm::vec3 c = b.center(), h = b.size() * 0.5f;
    glm::vec4 sum(0.f);
    for (const engine::Color& col : full->colors) sum += glm::vec4(col.r, col.g, col.b, col.a);
    const engine::Color mean = full->colors.empty()
                                   ? engine::Color::White()
                                   : engine::Color(sum.x / static_cast<float>(full->colors.size()),
                                                   sum.y / static_cast<float>(full->colors.size()),
                                                   sum.z / static_cast<float>(full->colors.size()),
                                                   sum.w / static_cast<float>(full->colors.size()));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = full->name + " (stand-in)";
    constexpr float kReach = 1.1f;
    // The indices below count on this order: 0 and 1 are the x tips, 2 and 3 the y tips, 4 and 5
    // the z tips. Faces wind in different directions, which works because Draw keeps culling off.
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& a : axes) {
        // For a 2 by 4 by 2 box around the origin h is (1, 2, 1), so the tips lie 1.1, 2.2 and 1.1
        // out along x, y and z.
        mesh->vertices.push_back(c + a * h * kReach);
        mesh->normals.push_back(a);
        mesh->colors.push_back(mean);
    }
    // Each face joins one of +-x, one of +-y and one of +-z.
    for (uint32_t x : {0u, 1u})
        for (uint32_t y : {2u, 3u})
            for (uint32_t z : {4u, 5u}) mesh->indices.insert(mesh->indices.end(), {x, y, z});
    entry = {full, full->revision(), std::move(mesh)};
    return &entry.mesh;
}

const std::shared_ptr<const engine::Mesh>* GlRenderer::ChooseMesh(const engine::RenderFrame& frame,
                                                                  const engine::RenderItem& item) {
    const std::shared_ptr<const engine::Mesh>& full = item.mesh;
    if (!full->coarse) return &full;
    // The extent of the full mesh stands for its coarse versions too: they are
    // the same shape.
    auto [it, added] = meshRadius_.try_emplace(full.get());
    if (added) {
        const engine::Bounds b = full->bounds();
        // Half the box's diagonal, a sphere around the whole mesh: a 2 by 2 by 1 box gives 1.5.
        it->second = {b.center(), glm::length(b.size()) * 0.5f};
    }
    const glm::mat4& m = item.matrix;
    // The longest column counts, so an item stretched along one axis is judged by that axis.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const glm::vec3 center = glm::vec3(m * glm::vec4(it->second.center, 1.f));
    const float distance = glm::length(center - frame.cameraPosition);
    // Avoids dividing by almost nothing; an item this near wants full detail anyway.
    if (distance <= 1e-3f) return &full;
    // Radius on screen in pixels, through the projection's vertical scale.
    const float pixels = it->second.radius * scale / distance * frame.projection[1][1] * 0.5f *
                         static_cast<float>(viewportHeight_);
    // With radius 1, scale 2, distance 10, a vertical scale of 1.5 and a height of 1000, pixels is
    // 1 * 2 / 10 * 1.5 * 0.5 * 1000 = 150.
    const std::shared_ptr<const engine::Mesh>* chosen = &full;
    // Each further step down the chain needs a quarter of the previous limit: if the first is L,
    // the third coarse version needs less than L / 16. The walk also ends where the chain does.
    for (float limit = kCoarseBelowPixels; (*chosen)->coarse && pixels < limit; limit *= 0.25f)
        chosen = &(*chosen)->coarse;
    // Overrides the level chosen above and is built from the full mesh, whichever level that was.
    if (farStandIns_ && pixels < kStandInBelowPixels) {
        ++standIns_;
        return StandInFor(full);
    }
    return chosen;
}

// Gathers one pass's items, sorts the opaque ones, writes an Instance for each in that order and
// draws each run of equal meshes. instances_ and passItems_ share their indices, so passItems_
// must not be reordered once the instances are written.
void GlRenderer::DrawItems(const engine::RenderFrame& frame, bool transparent) {
    surface_.Use();
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(surface_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(surface_.Uniform("uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
    glUniform3f(surface_.Uniform("uLightColor"), frame.lightColor.r, frame.lightColor.g, frame.lightColor.b);
    glUniform3f(surface_.Uniform("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform3fv(surface_.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    // Gradient fog wins when both kinds are set. The ramps are uploaded straight from the colour
    // arrays, which needs each colour to be four floats in a row.
    if (frame.gradientFog) {
        const engine::FogShaderState& fog = *frame.gradientFog;
        glUniform1i(surface_.Uniform("uFogMode"), 2);
        glUniform4fv(surface_.Uniform("uDistanceRamp"), engine::FogShaderState::kRampSize,
                     &fog.distanceRamp[0].r);
        glUniform4fv(surface_.Uniform("uHeightRamp"), engine::FogShaderState::kRampSize,
                     &fog.heightRamp[0].r);
        glUniform2f(surface_.Uniform("uDistanceRange"), fog.startDistance, fog.endDistance);
        glUniform2f(surface_.Uniform("uHeightRange"), fog.heightTop, fog.heightBottom);
    } else if (frame.linearFog) {
        glUniform1i(surface_.Uniform("uFogMode"), 1);
        SetColor(surface_, "uLinearFogColor", frame.linearFogColor);
        glUniform2f(surface_.Uniform("uLinearFogRange"), frame.linearFogStart, frame.linearFogEnd);
    } else {
        glUniform1i(surface_.Uniform("uFogMode"), 0);
    }
    // Copies of one mesh are drawn together, one instanced draw per mesh: the
    // software renderer pays far more per draw than per triangle. Opaque items
    // are grouped by mesh; see-through ones keep their order (blending depends
    // on it) and only neighbours that share a mesh are merged.
    passItems_.clear();
    for (const engine::RenderItem& item : frame.items)
        if (item.mesh && IsTransparent(item) == transparent)
            passItems_.push_back({&item, ChooseMesh(frame, item), 0.f, 0.f});
    if (passItems_.empty()) return;
    if (!transparent) {
        // Near to far, as far as grouping by mesh allows: the groups in the order
        // of their nearest copy and the copies of a group near first, so the
        // depth test throws away what later draws would hide and fewer
        // fragments are shaded (the software renderer's largest cost).
        nearestOfMesh_.clear();
        for (PassItem& p : passItems_) {
            p.distance = glm::length(glm::vec3(p.item->matrix[3]) - frame.cameraPosition);
            auto [it, added] = nearestOfMesh_.try_emplace(p.mesh->get(), p.distance);
            if (!added) it->second = std::min(it->second, p.distance);
        }
        // Takes a second walk, as a mesh's nearest copy is known only after all items have been
        // seen.
        for (PassItem& p : passItems_) p.groupDistance = nearestOfMesh_[p.mesh->get()];
        std::stable_sort(passItems_.begin(), passItems_.end(), [](const PassItem& a, const PassItem& b) {
            // Mesh A at distances 2 and 9 and mesh B at 5 come out as A 2, A 9, B 5. The address
            // comparison keeps two meshes with equal group distances from mixing, which would
            // split them into more draws.
            if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
            if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
            return a.distance < b.distance;
        });
    }
    instances_.resize(passItems_.size());
    for (size_t i = 0; i < passItems_.size(); ++i) {
        const engine::RenderItem& item = *passItems_[i].item;
        std::memcpy(instances_[i].model, glm::value_ptr(item.matrix), sizeof instances_[i].model);
        const engine::Color tint = item.material ? item.material->color() : engine::Color::White();
        instances_[i].tint[0] = tint.r;
        instances_[i].tint[1] = tint.g;
        instances_[i].tint[2] = tint.b;
        instances_[i].tint[3] = tint.a;
        // Keeps normals square to the surface under uneven scale: with x doubled, the normal (1,
        // 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1, -1, 0), now (2, -1, 0).
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.matrix));
        std::memcpy(instances_[i].normal, glm::value_ptr(normalMatrix), sizeof instances_[i].normal);
    }
    if (!instanceVbo_) glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    for (size_t start = 0; start < passItems_.size();) {
        size_t end = start + 1;
        // By the mesh itself: items share a mesh through their own pointers to it.
        while (end < passItems_.size() && passItems_[end].mesh->get() == passItems_[start].mesh->get()) ++end;
        // Comes before the attribute pointers, which are recorded in the vertex array it binds. On
        // 0 the run is not drawn, but start still moves past it.
        const GLsizei count = meshes_.Bind(*passItems_[start].mesh);
        if (count > 0) {
            // The instance attributes are part of the mesh's vertex array state:
            // point them at this group's slice of the instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // GL 3.3 has no draw call that takes a first instance, so the pointers themselves
            // start at the group: one beginning at item 5 reads from 5 * sizeof(Instance).
            const size_t base = start * sizeof(Instance);
            // A matrix attribute fills one slot per column, here 3 to 6. No member offset is
            // added, so model has to stay the first member of Instance.
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(3 + column);
                glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
                glVertexAttribDivisor(3 + column, 1);
            }
            glEnableVertexAttribArray(7);
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, tint)));
            glVertexAttribDivisor(7, 1);
            // Slots 8 to 10 take the normal matrix, three floats a column with no padding, so the
            // columns are 12 bytes apart.
            for (GLuint column = 0; column < 3; ++column) {
                glEnableVertexAttribArray(8 + column);
                glVertexAttribPointer(
                    8 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                    reinterpret_cast<void*>(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
                glVertexAttribDivisor(8 + column, 1);
            }
            ++meshDraws_;
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - start));
        }
        start = end;
    }
}

}  // namespace platform
