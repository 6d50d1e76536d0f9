/*
 * Covers the handling of geometry that stands still, plus view culling. Hand-made inputs go
 * through the batch builder to check grouping, world-space vertices and splitting by cell. A
 * harness scene is then gathered repeatedly to see which edits change the static signature, and a
 * frustum is tested against boxes. The batch and frustum tests need no engine; the signature test
 * compares successive gathers, so the order of its edits matters.
 */
#include "engine/render/internal/static_batcher.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/internal/frame_scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using eng::Mat4;
using eng::Vec3;

TEST(StaticBatches, MergedPerMaterialAndCellInWorldSpace) {
    auto box = eng::Mesh::box(Vec3(1.0f));
    auto red = eng::Material::create("Red", eng::Vec4(1, 0, 0, 1));
    auto blue = eng::Material::create("Blue", eng::Vec4(0, 0, 1, 1));
    // Translation times rotation turns the mesh about its own origin first and then moves it.
    auto at = [](Vec3 p, float yaw = 0.0f) {
        return glm::rotate(glm::translate(Mat4(1.0f), p), glm::radians(yaw), Vec3(0, 1, 0));
    };
    std::vector<eng::StaticBatchInput> in{
        {box.get(), red, at(Vec3(1, 0, 1))},
        {box.get(), blue, at(Vec3(2, 0, 2))},
        {box.get(), red, at(Vec3(5, 0, 5), 90.0f)},
        {box.get(), red, at(Vec3(500, 0, 5))},  // another cell
        {nullptr, red, Mat4(1.0f)},             // nothing to draw
    };
    const auto batches = eng::buildStaticBatches(in, 32.0f);
    // With 32-unit cells, x 1, 2 and 5 fall into cell 0 and x 500 into cell 15 (500 / 32 = 15.6).
    // That leaves near red, near blue and far red; the input without a mesh adds no batch.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].material, red);
    EXPECT_EQ(batches[0].vertices.size(), 2 * box->vertices.size());
    EXPECT_EQ(batches[1].material, blue);
    EXPECT_EQ(batches[2].vertices.size(), box->vertices.size());
    EXPECT_NEAR(batches[2].boundsMin.x, 499.5f, 1e-4f);

    // The second red box was moved and turned: its +x face now faces -z.
    const auto& v = batches[0].vertices;
    // A unit cube turned by 90 degrees fills the same bounds, so these two lines prove only the
    // move (5 + 0.5 and 1 - 0.5). The normals below prove the turn.
    EXPECT_NEAR(batches[0].boundsMax.x, 5.5f, 1e-4f);
    EXPECT_NEAR(batches[0].boundsMin.z, 0.5f, 1e-4f);
    // Starts after the first red box, relying on inputs being appended in their given order.
    for (size_t i = box->vertices.size(); i < v.size(); ++i) {
        const Vec3 local = box->vertices[i - box->vertices.size()].normal;
        const Vec3 expected = glm::mat3(at(Vec3(0), 90.0f)) * local;
        EXPECT_NEAR(glm::distance(v[i].normal, expected), 0.0f, 1e-5f);
    }
}

TEST(StaticBatches, OneLargeMeshIsSplitOverTheCellsItCovers) {
    auto ground = eng::Mesh::plane(eng::Vec2(100.0f, 10.0f));
    // Spanning x -5 .. 95: its two triangles' centres lie at x 28.3 and 61.7.
    const Mat4 world = glm::translate(Mat4(1.0f), Vec3(45, 0, 15));
    std::vector<eng::StaticBatchInput> in{{ground.get(), eng::Material::create("G", eng::Vec4(1)), world}};
    EXPECT_EQ(eng::buildStaticBatches(in, 1000.0f).size(), 1u);
    // Centres at x 28.3 and 61.7 fall into cells 0 and 2, and z 10 to 20 stays within one row.
    // Triangles are assigned whole by their centre, not cut, so the vertex total is unchanged.
    const auto split = eng::buildStaticBatches(in, 30.0f);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].vertices.size() + split[1].vertices.size(), ground->vertices.size());
}

TEST(StaticBatches, SignatureFollowsTheStaticSetOnly) {
    eng::testing::Harness h;
    eng::SceneObject *wall = nullptr, *car = nullptr;
    h.build([&](eng::Scene& s) {
        auto add = [&](const char* name, bool isStatic) -> eng::SceneObject& {
            auto& o = s.create(name);
            o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                r.set(eng::Mesh::box(), eng::Vec4(1));
                r.isStatic = isStatic;
            });
            return o;
        };
        wall = &add("Wall", true);
        car = &add("Car", false);
        add("Hidden", true).setActive(false);
    });
    const auto first = eng::render::detail::gatherFrameScene(h.engine()).renderers;
    // The inactive "Hidden" object is static too but is left out, hence 1.
    EXPECT_EQ(first.statics.size(), 1u);
    EXPECT_EQ(first.dynamic.size(), 1u);

    car->setPosition(Vec3(3, 0, 0));  // moving things are drawn one by one
    EXPECT_EQ(eng::render::detail::gatherFrameScene(h.engine()).renderers.staticSignature,
              first.staticSignature);

    wall->setPosition(Vec3(0, 0, 9));
    const auto moved = eng::render::detail::gatherFrameScene(h.engine()).renderers;
    EXPECT_NE(moved.staticSignature, first.staticSignature);

    h.engine().findPathAnyState("Hidden")->setActive(true);
    // Compared with the signature after the wall's move, so that only the activation can account
    // for the difference.
    EXPECT_NE(eng::render::detail::gatherFrameScene(h.engine()).renderers.staticSignature,
              moved.staticSignature);
}

TEST(Frustum, KeepsWhatIsInFrontAndDropsWhatIsBehindOrBeyondFar) {
    // A camera at the origin looking along +z (game axes), as the renderer builds it.
    const Mat4 proj = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    // The projection looks along -z; flipping z puts +z in front of the camera.
    const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    const auto f = eng::Frustum::fromViewProjection(proj * view);
    EXPECT_TRUE(f.intersects(Vec3(-1, -1, 9), Vec3(1, 1, 11)));
    EXPECT_FALSE(f.intersects(Vec3(-1, -1, -11), Vec3(1, 1, -9)));
    EXPECT_FALSE(f.intersects(Vec3(-1, -1, 200), Vec3(1, 1, 210)));
    // At z 11 the view reaches 11 * tan(30°) = 6.4 to each side, far short of x 50.
    EXPECT_FALSE(f.intersects(Vec3(50, -1, 9), Vec3(52, 1, 11)));
    // All eight corners lie outside the view, which is about 29 wide to each side here, so testing
    // corners alone would wrongly drop this box.
    EXPECT_TRUE(f.intersects(Vec3(-500, -1, 50), Vec3(500, 1, 51))) << "a box across the view";
}

}  // namespace
