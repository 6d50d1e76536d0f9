// Static boxes of alike materials drawn together, and a material edited
// after that changing its own box only.
#include <gtest/gtest.h>

#include "engine/core/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "gl_test_support.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;

class Batching : public gltest::GlScene {};

TEST_F(Batching, AlikeMaterialsShareADrawAndAnEditedOneGoesItsOwnWay) {
    std::vector<std::shared_ptr<eng::Material>> materials;
    draw([&](eng::Scene& s) {
        eng::RenderSettings::of(s.engine()).reset();
        auto& cam = s.create("Camera");
        cam.setPosition(Vec3(5, 0, 0));
        cam.lookAt(Vec3(5, 0, 10), Vec3(0, 1, 0));
        cam.add<eng::Camera>([](eng::Camera& c) {
            c.fieldOfView = 60.0f;
            c.clearColor = Vec4(0, 0, 0, 1);
        });
        // Three red boxes side by side in one ground cell of the batches,
        // each with a material of its own.
        for (const float x : {2.0f, 5.0f, 8.0f}) {
            auto& o = s.create("Box");
            o.setPosition(Vec3(x, 0, 10));
            o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                r.set(eng::Mesh::box(Vec3(2.0f)), Vec4(1, 0, 0, 1));
                r.material->setFloat("_Unlit", 1.0f);
                r.isStatic = true;
                materials.push_back(r.material);
            });
        }
    });
    EXPECT_EQ(renderer->stats().staticBatches, 1) << "three alike boxes in one cell: one batch";
    const auto red = [](gltest::Rgba c) { return c.r > 200 && c.g < 40 && c.b < 40; };
    // The view is 2 x 10 tan 30 degrees x 16 / 9 = 20.5 m wide at the boxes.
    const float left = 0.5f - 3.0f / 20.5f, right = 0.5f + 3.0f / 20.5f;
    ASSERT_TRUE(red(at(left, 0.5f)) && red(at(0.5f, 0.5f)) && red(at(right, 0.5f)));

    materials[1]->setColor(Vec4(0, 0, 1, 1));
    redraw();
    EXPECT_TRUE(red(at(left, 0.5f)));
    EXPECT_GT(at(0.5f, 0.5f).b, 200) << "the edited material shows on its own box";
    EXPECT_TRUE(red(at(right, 0.5f))) << "and on no other";
}

}  // namespace
