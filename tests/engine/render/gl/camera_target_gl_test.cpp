// A camera that draws into a named texture instead of the window, shown by
// an image widget with that sprite name: the picture comes out upright, the
// right way round (or mirrored for a mirrored camera, as a rear-view mirror
// shows it), and nothing of it lands in the window by itself.
#include <gtest/gtest.h>

#include "engine/core/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"  // complete type for the clone of Graphic's reference
#include "gl_test_support.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;

class CameraTarget : public gltest::GlScene {
protected:
    // Whether a red pixel lies around (fx, fy) (fractions, origin top-left).
    bool redNear(float fx, float fy) const {
        for (float dy = -0.1f; dy <= 0.1f; dy += 0.02f) {
            for (float dx = -0.1f; dx <= 0.1f; dx += 0.02f) {
                const gltest::Rgba c = at(fx + dx, fy + dy);
                if (c.r > 200 && c.g < 40 && c.b < 40) return true;
            }
        }
        return false;
    }

    // The main camera sees only its black clear colour; the target camera
    // sees a red box right of and above its view centre.
    void build(eng::Scene& s, bool mirrored, bool showPicture) {
        auto& main = s.create("Main");
        main.setPosition(Vec3(0, 0, -50));
        main.lookAt(Vec3(0, 0, -100));
        main.add<eng::Camera>([](eng::Camera& c) { c.clearColor = Vec4(0, 0, 0, 1); });
        auto& mirror = s.create("Mirror");
        mirror.lookAt(Vec3(0, 0, 10));
        mirror.add<eng::Camera>([&](eng::Camera& c) {
            c.depth = 1;
            c.mirrored = mirrored;
            c.viewport = Vec4(0.0f, 0.0f, 0.5f, 0.5f);  // a 160 x 90 picture
            c.clearColor = Vec4(0, 0, 0.3f, 1);
            c.targetTexture = "MirrorPicture";
        });
        auto& box = s.create("Box");
        box.setPosition(Vec3(3, 2, 10));
        box.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
            r.set(eng::Mesh::box(Vec3(1.5f)), Vec4(1, 0, 0, 1));
            r.material->setFloat("_Unlit", 1.0f);
        });
        auto& canvas = s.create("Canvas");
        canvas.add<eng::ui::Canvas>(
            [](eng::ui::Canvas& c) { c.scaleMode = eng::ui::ScaleMode::ConstantPixelSize; });
        auto& picture = s.create("Picture", &canvas);
        eng::ui::RectTransform::of(picture).place(eng::Vec2(0, 1), eng::Vec2(kWidth, kHeight));
        picture.add<eng::ui::Image>([](eng::ui::Image& i) {
            i.color = Vec4(1);
            i.sprite = "MirrorPicture";
        });
        picture.setActive(showPicture);
    }
};

TEST_F(CameraTarget, TheWidgetShowsThePictureUprightAndMirroredWhenAsked) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        draw([&](eng::Scene& s) { build(s, mirrored, true); });
        const float side = mirrored ? 0.25f : 0.75f, other = mirrored ? 0.75f : 0.25f;
        EXPECT_TRUE(redNear(side, 0.25f));
        EXPECT_FALSE(redNear(other, 0.25f));
        EXPECT_FALSE(redNear(side, 0.75f)) << "upside down";
        // The picture's clear colour fills the widget.
        EXPECT_GT(at(0.5f, 0.9f).b, 60);
    }
}

TEST_F(CameraTarget, NothingOfThePictureReachesTheWindowWithoutTheWidget) {
    draw([&](eng::Scene& s) { build(s, false, false); });
    for (float fy : {0.25f, 0.75f}) {
        for (float fx : {0.25f, 0.75f}) {
            EXPECT_FALSE(redNear(fx, fy)) << fx << ", " << fy;
            EXPECT_LT(at(fx, fy).b, 10) << fx << ", " << fy;
        }
    }
}

}  // namespace
