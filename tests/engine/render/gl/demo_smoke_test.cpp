// The real offroad program in a window: it renders the demo scene to PNG
// screenshots through the automation driver, and switching greyscale on
// turns the 3D view grey.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/window.hpp"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* p = stbi_load(file.string().c_str(), &width, &height, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        stbi_image_free(p);
        return true;
    }
    const unsigned char* at(int x, int y) const { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
    // Share of pixels in the middle of the view (clear of the interface and
    // the mirror) whose channels are equal within `tolerance`.
    double greyShare(int tolerance = 2) const {
        int grey = 0, total = 0;
        for (int y = height * 30 / 100; y < height * 75 / 100; ++y) {
            for (int x = width * 25 / 100; x < width * 65 / 100; ++x) {
                const unsigned char* p = at(x, y);
                ++total;
                if (std::abs(p[0] - p[1]) <= tolerance && std::abs(p[1] - p[2]) <= tolerance) ++grey;
            }
        }
        return total ? static_cast<double>(grey) / total : 0.0;
    }
    size_t distinctColours() const {
        std::set<unsigned> seen;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            seen.insert(static_cast<unsigned>(rgba[i]) << 16 | static_cast<unsigned>(rgba[i + 1]) << 8 |
                        rgba[i + 2]);
        }
        return seen.size();
    }
};

TEST(DemoSmoke, RendersTheDemoSceneAndGreyscaleTurnsItGrey) {
    if (!eng::displayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset): run under Xvfb";
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    ASSERT_TRUE(std::filesystem::exists(binary)) << "build the offroad target first: " << binary;

    const auto dir = std::filesystem::temp_directory_path() / ("offroad-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto colour = dir / "colour.png", grey = dir / "grey.png", script = dir / "script.txt";
    {
        std::ofstream s(script);
        s << "frames 10\n"
          << "screenshot " << colour.string() << "\n"
          << "key G\n"
          << "screenshot " << grey.string() << "\n"
          << "expect text Canvas/Status = Weather: Day\n";
    }
    // The program under AddressSanitizer: leaks of Mesa and D-Bus at exit are not the game's.
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" + binary.string() +
                                "\" --scene Demo --no-vsync --data-dir \"" + (dir / "data").string() +
                                "\" --drive \"" + script.string() + "\" > \"" + (dir / "out.jsonl").string() +
                                "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.jsonl");
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << log;

    Picture a, b;
    ASSERT_TRUE(a.load(colour)) << log;
    ASSERT_TRUE(b.load(grey)) << log;
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_GT(a.distinctColours(), 500u) << "not blank";
    EXPECT_LT(a.greyShare(), 0.2) << "the day scene is colourful";
    EXPECT_GT(b.greyShare(), 0.99) << "greyscale on";
    EXPECT_NE(a.rgba, b.rgba);
    std::filesystem::remove_all(dir);
}

}  // namespace
