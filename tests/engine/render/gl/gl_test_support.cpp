/*
 * Opens one window per test suite and gives each test its own harness and renderer on it. draw
 * builds a scene and goes on to redraw, which keeps the frame's pixels; at samples that kept copy,
 * so one of the two must run first.
 */
#include "gl_test_support.hpp"

#include <cstdlib>
#include <string>

namespace gltest {

std::unique_ptr<eng::Window>& GlScene::window() {
    static std::unique_ptr<eng::Window> w;
    return w;
}

std::string& GlScene::windowError() {
    static std::string e;
    return e;
}

void GlScene::SetUpTestSuite() {
    if (window() || !eng::displayAvailable()) return;
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    o.resizable = false;
    // A failed open only leaves its text here; SetUp then fails each test with it.
    window() = eng::Window::open(o, &windowError());
}

void GlScene::SetUp() {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    ASSERT_TRUE(window()) << windowError();
    // The second round of these tests runs on OpenGL ES 3 (OFFROAD_GLES=1);
    // the window falls back to desktop GL when ES cannot be had, which
    // would leave ES untested.
    if (const char* gles = std::getenv("OFFROAD_GLES"); gles && std::string(gles) == "1") {
        ASSERT_TRUE(window()->isGles()) << "asked for OpenGL ES, got " << window()->glDescription();
    }
    // Goes with the fixture, before TearDownTestSuite closes the window its renderer was given.
    h = std::make_unique<eng::testing::Harness>();
    renderer = &h->engine().addService<eng::Renderer>(*window());
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    renderer->presentEachFrame = false;
}

void GlScene::draw(const std::function<void(eng::Scene&)>& builder) {
    h->build(builder);
    redraw();
}

void GlScene::redraw() {
    h->frame();
    pixels = renderer->readPixels(&width, &height);
}

Rgba GlScene::at(float fx, float fy) const {
    // Clamped for the far edge: at width 320, fx = 1.0 gives 320, which becomes 319.
    const int x = std::clamp(static_cast<int>(fx * static_cast<float>(width)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(fy * static_cast<float>(height)), 0, height - 1);
    // Four bytes per pixel, row after row; the fourth is dropped.
    const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
    return {p[0], p[1], p[2]};
}

}  // namespace gltest
