// How a particle system's particles are drawn, shared by the component that
// sets it and the render model that carries it to the front end.
#pragma once

namespace engine {

// Additive light adds up (sparks, flashes); alpha covers what is behind.
enum class ParticleBlend { Additive, Alpha };

// Billboard: a quad facing the camera. Stretched: a camera-facing quad drawn
// long along the particle's motion (streaks). Horizontal: a quad lying flat on
// the world's ground plane (rings on the floor). Mesh: a small mesh, turned
// with the system's object.
enum class ParticleRenderMode { Billboard, Stretched, Horizontal, Mesh };

// The picture a quad shows, made in the shader: a soft glow with a bright
// core, a hard-edged disc, the full square, or a thin ring.
enum class ParticleQuadShape { Glow, Disc, Square, Ring };

}  // namespace engine
