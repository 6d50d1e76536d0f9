// The renderer drawing real frames into a window: orientation, the mirror
// camera, culling, image effects, fog, sky, widgets and screenshots.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/camera.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"  // complete type for the clone of Graphic's reference
#include "engine/widgets/text.hpp"
#include "gl_test_support.hpp"

namespace {

using eng::Vec3;
using eng::Vec4;
using gltest::Rgba;

const Vec4 kClear{0.0f, 0.0f, 0.0f, 1.0f};

// The field of view is vertical: at distance d the camera sees 2 d tan 30 degrees of height and 16
// / 9 of that in width, about 11.5 x 20.5 m at 10 m. up must not run parallel to the line of
// sight.
eng::SceneObject& camera(eng::Scene& s, Vec3 at, Vec3 lookAt, bool mirrored = false,
                         Vec3 up = Vec3(0, 1, 0)) {
    auto& o = s.create("Camera");
    o.setPosition(at);
    o.lookAt(lookAt, up);
    o.add<eng::Camera>([&](eng::Camera& c) {
        c.mirrored = mirrored;
        c.clearColor = kClear;
        c.fieldOfView = 60.0f;
    });
    return o;
}

// Unlit, so the picture shows the material colour exactly.
eng::SceneObject& thing(eng::Scene& s, std::shared_ptr<const eng::Mesh> mesh, Vec4 color, Vec3 at,
                        bool isStatic = false) {
    auto& o = s.create("Thing");
    o.setPosition(at);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(std::move(mesh), color);
        r.material->setFloat("_Unlit", 1.0f);
        r.isStatic = isStatic;
    });
    return o;
}

// The margins allow for rounding but not for a blend: red turned grey (76, 76, 76) or mixed evenly
// with green fails.
bool isRed(Rgba c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}
bool isClear(Rgba c) {
    return c.r < 10 && c.g < 10 && c.b < 10;
}

class Renderer : public gltest::GlScene {};

// Right is right, up is up: a red box right of and above the view centre
// shows in the top-right part; the mirror camera shows it top-left.
TEST_F(Renderer, OrientationAndTheMirrorCamera) {
    for (bool mirrored : {false, true}) {
        draw([&](eng::Scene& s) {
            camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10), mirrored);
            thing(s, eng::Mesh::box(Vec3(1.5f)), Vec4(1, 0, 0, 1), Vec3(3, 2, 10));
        });
        // The box's front face is 9.25 m away, where half the view is 9.5 m wide, so its 2.25 to
        // 3.75 m cover 0.62 to 0.70 of the picture. The search from 0.65 to 0.95 meets it;
        // mirrored, 0.30 to 0.38 meets 0.05 to 0.35.
        const float right = mirrored ? 0.2f : 0.8f, wrong = mirrored ? 0.8f : 0.2f;
        bool found = false, foundWrong = false, foundBelow = false;
        for (float fy = 0.05f; fy < 0.5f; fy += 0.02f) {
            for (float dx = -0.15f; dx <= 0.15f; dx += 0.02f) {
                found = found || isRed(at(right + dx, fy));
                foundWrong = foundWrong || isRed(at(wrong + dx, fy));
                // 1 - fy looks at the matching row of the lower half, which catches an upside-down
                // picture.
                foundBelow = foundBelow || isRed(at(right + dx, 1.0f - fy));
            }
        }
        EXPECT_TRUE(found) << (mirrored ? "mirrored" : "normal");
        EXPECT_FALSE(foundWrong) << (mirrored ? "mirrored" : "normal");
        EXPECT_FALSE(foundBelow) << (mirrored ? "mirrored" : "normal");
    }
}

// A plane faces up: seen from above it is drawn (by a normal and by a
// mirrored camera, whose winding is inverted while it renders); seen from
// below its back face is culled.
TEST_F(Renderer, BackFacesAreCulledForNormalAndMirroredCameras) {
    struct Case {
        float cameraY;
        bool mirrored, visible;
    };
    for (const Case& c :
         {Case{5, false, true}, Case{5, true, true}, Case{-5, false, false}, Case{-5, true, false}}) {
        // Static meshes are drawn in batches and moving ones are not, so each case covers both
        // ways of drawing.
        for (bool isStatic : {false, true}) {
            draw([&](eng::Scene& s) {
                // The view runs along y, parallel to the default up, so z serves as up instead.
                camera(s, Vec3(0, c.cameraY, 0), Vec3(0, 0, 0), c.mirrored, Vec3(0, 0, 1));
                thing(s, eng::Mesh::plane(eng::Vec2(4.0f)), Vec4(1, 0, 0, 1), Vec3(0), isStatic);
            });
            EXPECT_EQ(isRed(at(0.5f, 0.5f)), c.visible)
                << "camera y " << c.cameraY << (c.mirrored ? " mirrored" : "") << (isStatic ? " static" : "");
        }
    }
}

