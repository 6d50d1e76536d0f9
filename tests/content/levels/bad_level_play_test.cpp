// Pressing Play with a broken level in the assets folder, through the
// automation driver as a player would: the game goes back to the main menu,
// which shows what was refused, and the error is logged.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "engine/testing/harness.hpp"
#include "tests/support/driven_game.hpp"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets folder, removed afterwards.
struct AssetsCopy {
    fs::path root = fs::temp_directory_path() / fmt::format("offroad-assets-{}-{}", ::getpid(), counter++);
    fs::path assets = root / "assets";
    AssetsCopy() {
        fs::create_directories(root);
        fs::copy(fs::path(OFFROAD_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    }
    ~AssetsCopy() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Replaces the `occurrence`-th "[" ... "]" route point of a level file's
    // text with `point`.
    void replacePoint(const std::string& file, int occurrence, const std::string& point) const {
        const fs::path path = assets / "levels" / file;
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        std::string text = ss.str();
        size_t at = text.find("\"centreLine\"");
        at = text.find('[', at);  // the route's own bracket
        for (int i = 0; i <= occurrence; ++i) at = text.find('[', at + 1);
        text.replace(at, text.find(']', at) + 1 - at, point);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Replaces the first `from` in a level file's text with `to`.
    void replaceText(const std::string& file, const std::string& from, const std::string& to) const {
        const fs::path path = assets / "levels" / file;
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        std::string text = ss.str();
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static inline int counter = 0;
};

struct Played {
    bool backInMenu = false;
    bool noticeActive = false;
    std::string message;
};

// Starts the game, presses Play and runs frames (bounded) until
// the main menu is back.
Played pressPlay(eng::testing::Harness& h) {
    automation::HeadlessHost host(h.engine());
    automation::AutomationDriver driver(h.engine(), host);
    registerScenes(h.engine().scenes());
    h.engine().scenes().load(std::string(firstSceneName()));
    const auto runUntil = [&](const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            host.frame();
            if (done()) return true;
        }
        return false;
    };
    Played p;
    if (!runUntil([&] { return h.engine().find("Canvas/PlayButton") != nullptr; }, 10 * 60)) {
        ADD_FAILURE() << "the main menu never opened";
        return p;
    }
    host.frame();
    testsupport::closeStartDialogues(h);
    const uint64_t loads = h.engine().scenes().loadCount();
    const auto click = driver.execute("click Canvas/PlayButton", 1);
    EXPECT_TRUE(click && (*click)["ok"].get<bool>()) << (click ? click->dump() : "");
    // Play opens the loading scene, whose loader waits 1 s of game time
    // before the build starts; 20 s of frames is far more than that.
    p.backInMenu = runUntil(
        [&] { return h.engine().scenes().loadCount() >= loads + 2 && h.engine().find("Canvas/PlayButton"); },
        20 * 60);
    if (!p.backInMenu) return p;
    const auto active = driver.execute("active Canvas/LoadFailure", 2);
    p.noticeActive = active && (*active)["ok"].get<bool>() && (*active)["value"].get<bool>();
    const auto text = driver.execute("text Canvas/LoadFailure/Message", 3);
    if (text && (*text)["ok"].get<bool>()) p.message = (*text)["value"].get<std::string>();
    // The notice breaks its text into lines at spaces.
    std::replace(p.message.begin(), p.message.end(), '\n', ' ');
    return p;
}

}  // namespace

TEST(BadLevelPlay, PressingPlayLandsBackInTheMainMenuWithTheMessage) {
    struct Case {
        const char* what;
        std::function<void(const AssetsCopy&)> breakIt;
        std::string expected;  // after the assets folder's path
    };
    const Case cases[] = {
        {"a coordinate far outside the level",
         [](const AssetsCopy& a) { a.replacePoint("level_03.json", 4, "[3e8, 0, 40]"); },
         "/levels/level_03.json: centreLine[4].x: 300000000 is outside the level's area"},
        {"a number too large to read",
         [](const AssetsCopy& a) { a.replacePoint("level_19.json", 2, "[0, 1e400, 20]"); },
         "/levels/level_19.json: centreLine[2].y: 1e400 is too large to be read as a number"},
        {"a pickup off the road",
         [](const AssetsCopy& a) {
             a.replaceText("level_07.json", R"("at": 0.84, "offset": 1.5)", R"("at": 0.84, "offset": 40)");
         },
         "/levels/level_07.json: pickups[3].offset: 40 is outside the level's road"},
        {"a pickup of no known kind",
         [](const AssetsCopy& a) {
             a.replaceText("level_12.json", R"("kind": "time")", R"("kind": "clock")");
         },
         "/levels/level_12.json: pickups[0].kind: expected one of \"time\", \"fuel\""},
        {"no levels folder", [](const AssetsCopy& a) { fs::remove_all(a.assets / "levels"); },
         "/levels: the levels folder is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsCopy copy;
        c.breakIt(copy);
        eng::testing::HarnessOptions options;
        options.shippedDataPath = copy.assets;
        eng::testing::Harness h(options);
        const Played p = pressPlay(h);
        ASSERT_TRUE(p.backInMenu) << "pressing Play went back to the main menu";
        EXPECT_TRUE(p.noticeActive);
        EXPECT_NE(p.message.find(copy.assets.string() + c.expected), std::string::npos) << p.message;
        EXPECT_TRUE(
            h.log().contains("Building scene \"Gameplay\" failed: " + copy.assets.string() + c.expected));
    }
}
