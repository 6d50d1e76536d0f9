// The same pictures on both kinds of context: the real game, in this process
// with a fixed frame time, draws the main menu and level 0 once on desktop
// OpenGL and once on OpenGL ES 3 (as a phone draws), and the two pictures
// must agree. What differs is only how the two drivers round: at most 1.5
// levels per channel on average, and at most 1 % of the channels more than
// 24 levels apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/automation/automation_driver.hpp"
#include "content/install_services.hpp"
#include "content/register_scenes.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "engine/testing/harness.hpp"
#include "tests/support/driver_lines.hpp"

namespace {

struct Difference {
    double mean = 0;      // levels per channel
    double farShare = 0;  // channels more than 24 levels apart
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    long long sum = 0, far = 0, n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (i % 4 == 3) continue;
        const int delta = std::abs(a[i] - b[i]);
        sum += delta;
        far += delta > 24;
        ++n;
    }
    if (n == 0) return {};
    return {static_cast<double>(sum) / static_cast<double>(n),
            static_cast<double>(far) / static_cast<double>(n)};
}

struct Pictures {
    std::vector<uint8_t> menu, level;
    std::string context;
};

// Plays to the main menu and into level 0 on a window of the given kind,
// keeping a picture of each.
void play(bool gles, Pictures& out) {
    eng::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    o.resizable = false;
    o.gles = gles;
    std::string error;
    auto window = eng::Window::open(o, &error);
    ASSERT_TRUE(window) << error;
    out.context = window->glDescription();
    ASSERT_EQ(window->isGles(), gles)
        << "asked for " << (gles ? "ES" : "desktop GL") << ", got " << out.context;

    eng::testing::HarnessOptions options;
    options.installServices = [](eng::Engine& e) { content::installServices(e); };
    eng::testing::Harness h(options);
    auto& renderer = h.engine().addService<eng::Renderer>(*window);
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    renderer.presentEachFrame = false;
    registerScenes(h.engine().scenes());
    automation::HeadlessHost host(h.engine());
    automation::AutomationDriver driver(h.engine(), host);
    int line = 0;
    const auto run = [&](const std::string& command) {
        ASSERT_TRUE(testsupport::run(driver, line, command));
    };
    int w = 0, hgt = 0;
    h.engine().scenes().load(std::string(firstSceneName()));
    h.frame();
    run("until active MainMenu = true 20");
    run("frames 30");
    out.menu = renderer.readPixels(&w, &hgt);
    run("save int SelectedLevel 0");
    run("scene Gameplay");
    run("until active GameController = true 30");
    run("frames 60");
    out.level = renderer.readPixels(&w, &hgt);
}

TEST(GlesPictures, MenuAndLevelMatchTheDesktopPictures) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    Pictures desktop, es;
    ASSERT_NO_FATAL_FAILURE(play(false, desktop));
    ASSERT_NO_FATAL_FAILURE(play(true, es));
    ASSERT_EQ(desktop.menu.size(), es.menu.size());
    ASSERT_EQ(desktop.level.size(), es.level.size());
    for (const auto& [name, a, b] :
         {std::tuple{"menu", &desktop.menu, &es.menu}, std::tuple{"level 0", &desktop.level, &es.level}}) {
        SCOPED_TRACE(name);
        const Difference d = compare(*a, *b);
        std::printf("%s: mean difference %.3f levels, %.4f %% of channels over 24 apart\n", name, d.mean,
                    100 * d.farShare);
        EXPECT_LE(d.mean, 1.5) << desktop.context << " against " << es.context;
        EXPECT_LE(d.farShare, 0.01) << desktop.context << " against " << es.context;
        size_t lit = 0;
        for (size_t i = 0; i < b->size(); i += 4) lit += (*b)[i] + (*b)[i + 1] + (*b)[i + 2] > 30;
        EXPECT_GT(lit, b->size() / 8) << "the ES picture is not blank";
    }
}

}  // namespace
