// Files written in the data folder never through a symbolic link: appending
// and replacing write the file itself, and refuse a link (or anything that is
// not a regular file) in its place, leaving the link's target untouched.
#include "engine/base/data_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("offroad-data-file-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(DataFile, AppendsAndReplacesTheFileItself) {
    Folder dir;
    const auto file = dir.path / "analytics.jsonl";
    EXPECT_EQ(eng::appendDataFile(file, "one\n"), "");
    EXPECT_EQ(eng::appendDataFile(file, "two\n"), "");
    EXPECT_EQ(readFile(file), "one\ntwo\n");
    EXPECT_EQ(eng::replaceDataFile(file, "whole"), "");
    EXPECT_EQ(readFile(file), "whole");
    EXPECT_FALSE(fs::exists(dir.path / "analytics.jsonl.tmp"));
}

TEST(DataFile, NeverWritesThroughALinkOrIntoWhatIsNotAFile) {
    Folder dir;
    const auto target = dir.path / "target";
    std::ofstream(target) << "keep";
    const auto link = dir.path / "analytics.jsonl";
    fs::create_symlink(target, link);
    const std::string refused = "it is a symbolic link, which the game does not follow in its data folder";
    EXPECT_EQ(eng::appendDataFile(link, "x"), refused);
    EXPECT_EQ(readFile(target), "keep");

    // A link planted at the temporary name is removed, not followed; one at
    // the file itself is replaced by the new file.
    const auto stored = dir.path / "settings.xml";
    fs::create_symlink(target, dir.path / "settings.xml.tmp");
    fs::create_symlink(target, stored);
    EXPECT_EQ(eng::replaceDataFile(stored, "new"), "");
    EXPECT_EQ(readFile(target), "keep");
    EXPECT_FALSE(fs::is_symlink(stored));
    EXPECT_EQ(readFile(stored), "new");

    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0644), 0);
    EXPECT_NE(eng::appendDataFile(dir.path / "fifo", "x"), "") << "never waits for a reader either";
    fs::create_directory(dir.path / "folder");
    EXPECT_NE(eng::appendDataFile(dir.path / "folder", "x"), "");
}

}  // namespace