TEST_F(Renderer, GreyscaleAndBlurChangeTheCameraPictureOnlyWhileEnabled) {
    eng::GrayscaleEffect* grey = nullptr;
    eng::BlurEffect* blur = nullptr;
    draw([&](eng::Scene& s) {
        auto& cam = camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
        grey = &cam.add<eng::GrayscaleEffect>();
        blur = &cam.add<eng::BlurEffect>([](eng::BlurEffect& b) { b.setEnabled(false); });
        // Red on the left half of the view, green on the right.
        thing(s, eng::Mesh::box(Vec3(20, 20, 1)), Vec4(1, 0, 0, 1), Vec3(-10, 0, 10));
        // The boxes meet at x = 0, the centre column, and reach 20 m out, past the view's
        // half-width of about 9.8 m at their front faces, so no background shows.
        thing(s, eng::Mesh::box(Vec3(20, 20, 1)), Vec4(0, 1, 0, 1), Vec3(10, 0, 10));
    });
    const Rgba g = at(0.25f, 0.5f);
    EXPECT_NEAR(g.r, g.g, 2);
    EXPECT_NEAR(g.g, g.b, 2);
    // 0.299, the usual luma weight of red, times 255 is 76.
    EXPECT_NEAR(g.r, 76, 3) << "luminance of pure red";

    grey->setEnabled(false);
    redraw();
    EXPECT_TRUE(isRed(at(0.25f, 0.5f)));
    // Without blur the edge between the halves is sharp.
    auto mixed = [&] {
        int n = 0;
        for (int x = 0; x < width; ++x) {
            // Aiming at the pixel's centre makes the truncation in at return exactly x; aiming at
            // its edge could round down to x - 1.
            const Rgba c = at((static_cast<float>(x) + 0.5f) / static_cast<float>(width), 0.5f);
            // Both channels above 30 mark a column where the boxes blend; pure red or pure green
            // leaves one of them at 0.
            if (c.r > 30 && c.g > 30) ++n;
        }
        return n;
    };
    EXPECT_LE(mixed(), 2);
    blur->setEnabled(true);
    redraw();
    EXPECT_GE(mixed(), 4);
}

TEST_F(Renderer, FogTurnsFarSurfacesIntoTheFogColour) {
    draw([&](eng::Scene& s) {
        auto& fog = eng::RenderSettings::of(s.engine());
        fog.reset();
        fog.fog = true;
        fog.fogColor = Vec4(0, 0, 1, 1);
        fog.fogStartDistance = 10.0f;
        fog.fogEndDistance = 50.0f;
        camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
        // The near box ends at 6.5 m, short of the 10 m where fog starts; the far box begins at 70
        // m, beyond the 50 m where fog is full.
        thing(s, eng::Mesh::box(Vec3(3)), Vec4(1, 0, 0, 1), Vec3(-1.8f, 0, 5));  // near: clear of fog
        thing(s, eng::Mesh::box(Vec3(40)), Vec4(1, 0, 0, 1), Vec3(22, 0, 90));   // far: all fog
    });
    EXPECT_TRUE(isRed(at(0.35f, 0.5f)));
    // At 70 m this column looks at x = 36, inside the far box's span of 2 to 42, so it reads a
    // fogged surface and not the background.
    const Rgba far = at(0.75f, 0.5f);
    EXPECT_LT(far.r, 10);
    EXPECT_GT(far.b, 245);
    eng::RenderSettings::of(h->engine()).reset();
}

TEST_F(Renderer, SkyGradientAndItsTint) {
    std::shared_ptr<eng::SkyMaterial> sky = eng::SkyMaterial::create(eng::SkyPreset::Day);
    draw([&](eng::Scene& s) {
        eng::RenderSettings::of(s.engine()).reset();
        eng::RenderSettings::of(s.engine()).skybox = sky;
        camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
    });
    // The camera looks level, so the middle row is the horizon and the top row is about 30 degrees
    // up.
    const Rgba top = at(0.5f, 0.02f), horizon = at(0.5f, 0.5f);
    EXPECT_GT(top.b, top.r + 60) << "blue overhead";
    EXPECT_GT(horizon.r, top.r + 40) << "paler at the horizon";
    // The render settings share this material, so an edit after the scene is built shows in the
    // next frame.
    sky->setColor("_Tint", Vec4(0.25f, 0.25f, 0.25f, 1.0f));  // half of neutral
    redraw();
    const Rgba dim = at(0.5f, 0.02f);
    EXPECT_NEAR(dim.b, top.b / 2, 3);
    eng::RenderSettings::of(h->engine()).reset();
}

