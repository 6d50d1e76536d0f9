#pragma once
// A shared small window for the tests that draw with OpenGL. They need a
// display (the project's test script starts Xvfb) and skip without one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"

namespace gltest {

struct Rgba {
    int r, g, b;
};

class GlScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite();
    static void TearDownTestSuite() { window().reset(); }
    void SetUp() override;

    // Builds the scene, runs a frame and keeps its picture.
    void draw(const std::function<void(eng::Scene&)>& builder);
    void redraw();
    Rgba at(float fx, float fy) const;  // fractions of the picture, origin top-left

    static std::unique_ptr<eng::Window>& window();
    static std::string& windowError();

    std::unique_ptr<eng::testing::Harness> h;
    eng::Renderer* renderer = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace gltest
