#pragma once
// Shared set-up of the publisher tests: a harness whose shipped data folder
// is the repository's assets/ (or an empty folder), and file helpers. Each
// test's harness is a fresh engine, so a fresh run of the class-wide
// publisher state; a test that needs another fresh run restarts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/testing/harness.hpp"

namespace game::testing {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::filesystem::path repoAssets() {
    return std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
}

// A settings document with `body` inside its root element.
inline std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AdvertisementSettings>\n" + body +
           "\n</AdvertisementSettings>\n";
}

class PublisherTest : public ::testing::Test {
protected:
    // A harness on the repository's assets (the default) or on `shipped`.
    eng::testing::Harness& harness(std::filesystem::path shipped = {}) {
        if (!harness_) {
            eng::testing::HarnessOptions options;
            options.shippedDataPath = std::move(shipped);
            harness_ = std::make_unique<eng::testing::Harness>(options);
        }
        return *harness_;
    }

    // An empty shipped data folder: no settings records, no shipped document.
    std::filesystem::path emptyShippedFolder() {
        auto dir =
            std::filesystem::temp_directory_path() /
            ("offroad-empty-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        cleanup_.push_back(dir);
        return dir;
    }

    ~PublisherTest() override {
        harness_.reset();
        for (const auto& d : cleanup_) std::filesystem::remove_all(d);
    }

    std::unique_ptr<eng::testing::Harness> harness_;
    std::vector<std::filesystem::path> cleanup_;
};

}  // namespace game::testing