// The grade over the material: in full it paints the sky in its own
// colours (an orange horizon, a dark red zenith); at 0 the material is as it was.
TEST_F(Renderer, SkyGradeRecoloursTheSkyByItsAmount) {
    std::shared_ptr<eng::SkyMaterial> sky = eng::SkyMaterial::create(eng::SkyPreset::Day);
    draw([&](eng::Scene& s) {
        eng::RenderSettings::of(s.engine()).reset();
        eng::RenderSettings::of(s.engine()).skybox = sky;
        camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
    });
    const Rgba plainTop = at(0.5f, 0.02f);
    eng::SkyGrade& grade = eng::RenderSettings::of(h->engine()).skyGrade;
    grade.amount = 1.0f;
    grade.zenith = {0.4f, 0.1f, 0.1f};
    grade.horizon = {0.9f, 0.45f, 0.1f};
    redraw();
    const Rgba top = at(0.5f, 0.02f), horizon = at(0.5f, 0.5f);
    EXPECT_GT(top.r, top.b + 40) << "red overhead, not the day's blue";
    EXPECT_GT(horizon.r, horizon.b + 100) << "orange at the horizon";
    grade.amount = 0.0f;
    redraw();
    EXPECT_NEAR(at(0.5f, 0.02f).b, plainTop.b, 2);
    eng::RenderSettings::of(h->engine()).reset();
}

// Half-way through its crossing a vertical band sits in the middle of the
// widget and lights only there; while resting nothing changes.
TEST_F(Renderer, ShineSweepsAcrossItsWidget) {
    eng::ShineEffect* shine = nullptr;
    draw([&](eng::Scene& s) {
        auto& canvas = s.create("Canvas");
        canvas.add<eng::ui::Canvas>(
            [](eng::ui::Canvas& c) { c.scaleMode = eng::ui::ScaleMode::ConstantPixelSize; });
        auto& icon = s.create("Icon", &canvas);
        eng::ui::RectTransform::of(icon).stretchToParent();
        icon.add<eng::ui::Image>([](eng::ui::Image& i) { i.color = Vec4(0.4f, 0.4f, 0.4f, 1.0f); });
        shine = &icon.add<eng::ShineEffect>([](eng::ShineEffect& e) {
            e.width = 0.2f;
            e.rotation = 0.0f;
            e.softness = 0.0f;
            e.brightness = 1.0f;
            e.gloss = 1.0f;
            e.duration = 1.0f;
            e.loopDelay = 1.0f;
        });
    });
    // The frame run by draw has already moved the sweep on; stop and play put it back at the
    // start, so that advance leads to a known place.
    shine->stop();
    shine->play();
    // 0.5 s of a 1 s crossing is the middle. The frame in redraw moves the band slightly further,
    // which its width absorbs.
    shine->advance(0.5f);
    redraw();
    EXPECT_GT(at(0.5f, 0.5f).r, 240) << "the band: grey plus white";
    EXPECT_NEAR(at(0.1f, 0.5f).r, 102, 2);
    EXPECT_NEAR(at(0.9f, 0.5f).r, 102, 2);
    // Now about 1.2 s in: the crossing ended at 1 s and the next begins at 2 s.
    shine->advance(0.7f);  // resting between crossings
    redraw();
    EXPECT_NEAR(at(0.5f, 0.5f).r, 102, 2);
}

TEST_F(Renderer, CamerasDrawByDepthIntoTheirViewports) {
    draw([&](eng::Scene& s) {
        thing(s, eng::Mesh::box(Vec3(100, 100, 1)), Vec4(1, 0, 0, 1), Vec3(0, 0, 10));
        // Created before the main camera, so drawing in creation order would let the main camera
        // cover it; its depth of 1 must put it on top.
        auto& inset = s.create("Inset");
        inset.add<eng::Camera>([](eng::Camera& c) {
            c.depth = 1;
            c.viewport = Vec4(0.5f, 0.0f, 0.5f, 0.5f);  // bottom-right quarter
            c.clearColor = Vec4(0, 1, 0, 1);
        });
        inset.setPosition(Vec3(0, 0, 20));  // past the wall: nothing but its clear colour
        camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
    });
    EXPECT_TRUE(isRed(at(0.25f, 0.25f)));
    EXPECT_TRUE(isRed(at(0.25f, 0.75f)));
    // The viewport's y counts from the bottom and at counts from the top, so a viewport of 0 to
    // 0.5 is sampled at 0.75.
    const Rgba inset = at(0.75f, 0.75f);
    EXPECT_GT(inset.g, 240);
    EXPECT_LT(inset.r, 10);
}

