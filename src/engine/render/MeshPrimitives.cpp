/*
 * Builds the basic shapes from a few helpers and hands them out by name. Curved sides are laid out
 * as rows of vertices and joined by AddGrid, while faceted shapes and boxes give each face its own
 * vertices so that edges stay sharp. Triangles run anticlockwise seen from outside, which a
 * builder keeps through its row order, flip flag or outward hint. Segment counts are raised to a
 * least value that still forms a shape. ByName caches each named mesh with its coarser versions,
 * so callers share one read-only copy.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include <glm/gtc/constants.hpp>

namespace engine::MeshPrimitives {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Returns the new vertex's index for building triangles. The normal may have any length except
// zero, as it is normalised here.
uint32_t AddVertex(Mesh& m, glm::vec3 position, glm::vec3 normal) {
    m.vertices.push_back(position);
    m.normals.push_back(glm::normalize(normal));
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat triangle with its own three vertices, wound to face `outward`.
void AddFlatTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outwardHint) {
    // The cross product points to the side from which a, b, c run anticlockwise. If that is away
    // from the hint, swapping two corners turns the face round, and the normal is negated to
    // match.
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outwardHint) < 0.f) {
        std::swap(b, c);
        n = -n;
    }
    // A triangle without area has no direction to normalise, so it is left out.
    if (glm::length(n) < 1e-12f) return;
    const uint32_t i = AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    AddTriangle(m, i, i + 1, i + 2);
}

// A flat (planar) quad a-b-c-d, in order round its edge, turned to face the
// side `outward` points to.
void AddFlatQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    // The cross product of the diagonals gives the normal of the whole quad. Swapping b and d
    // reverses the walk round the edge but keeps a and c opposite, so the split along a-c below
    // holds either way.
    glm::vec3 n = glm::cross(c - a, d - b);
    if (glm::dot(n, outward) < 0.f) {
        std::swap(b, d);
        n = -n;
    }
    const uint32_t i = AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    AddVertex(m, d, n);
    AddTriangle(m, i, i + 1, i + 2);
    AddTriangle(m, i, i + 2, i + 3);
}

// Triangles over a (columns + 1) x (rows + 1) vertex grid starting at `first`,
// row-major; `flip` reverses the winding.
void AddGrid(Mesh& m, uint32_t first, int columns, int rows, bool flip) {
    // With first 0 and 3 columns the stride is 4, so the cell at row 1, column 2 has a = 6, b = 7,
    // d = 10 and e = 11, giving triangles 6, 7, 11 and 6, 11, 10. Unflipped, these face outward
    // when columns turn from +X toward +Z and rows go down.
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t b = a + 1, d = a + stride, e = d + 1;
            if (flip) {
                AddTriangle(m, a, e, b);
                AddTriangle(m, a, d, e);
            } else {
                AddTriangle(m, a, b, e);
                AddTriangle(m, a, e, d);
            }
        }
    }
}

// Flat disc at height y, facing up (+1) or down (-1).
void AddDisc(Mesh& m, float radius, float y, float facing, int segments) {
    const glm::vec3 n(0.f, facing, 0.f);
    const uint32_t centre = AddVertex(m, {0.f, y, 0.f}, n);
    // The last rim vertex repeats the first, so the triangles below can use p + 1 without
    // wrapping: 6 segments give 7 rim vertices and 6 triangles.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t p = centre + 1 + static_cast<uint32_t>(i);
        // Angle runs from +X toward +Z: seen from above (+Y) that turns
        // clockwise in the right-handed sense, so an upward disc goes p+1 then p.
        if (facing > 0.f)
            AddTriangle(m, centre, p + 1, p);
        else
            AddTriangle(m, centre, p, p + 1);
    }
}

// Ring of `segments` + 1 vertices round Y at height y; position from the
// radius, normal from (cos, normalY, sin).
void AddRing(Mesh& m, float radius, float y, float normalRadial, float normalY, int segments) {
    // The first and last vertices share a place, which closes the seam. AddGrid relies on this
    // when it is given `segments` columns, since its rows hold one vertex more than that.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        AddVertex(m, {radius * c, y, radius * s}, {normalRadial * c, normalY, normalRadial * s});
    }
}

}  // namespace

Mesh Box(glm::vec3 size) {
    Mesh m;
    m.name = "Cube";
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            glm::vec3 n(0.f);
            n[axis] = sign;
            // u and v are the other two axes in cyclic order, so the corners below already run
            // anticlockwise for the positive face; AddFlatQuad reverses them for the negative one.
            // Six faces of four vertices make 24, and none is shared across an edge.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = sign * h[axis];
                corner[k][u] = us[k] * h[u];
                corner[k][v] = vs[k] * h[v];
            }
            AddFlatQuad(m, corner[0], corner[1], corner[2], corner[3], n);
        }
    }
    return m;
}

Mesh Sphere(float radius, int longitudeSegments, int latitudeSegments) {
    Mesh m;
    m.name = "Sphere";
    // Fewer than three segments round or two bands down would enclose no volume.
    const int lon = std::max(3, longitudeSegments), lat = std::max(2, latitudeSegments);
    for (int r = 0; r <= lat; ++r) {
        const float polar =
            glm::pi<float>() * static_cast<float>(r) / static_cast<float>(lat);  // 0 at the top
        const float y = std::cos(polar), ring = std::sin(polar);
        // Column `lon` repeats column 0 to close the seam, so each row has lon + 1 vertices, as
        // AddGrid expects.
        for (int c = 0; c <= lon; ++c) {
            const float a = kTau * static_cast<float>(c) / static_cast<float>(lon);
            const glm::vec3 n(ring * std::cos(a), y, ring * std::sin(a));
            // At the poles every vertex of the row sits on the axis; the normal
            // is still the true surface normal there.
            AddVertex(m, n * radius, r == 0 ? glm::vec3(0, 1, 0) : r == lat ? glm::vec3(0, -1, 0) : n);
        }
    }
    AddGrid(m, 0, lon, lat, false);
    return m;
}

Mesh Capsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    m.name = "Capsule";
    const int seg = std::max(3, segments), rings = std::max(1, capRings);
    // `height` includes both caps: radius 0.5 and height 2 leave half = 0.5, so the top pole sits
    // at 0.5 + 0.5 = 1. A height under twice the radius gives a plain sphere instead of
    // overlapping caps.
    const float half = std::max(0.f, height * 0.5f - radius);
    // Rows from the top pole down: the upper cap, the lower cap, with the
    // straight side between the two equator rows.
    int rows = 0;
    for (int r = 0; r <= rings; ++r, ++rows) {
        const float polar = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        AddRing(m, radius * std::sin(polar), half + radius * std::cos(polar), std::sin(polar),
                std::cos(polar), seg);
    }
    // Starts at the equator again, so that row exists twice, at +half and -half, and the grid band
    // between the two becomes the straight side. With 3 rings there are 8 rows and 7 bands.
    for (int r = 0; r <= rings; ++r, ++rows) {
        const float polar = glm::half_pi<float>() * (1.f + static_cast<float>(r) / static_cast<float>(rings));
        AddRing(m, radius * std::sin(polar), -half + radius * std::cos(polar), std::sin(polar),
                std::cos(polar), seg);
    }
    // The pole rows have zero radius; give them the axis normal.
    for (int c = 0; c <= seg; ++c) {
        // Counts on the top pole row being the first seg + 1 vertices and the bottom one the last,
        // so nothing else may be added before this.
        m.normals[static_cast<size_t>(c)] = {0, 1, 0};
        m.normals[m.normals.size() - 1 - static_cast<size_t>(c)] = {0, -1, 0};
    }
    AddGrid(m, 0, seg, rows - 1, false);
    return m;
}

Mesh Cylinder(float radius, float height, int segments) {
    Mesh m;
    m.name = "Cylinder";
    const int seg = std::max(3, segments);
    const float h = height * 0.5f;
    // The side rings go in first because AddGrid starts at vertex 0, and the upper one leads so
    // that the side faces outward. The discs add rim vertices of their own, as a shared rim could
    // not hold both the sideways and the up or down normal.
    AddRing(m, radius, h, 1.f, 0.f, seg);
    AddRing(m, radius, -h, 1.f, 0.f, seg);
    AddGrid(m, 0, seg, 1, false);
    AddDisc(m, radius, h, 1.f, seg);
    AddDisc(m, radius, -h, -1.f, seg);
    return m;
}

Mesh Cone(float radius, float height, int segments) {
    Mesh m;
    m.name = "Cone";
    const int seg = std::max(3, segments);
    const float h = height * 0.5f;
    // The side normal tilts up by the slope; one tip vertex per segment keeps
    // the normals smooth round the side.
    const float slant = std::sqrt(radius * radius + height * height);
    // This is the slope from tip to rim, (radius, -height), turned by a right angle. Radius 3 and
    // height 4 give slant 5 and normal (0.8, 0.6), and 3 * 0.8 - 4 * 0.6 = 0.
    const float nr = height / slant, ny = radius / slant;
    AddRing(m, 0.f, h, nr, ny, seg);
    AddRing(m, radius, -h, nr, ny, seg);
    AddGrid(m, 0, seg, 1, false);
    AddDisc(m, radius, -h, -1.f, seg);
    return m;
}

Mesh Plane(float size, int subdivisions) {
    Mesh m;
    m.name = "Plane";
    const int n = std::max(1, subdivisions);
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c <= n; ++c) {
            // Centred on the origin: size 2 with 2 subdivisions puts the columns at -1, 0 and 1.
            const float x = (static_cast<float>(c) / static_cast<float>(n) - 0.5f) * size;
            const float z = (static_cast<float>(r) / static_cast<float>(n) - 0.5f) * size;
            AddVertex(m, {x, 0.f, z}, {0.f, 1.f, 0.f});
        }
    }
    // Columns run along +X and rows along +Z, an order that would face down, so the winding is
    // flipped to face up.
    AddGrid(m, 0, n, n, true);
    return m;
}

Mesh Diamond(float radius, float height, int facets) {
    Mesh m;
    m.name = "Diamond";
    const int n = std::max(3, facets);
    // The table and the tip lie 0.3 and 0.7 of the height from the origin, so the whole stone
    // measures exactly `height`, with its widest ring a little above the middle plane.
    const float tableY = height * 0.3f, girdleY = height * 0.1f, tipY = -height * 0.7f;
    const float tableR = radius * 0.55f;
    auto at = [&](float r, float y, int i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(r * std::cos(a), y, r * std::sin(a));
    };
    const glm::vec3 tableCentre(0.f, tableY, 0.f), tip(0.f, tipY, 0.f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 t0 = at(tableR, tableY, i), t1 = at(tableR, tableY, i + 1);
        const glm::vec3 g0 = at(radius, girdleY, i), g1 = at(radius, girdleY, i + 1);
        const glm::vec3 mid = (g0 + g1) * 0.5f;
        AddFlatTriangle(m, tableCentre, t0, t1, {0, 1, 0});
        // Only the side these hints point to matters, not their length: outward and up for the
        // crown, outward and down for the facets that meet at the tip.
        AddFlatQuad(m, t0, t1, g1, g0, glm::vec3(mid.x, radius, mid.z));
        AddFlatTriangle(m, g0, g1, tip, glm::vec3(mid.x, -radius, mid.z));
    }
    return m;
}

Mesh Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    Mesh m;
    m.name = "Torus";
    const int maj = std::max(3, majorSegments), min = std::max(3, minorSegments);
    for (int i = 0; i <= maj; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(maj);
        const glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
        for (int j = 0; j <= min; ++j) {
            const float b = kTau * static_cast<float>(j) / static_cast<float>(min);
            // The tube's circle lies in the plane of `dir` and Y, so n is both the offset from the
            // tube's centre line and the surface normal. The outer edge is at majorRadius +
            // minorRadius, 0.65 for 0.5 and 0.15.
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0.f, std::sin(b), 0.f);
            AddVertex(m, dir * majorRadius + n * minorRadius, n);
        }
    }
    // Columns go round the tube and rows round the main circle; swapping the two would turn the
    // faces inward.
    AddGrid(m, 0, min, maj, false);
    return m;
}

Mesh Arch(float outerRadius, float thickness, float depth, int segments) {
    Mesh m;
    m.name = "Arch";
    const int seg = std::max(2, segments);
    const float inner = std::max(0.f, outerRadius - thickness), d = depth * 0.5f;
    // Half a circle in the XY plane, from the foot on +X at i = 0 over the top to the foot on -X
    // at i = seg.
    auto point = [&](float r, int i, float z) {
        const float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(seg);
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    for (int i = 0; i < seg; ++i) {
        // The angle at the middle of the segment is where its flat outer face points; the inner
        // face takes the opposite direction.
        const float a = glm::pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(seg);
        const glm::vec3 radial(std::cos(a), std::sin(a), 0.f);
        AddFlatQuad(m, point(outerRadius, i, -d), point(outerRadius, i + 1, -d), point(outerRadius, i + 1, d),
                    point(outerRadius, i, d), radial);
        AddFlatQuad(m, point(inner, i, -d), point(inner, i + 1, -d), point(inner, i + 1, d),
                    point(inner, i, d), -radial);
        for (float z : {-d, d}) {
            AddFlatQuad(m, point(inner, i, z), point(outerRadius, i, z), point(outerRadius, i + 1, z),
                        point(inner, i + 1, z), {0.f, 0.f, z > 0.f ? 1.f : -1.f});
        }
    }
    // The two feet, facing down.
    for (int end : {0, seg}) {
        AddFlatQuad(m, point(inner, end, -d), point(outerRadius, end, -d), point(outerRadius, end, d),
                    point(inner, end, d), {0.f, -1.f, 0.f});
    }
    return m;
}

// Each name here needs a branch in ByName, or it would be listed but give no mesh.
const std::vector<std::string_view>& Names() {
    static const std::vector<std::string_view> names{
        "Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad", "Diamond", "Torus", "Ring", "Arch"};
    return names;
}

namespace {
// Coarser versions for shapes that cover few pixels: `level` 1 has about a
// fifth of the triangles of the full shape, level 2 is barely more than its
// outline (for a shape a few pixels across). The software renderer's cost is
// per triangle; the difference cannot be seen at those sizes.
std::shared_ptr<const Mesh> CoarseVersion(std::string_view name, int level) {
    // The shapes below repeat their dimensions, which must agree with the full versions or an
    // object would change size when the coarse one is swapped in. A sphere has 10 * 6 * 2 = 120
    // triangles at level 1 and 6 * 4 * 2 = 48 at level 2.
    const int seg = level == 1 ? 10 : 6;
    const int rings = level == 1 ? 3 : 1;
    Mesh mesh;
    if (name == "Sphere")
        mesh = Sphere(0.5f, seg, level == 1 ? 6 : 4);
    else if (name == "Capsule")
        mesh = Capsule(0.5f, 2.f, seg, rings);
    else if (name == "Cylinder")
        mesh = Cylinder(0.5f, 2.f, seg);
    else if (name == "Cone")
        mesh = Cone(0.5f, 1.f, seg);
    else if (name == "Torus" || name == "Ring")
        mesh = Torus(0.5f, 0.15f, level == 1 ? 12 : 8, level == 1 ? 6 : 4);
    else
        return nullptr;
    mesh.name = std::string(name) + (level == 1 ? " (coarse)" : " (outline)");
    // Chains full to coarse to outline; level 2 gets no further version, which ends the recursion.
    if (level == 1) mesh.coarse = CoarseVersion(name, 2);
    return std::make_shared<const Mesh>(std::move(mesh));
}
}  // namespace

std::shared_ptr<const Mesh> ByName(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    // Held while building too, so two threads asking for the same new name cannot both make it.
    // The builders do not call ByName, which would lock again.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    Mesh mesh;
    if (name == "Cube")
        mesh = Box();
    else if (name == "Sphere")
        mesh = Sphere();
    else if (name == "Capsule")
        mesh = Capsule();
    else if (name == "Cylinder")
        mesh = Cylinder();
    else if (name == "Cone")
        mesh = Cone();
    else if (name == "Plane")
        mesh = Plane();
    else if (name == "Quad")
        mesh = Plane(1.f, 1);
    else if (name == "Diamond")
        mesh = Diamond();
    else if (name == "Torus" || name == "Ring")
        mesh = Torus();
    else if (name == "Arch")
        mesh = Arch();
    else
        return nullptr;
    // Replaces the builder's own name, as "Quad" comes from Plane and "Ring" from Torus.
    mesh.name = std::string(name);
    // Must be set before the mesh becomes const below.
    mesh.coarse = CoarseVersion(name, 1);
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    made.emplace(std::string(name), shared);
    return shared;
}

}  // namespace engine::MeshPrimitives
