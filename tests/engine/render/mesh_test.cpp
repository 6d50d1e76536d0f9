#include "engine/render/mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using eng::Mesh;
using eng::Vec3;

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> make;
    Vec3 boundsMin, boundsMax;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle is wound clockwise seen from outside (the plain cross
// product points inwards), carries a unit normal pointing outwards, and
// the bounds are the shape's size.
TEST_P(MeshShapes, WindingNormalsAndBounds) {
    const ShapeCase& c = GetParam();
    auto mesh = c.make();
    // An empty mesh would skip the loop below and pass its checks, so emptiness ends the test
    // here.
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->vertices.size() % 3, 0u);
    const Vec3 center = (c.boundsMin + c.boundsMax) * 0.5f;
    for (size_t t = 0; t < mesh->vertices.size(); t += 3) {
        const auto& a = mesh->vertices[t];
        const auto& b = mesh->vertices[t + 1];
        const auto& d = mesh->vertices[t + 2];
        const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
        const Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
        EXPECT_LT(glm::dot(cross, a.normal), 0.0f) << c.name << " triangle " << t / 3;
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
        // The plane and the wedge's slope pass through the centre, so their dot product is about
        // 0. For the wedge the centre is (0, 0.5, 0), and the slope at z 0 has height (0 + 2) / 4
        // = 0.5. The small negative tolerance lets rounding through.
        EXPECT_GT(glm::dot(a.normal, centroid - center), -1e-4f) << c.name << " normal points inwards";
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_EQ(a.normal, d.normal);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh->boundsMin[i], c.boundsMin[i], 1e-4f) << c.name;
        EXPECT_NEAR(mesh->boundsMax[i], c.boundsMax[i], 1e-4f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(
        ShapeCase{"box", [] { return Mesh::box(Vec3(2, 1, 4)); }, Vec3(-1, -0.5f, -2), Vec3(1, 0.5f, 2)},
        ShapeCase{"wedge", [] { return Mesh::wedge(Vec3(2, 1, 4)); }, Vec3(-1, 0, -2), Vec3(1, 1, 2)},
        ShapeCase{"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 8); }, Vec3(-0.5f, -1, -0.5f),
                  Vec3(0.5f, 1, 0.5f)},
        ShapeCase{"sphere", [] { return Mesh::sphere(1.0f, 8, 6); }, Vec3(-1), Vec3(1)},
        ShapeCase{"plane", [] { return Mesh::plane(eng::Vec2(4, 6)); }, Vec3(-2, 0, -3), Vec3(2, 0, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, WedgeRisesTowardsTheFront) {
    auto w = Mesh::wedge(Vec3(2, 1, 4));
    // The slope is the one face whose normal points up and backwards.
    bool slope = false;
    for (const auto& v : w->vertices) {
        if (v.normal.y > 0.1f) {
            slope = true;
            EXPECT_LT(v.normal.z, 0.0f);
            EXPECT_NEAR(v.position.y, (v.position.z + 2.0f) / 4.0f, 1e-4f);
        }
    }
    // Without the flag, a wedge with no upward face would pass the loop unchecked.
    EXPECT_TRUE(slope);
}

TEST(Mesh, HeightFieldFollowsItsHeightsAndRejectsBadInput) {
    // 3 columns x 2 rows, 2 m apart on x and 3 m on z, centred on the origin.
    const std::vector<float> h{0, 1, 2, 3, 4, 5};
    auto m = Mesh::heightField(h, 3, 2, eng::Vec2(2.0f, 3.0f));
    // 3 x 2 samples enclose 2 x 1 cells, each cut into two triangles.
    EXPECT_EQ(m->triangleCount(), 4u);
    EXPECT_FLOAT_EQ(m->boundsMin.x, -2.0f);
    EXPECT_FLOAT_EQ(m->boundsMax.z, 1.5f);
    EXPECT_FLOAT_EQ(m->boundsMax.y, 5.0f);
    for (const auto& v : m->vertices) {
        // Inverts the placement to find the sample: x 2, z 1.5 gives column 2, row 1, index 1 * 3
        // + 2 = 5, height 5.
        const int c = static_cast<int>(std::lround((v.position.x + 2.0f) / 2.0f));
        const int r = static_cast<int>(std::lround((v.position.z + 1.5f) / 3.0f));
        EXPECT_FLOAT_EQ(v.position.y, h[static_cast<size_t>(r * 3 + c)]);
        EXPECT_GT(v.normal.y, 0.0f);
    }
    EXPECT_TRUE(Mesh::heightField(h, 3, 3)->vertices.empty());  // wrong count
    // A single sample encloses no cell, so there is no triangle to build.
    EXPECT_TRUE(Mesh::heightField({1.0f}, 1, 1)->vertices.empty());
}

}  // namespace

// Boxes of one size share one mesh (scenes hold thousands of boxes); other
// sizes get their own, and a shared box outlives none of its holders.
TEST(Mesh, BoxesOfOneSizeShareTheirMesh) {
    const auto a = eng::Mesh::box(Vec3(2, 1, 3));
    const auto b = eng::Mesh::box(Vec3(2, 1, 3));
    const auto c = eng::Mesh::box(Vec3(2, 1, 3.5f));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->vertices.size(), 36u);
    EXPECT_EQ(a->vertices.capacity(), 36u) << "reserved to size";
    const auto odd = eng::Mesh::box(Vec3(std::nanf(""), 1, 1));
    EXPECT_NE(odd.get(), eng::Mesh::box(Vec3(std::nanf(""), 1, 1)).get())
        << "no cache for a size that is no number";
}
