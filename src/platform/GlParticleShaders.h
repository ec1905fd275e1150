// GLSL for particles: one instanced draw per system. The vertex shader places
// each quad corner (or mesh vertex) around its particle; the fragment shader
// makes the quad's picture (glow, disc, square, ring) without a texture.
// Written for both "#version 330 core" and "#version 300 es".
#pragma once

namespace platform::shaders {

// Places and colours one particle per instance, in GLSL without a version line because
// GlProgram::Build puts that in front. The vertex stage turns each corner by the particle's angle
// and moves it into the world. Stretched mode instead lines the quad up with the part of the
// velocity across the view, or with the camera's up when that is almost nil: size 1, speed 10 and
// stretch 0.1 give a half length of 0.5 * (1 + 10 * 0.1) = 1. vCorner is passed on unturned for
// the fragment stage to shape the quad.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;  // quad corner in [-1, 1] (z 0), or a mesh vertex
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iPlace;   // world position, size
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iMotion;  // world velocity, turn in degrees
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
uniform int uMode;  // 0 billboard, 1 stretched, 2 horizontal, 3 mesh
uniform float uStretch;
uniform mat3 uOrientation;
out vec2 vCorner;
out vec4 vColor;
out float vShade;
void main() {
    float size = iPlace.w;
    float a = radians(iMotion.w);
    float c = cos(a);
    float s = sin(a);
    vec3 world;
    vCorner = aPosition.xy;
    vColor = iColor;
    vShade = 1.0;
    if (uMode == 3) {
        vec3 p = aPosition * size;
        p = vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
        world = iPlace.xyz + uOrientation * p;
        vec3 n = uOrientation * vec3(c * aNormal.x - s * aNormal.y, s * aNormal.x + c * aNormal.y, aNormal.z);
        vShade = 0.55 + 0.45 * abs(dot(normalize(n), uCameraForward));
        vColor *= aColor;
    } else if (uMode == 1) {
        vec3 v = iMotion.xyz - dot(iMotion.xyz, uCameraForward) * uCameraForward;
        vec3 along = length(v) > 1e-4 ? normalize(v) : uCameraUp;
        vec3 side = normalize(cross(along, uCameraForward));
        float halfLength = 0.5 * (size + length(iMotion.xyz) * uStretch);
        world = iPlace.xyz + side * (aPosition.x * 0.5 * size) + along * (aPosition.y * halfLength);
    } else {
        vec2 q = vec2(c * aPosition.x - s * aPosition.y, s * aPosition.x + c * aPosition.y) * (0.5 * size);
        if (uMode == 2)
            world = iPlace.xyz + vec3(q.x, 0.0, q.y);
        else
            world = iPlace.xyz + uCameraRight * q.x + uCameraUp * q.y;
    }
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// For quads alpha depends on r, the distance from the middle, which is 1 halfway along an edge.
// The glow falls off as (1 - r) squared, so r = 0.5 gives 0.25, and whitens inside r = 0.4. The
// disc fades from 0.85 to 1, the ring peaks at 0.82 and is gone 0.12 to either side, and the
// square keeps full alpha.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShade;
uniform int uMode;
uniform int uShape;  // 0 glow, 1 disc, 2 square, 3 ring
out vec4 fragColor;
void main() {
    vec3 rgb = vColor.rgb * vShade;
    float alpha = 1.0;
    if (uMode != 3) {
        float r = length(vCorner);
        if (uShape == 0) {
            float fall = clamp(1.0 - r, 0.0, 1.0);
            alpha = fall * fall;
            rgb = mix(rgb, vec3(1.0), clamp(1.0 - r * 2.5, 0.0, 1.0) * 0.6);  // a hot core
        } else if (uShape == 1) {
            alpha = 1.0 - smoothstep(0.85, 1.0, r);
        } else if (uShape == 3) {
            alpha = 1.0 - smoothstep(0.0, 0.12, abs(r - 0.82));
        }
    }
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    fragColor = vec4(rgb, alpha);
}
)";

}  // namespace platform::shaders
