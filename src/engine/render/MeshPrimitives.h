// The primitive shapes characters, enemies, weapons and track pieces are built
// from. Every builder centres its shape on the origin (a plane lies in XZ at
// y = 0, an arch stands on y = 0), gives outward unit normals and triangles
// wound so that cross(b - a, c - a) points out of the surface.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::MeshPrimitives {

Mesh Box(glm::vec3 size = glm::vec3(1.f));
Mesh Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// Height end to end, caps included (so at least 2 * radius).
Mesh Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
Mesh Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
// Base at y = -height / 2, tip at +height / 2.
Mesh Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
// Square in XZ facing +Y, `subdivisions` quads along each side.
Mesh Plane(float size = 10.f, int subdivisions = 10);
// A cut gem: flat top table, crown, girdle and a pointed pavilion; flat faces.
Mesh Diamond(float radius = 0.5f, float height = 1.f, int facets = 8);
// Ring about the Y axis.
Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32,
           int minorSegments = 12);
// Half ring standing in the XY plane on y = 0: a gate or portal frame.
Mesh Arch(float outerRadius = 1.f, float thickness = 0.2f, float depth = 0.3f, int segments = 16);

// The unit shapes by name ("Cube", "Sphere", "Capsule", "Cylinder", "Cone",
// "Plane", "Quad", "Diamond", "Torus", "Ring", "Arch"), made once and shared.
// Empty for an unknown name.
std::shared_ptr<const Mesh> ByName(std::string_view name);
const std::vector<std::string_view>& Names();

}  // namespace engine::MeshPrimitives
