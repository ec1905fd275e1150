// GLSL for the scene: a lit, vertex-coloured surface with distance and height
// fog, the gradient sky, and world sprites. Written to compile both as "#version 330 core"
// and as "#version 300 es" (the header is prepended at run time).
#pragma once

namespace platform::shaders {

inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
// Per instance: the model matrix (four columns), the material tint and the
// normal matrix (three columns, made on the CPU once per instance rather than
// once per vertex), so all the copies of one mesh go out in a single draw.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = aColor * iTint;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
// 0 no fog, 1 linear, 2 gradient ramps
uniform int uFogMode;
uniform vec4 uLinearFogColor;
uniform vec2 uLinearFogRange;
uniform vec4 uDistanceRamp[64];
uniform vec4 uHeightRamp[64];
uniform vec2 uDistanceRange;
uniform vec2 uHeightRange;  // x: top (no fog), y: bottom (full)
out vec4 fragColor;

vec4 sampleRamp(vec4 ramp[64], float t) {
    float x = clamp(t, 0.0, 1.0) * 63.0;
    int i = int(min(floor(x), 62.0));
    return mix(ramp[i], ramp[i + 1], x - float(i));
}

float fraction(float v, vec2 range) {
    if (range.x == range.y) return v >= range.y ? 1.0 : 0.0;
    return clamp((v - range.x) / (range.y - range.x), 0.0, 1.0);
}

void main() {
    vec4 base = vColor;  // already tinted per instance
    vec3 n = normalize(vNormal);
    // Both sides lit alike: thin parts (planes, rings) show their back faces.
    float diffuse = abs(dot(n, -uLightDirection));
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    float distance = length(vWorldPosition - uCameraPosition);
    if (uFogMode == 1) {
        lit = mix(lit, uLinearFogColor.rgb, fraction(distance, uLinearFogRange));
    } else if (uFogMode == 2) {
        vec4 d = sampleRamp(uDistanceRamp, fraction(distance, uDistanceRange));
        lit = mix(lit, d.rgb, clamp(d.a, 0.0, 1.0));
        vec4 h = sampleRamp(uHeightRamp, fraction(vWorldPosition.y, uHeightRange));
        lit = mix(lit, h.rgb, clamp(h.a, 0.0, 1.0));
    }
    fragColor = vec4(lit, base.a);
}
)";

// One triangle over the whole view at the far plane. The far-plane point
// through the inverse view-projection is affine across the screen, so it is
// made per vertex and interpolated; the fragment only divides and normalises.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
uniform float uExponent1;
uniform float uExponent2;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
    float up = pow(max(dir.y, 0.0), max(uExponent1, 0.01));
    float down = pow(max(-dir.y, 0.0), max(uExponent2, 0.01));
    vec3 c = mix(uHorizonColor.rgb, uSkyColor.rgb, up);
    c = mix(c, uGroundColor.rgb, down);
    fragColor = vec4(c, 1.0);
}
)";

// World sprites: a textured, tinted quad, unlit (pictures keep their colours).
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uTint;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

}  // namespace platform::shaders
