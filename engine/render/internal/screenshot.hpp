#pragma once
// Writing pictures to PNG files (screenshots).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::render::detail {

// `rgba` holds width × height pixels, 4 bytes each, rows from the top.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace eng::render::detail
