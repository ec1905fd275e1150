// Sanity of every primitive builder: counts, unit normals, outward faces and
// the size each builder promises.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/MeshPrimitives.h"

namespace {

using engine::Mesh;
namespace P = engine::MeshPrimitives;

struct PrimitiveCase {
    std::string name;
    std::function<Mesh()> build;
    size_t vertices;
    size_t indices;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    // Closed solids get the outward test; the plane only faces up.
    bool closed = true;
};

std::vector<PrimitiveCase> Cases() {
    return {
        {"Box",
         [] {
             return P::Box({2, 4, 6});
         },
         24,
         36,
         {-1, -2, -3},
         {1, 2, 3}},
        {"Sphere",
         [] { return P::Sphere(0.5f, 8, 4); },
         9 * 5,
         8 * 4 * 6,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"Capsule",
         [] { return P::Capsule(0.5f, 2.f, 8, 2); },
         9 * 6,
         8 * 5 * 6,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"Cylinder",
         [] { return P::Cylinder(0.5f, 2.f, 8); },
         9 * 2 + 2 * 10,
         8 * 6 + 2 * 8 * 3,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"Cone",
         [] { return P::Cone(0.5f, 1.f, 8); },
         9 * 2 + 10,
         8 * 6 + 8 * 3,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"Plane", [] { return P::Plane(10.f, 2); }, 9, 2 * 2 * 6, {-5, 0, -5}, {5, 0, 5}, false},
        {"Diamond",
         [] { return P::Diamond(0.5f, 1.f, 8); },
         8 * (3 + 4 + 3),
         8 * (3 + 6 + 3),
         {-0.5f, -0.7f, -0.5f},
         {0.5f, 0.3f, 0.5f}},
        {"Torus",
         [] { return P::Torus(0.5f, 0.1f, 8, 4); },
         9 * 5,
         8 * 4 * 6,
         {-0.6f, -0.1f, -0.6f},
         {0.6f, 0.1f, 0.6f}},
        {"Arch",
         [] { return P::Arch(1.f, 0.2f, 0.4f, 4); },
         4 * 4 * 4 + 2 * 4,
         4 * 4 * 6 + 2 * 6,
         {-1, 0, -0.2f},
         {1, 1, 0.2f}},
    };
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST(MeshPrimitives, EveryBuilderMakesAWellFormedMesh) {
    for (const PrimitiveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.build();
        EXPECT_TRUE(m.IsValid());
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.indices.size(), c.indices);
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
        const engine::Bounds b = m.bounds();
        ExpectNear(b.min, c.boundsMin, "min");
        ExpectNear(b.max, c.boundsMax, "max");
    }
}

// Every non-degenerate triangle must face the same way as its vertices'
// normals (the lighting and any culling both rely on it), and for a closed
// solid centred near the origin that way is out.
TEST(MeshPrimitives, TrianglesFaceTheirNormalsAndPointOutward) {
    for (const PrimitiveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.build();
        const glm::vec3 centre = m.bounds().center();
        int checked = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                            d = m.vertices[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-6f) continue;  // the collapsed pole rows of the round shapes
            const glm::vec3 vertexNormals =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            ASSERT_GT(glm::dot(face, vertexNormals), 0.f) << "triangle " << i / 3;
            // The ring and the arch curve round holes, so "away from the centre" does not hold for them.
            if (c.closed && c.name != "Torus" && c.name != "Arch") {
                ASSERT_GT(glm::dot(face, (a + b + d) / 3.f - centre), 0.f)
                    << "triangle " << i / 3 << " faces in";
            }
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(MeshPrimitives, NamedShapesAreSharedAndUnknownNamesGiveNothing) {
    for (std::string_view name : P::Names()) {
        auto first = P::ByName(name);
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(first, P::ByName(name)) << name;
        EXPECT_TRUE(first->IsValid()) << name;
    }
    EXPECT_FALSE(P::ByName("Teapot"));
    EXPECT_FALSE(P::ByName(""));
}

}  // namespace

TEST(MeshPrimitives, CurvedShapesCarryCoarserStandInsOfTheSameExtent) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder", "Cone", "Torus"}) {
        const auto full = engine::MeshPrimitives::ByName(name);
        ASSERT_TRUE(full && full->coarse) << name;
        const auto& coarse = *full->coarse;
        ASSERT_TRUE(coarse.coarse) << name;
        const auto& outline = *coarse.coarse;
        EXPECT_TRUE(coarse.IsValid() && outline.IsValid()) << name;
        EXPECT_LT(coarse.triangleCount(), full->triangleCount() / 2) << name;
        EXPECT_LT(outline.triangleCount(), coarse.triangleCount()) << name;
        EXPECT_EQ(outline.coarse, nullptr) << name;
        // Same shape: the bounds agree closely, so a far shape does not jump in size.
        const glm::vec3 fullSize = full->bounds().size();
        const glm::vec3 coarseSize = outline.bounds().size();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(coarseSize[axis], fullSize[axis], 0.15f * fullSize[axis]) << name;
    }
    for (const char* simple : {"Cube", "Plane", "Diamond"})
        EXPECT_EQ(engine::MeshPrimitives::ByName(simple)->coarse, nullptr) << simple;
}
