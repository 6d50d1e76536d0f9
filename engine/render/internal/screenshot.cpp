/*
 * Checks a pixel buffer against its stated size, creates the target folder and writes the pixels
 * out through stb_image_write.
 */
#include "engine/render/internal/screenshot.hpp"

#include <stb_image_write.h>

namespace eng::render::detail {

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    // ec keeps a failed folder creation from throwing; if the folder is missing, the write below
    // fails and reports it.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace eng::render::detail
