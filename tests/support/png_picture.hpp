#pragma once
// A PNG screenshot read back for window tests: pixels, and the measures the
// tests use to tell a real picture from a blank one.
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace testsupport {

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

}  // namespace testsupport