TEST_F(Renderer, WidgetsDrawOverTheSceneAndScreenshotsAreWritten) {
    draw([&](eng::Scene& s) {
        camera(s, Vec3(0, 0, 0), Vec3(0, 0, 10));
        auto& canvas = s.create("Canvas");
        canvas.add<eng::ui::Canvas>(
            [](eng::ui::Canvas& c) { c.scaleMode = eng::ui::ScaleMode::ConstantPixelSize; });
        auto& panel = s.create("Panel", &canvas);
        // With a constant pixel size these are window pixels: 100 x 60 of 320 x 180 ends at 0.31
        // across and a third down, short of the centre sampled below.
        eng::ui::RectTransform::of(panel).place(eng::Vec2(0, 1), eng::Vec2(100, 60));  // top-left corner
        panel.add<eng::ui::Image>([](eng::ui::Image& i) { i.color = Vec4(1, 0, 0, 1); });
        auto& label = s.create("Label", &canvas);
        eng::ui::RectTransform::of(label).place(eng::Vec2(1, 0), eng::Vec2(150, 60));  // bottom-right
        label.add<eng::ui::Text>([](eng::ui::Text& t) {
            t.text = "88888";
            t.fontSize = 40;
        });
    });
    EXPECT_TRUE(isRed(at(0.05f, 0.05f)));
    EXPECT_TRUE(isClear(at(0.5f, 0.5f)));
    int lit = 0;
    // These rows and columns are the label's own rectangle, which the red panel does not reach, so
    // a high red value here comes from the text.
    for (int y = height - 60; y < height; ++y) {
        for (int x = width - 150; x < width; ++x) {
            if (pixels[static_cast<size_t>((y * width + x) * 4)] > 200) ++lit;
        }
    }
    EXPECT_GT(lit, 200) << "the text is drawn";

    const auto file = h->dataDir() / "shots" / "frame.png";
    // The request is served by a frame, so the result is read only after the next one has run.
    renderer->requestScreenshot(file);
    h->frame();
    ASSERT_TRUE(renderer->lastScreenshot().ok) << renderer->lastScreenshot().error;
    int w = 0, hgt = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, so png[0] and png[1] are the first
    // pixel's red and green; n receives the file's own channel count.
    unsigned char* png = stbi_load(file.string().c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(hgt, height);
    EXPECT_GT(png[0], 200);  // the red panel in the top-left corner: rows start at the top
    EXPECT_LT(png[1], 40);
    stbi_image_free(png);
}

}  // namespace

namespace {

// A picture that is there but cannot be read is reported by its path as
// damaged; one that is not there as not found.
TEST_F(Renderer, ADamagedPictureIsReportedByItsPathAsDamaged) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("offroad-damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    std::ofstream(dir / "textures" / "water_0.png") << "not a picture";
    h->engine().app().setShippedDataPath(dir);
    draw([&](eng::Scene& s) {
        camera(s, Vec3(0, 0, -5), Vec3(0, 0, 0));
        for (const char* name : {"water_0", "gone"}) {
            auto& o = thing(s, eng::Mesh::box(Vec3(1, 1, 1)), Vec4(1, 1, 1, 1), Vec3(0, 0, 0));
            o.get<eng::MeshRenderer>()->material->setTexture("_MainTex", name);
        }
    });
    const std::string picture = (dir / "textures" / "water_0.png").string();
    EXPECT_TRUE(
        h->log().contains("Texture \"water_0\": the picture " + picture + " is damaged and cannot be read ("))
        << h->log().texts().size();
    EXPECT_FALSE(h->log().contains("Texture \"water_0\" not found"));
    EXPECT_TRUE(h->log().contains("Texture \"gone\" not found"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A camera whose picture is held (a dialogue over it) shows what it drew as
// the hold began, whatever moves behind; released, it draws live again.
TEST_F(Renderer, AHeldPictureStaysAsDrawnUntilReleased) {
    eng::Camera* cam = nullptr;
    eng::SceneObject* box = nullptr;
    draw([&](eng::Scene& s) {
        cam = camera(s, Vec3(0, 0, -5), Vec3(0, 0, 0)).get<eng::Camera>();
        box = &thing(s, eng::Mesh::box(Vec3(2.0f)), Vec4(1, 0, 0, 1), Vec3(0, 0, 0));
    });
    ASSERT_TRUE(isRed(at(0.5f, 0.5f)));
    cam->pictureHolds = 1;
    redraw();
    box->setPosition(Vec3(0, 50, 0));
    redraw();
    redraw();
    EXPECT_TRUE(isRed(at(0.5f, 0.5f))) << "the held picture, drawn before the box went";
    cam->pictureHolds = 0;
    redraw();
    EXPECT_TRUE(isClear(at(0.5f, 0.5f))) << "drawn live again";
}

}  // namespace
