// GLSL for the scene: a lit, vertex-coloured surface with distance and height
// fog, and the gradient sky. Written to compile both as "#version 330 core"
// and as "#version 300 es" (the header is prepended at run time).
#pragma once

namespace platform::shaders {

inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uTint;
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
    vec4 base = vColor * uTint;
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

// One triangle over the whole view; the fragment finds its world direction
// through the inverse view-projection.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uGroundColor;
uniform float uExponent1;
uniform float uExponent2;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = pow(max(dir.y, 0.0), max(uExponent1, 0.01));
    float down = pow(max(-dir.y, 0.0), max(uExponent2, 0.01));
    vec3 c = mix(uHorizonColor.rgb, uSkyColor.rgb, up);
    c = mix(c, uGroundColor.rgb, down);
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace platform::shaders
