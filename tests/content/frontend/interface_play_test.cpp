// The interface utilities in the real scenes, through the automation driver:
// the loading screen's rotating tips and timed switches, the menu dialogues
// that slide in, and the daily reward row kept inside its panel on desktop
// and phone-shaped screens.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/automation/automation_driver.hpp"
#include "content/register_scenes.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"
#include "frontend/zelk_application.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "rewards/daily_rewards.hpp"
#include "tests/support/driver_lines.hpp"
#include "ui/random_help.hpp"
#include "ui/ui_slide_in.hpp"

namespace {

class Interface : public ::testing::Test {
protected:
    Interface() : host(h.engine()), driver(h.engine(), host) { registerScenes(h.engine().scenes()); }
    // The screen size is static: without this reset a phone shape set by one test would carry over
    // into the next one in the same process.
    ~Interface() override { eng::ui::Screen::setSize(eng::ui::Screen::kDefaultSize); }

    nlohmann::ordered_json exec(const std::string& line) { return testsupport::exec(driver, lineNo, line); }
    bool run(const std::string& line) { return testsupport::run(driver, lineNo, line); }
    std::string text(const std::string& path) {
        const auto r = exec("text " + path);
        EXPECT_TRUE(r.value("ok", false)) << r.dump();
        return r.value("value", std::string());
    }
    eng::ui::Rect rect(const std::string& path) {
        eng::SceneObject* o = h.engine().findPathAnyState(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->get<eng::ui::RectTransform>() : nullptr;
        return r ? r->screenRect() : eng::ui::Rect{};
    }

    // The real loading scene's content with its opener switched off, so the
    // loading screen stays up with its tips instead of moving on.
    void holdLoadingScreen() {
        h.build(
            [](eng::Scene& s) {
                content::buildLoadingScene(s);
                s.findPath("Opener")->setActive(false);
                s.findPath("Canvas/LoadingScreen")->setActive(true);
            },
            "ZELKInGameLoadingAnimated");
        ASSERT_TRUE(run("until active Canvas/LoadingScreen/Hint = true 5"));
        run("frames 2");
    }

    // Declared first because the host and driver are built from its engine, and so destroyed after
    // them.
    eng::testing::Harness h;
    automation::HeadlessHost host;
    automation::AutomationDriver driver;
    int lineNo = 0;
};

const char* const kTip = "Canvas/LoadingScreen/Hint";

}  // namespace

TEST_F(Interface, LoadingTipsShowEveryTipOnceARoundAndNeverTheSameTwiceInARow) {
    holdLoadingScreen();
    auto* help = h.engine().findPathAnyState(kTip)->get<game::RandomHelp>();
    ASSERT_NE(help, nullptr);
    const size_t n = help->texts.size();
    ASSERT_GE(n, 3u);
    // A tip changes every 5 s: read one in the middle of each showing, over
    // two full rounds and the first tip of a third.
    std::vector<std::string> shown{text(kTip)};
    // Moves the reads off the moments of change: tips switch at about 5, 10, 15 s and the reads
    // fall at about 8, 13, 18 s.
    run("wait 3");
    for (size_t k = 1; k < 2 * n + 1; ++k) {
        run("wait 5");
        shown.push_back(text(kTip));
    }
    for (size_t round = 0; round < 2; ++round) {
        // Round r covers reads r*n to (r+1)*n - 1. With 3 tips, reads 0-2 and 3-5 must each hold 3
        // different texts, which leaves no tip out.
        const std::set<std::string> distinct(shown.begin() + static_cast<long>(round * n),
                                             shown.begin() + static_cast<long>((round + 1) * n));
        EXPECT_EQ(distinct.size(), n) << "round " << round << " repeats a tip";
        for (const auto& tip : distinct)
            EXPECT_NE(std::find(help->texts.begin(), help->texts.end(), tip), help->texts.end()) << tip;
    }
    // Also compares across the ends of rounds, which the sets above cannot see: with 3 tips, reads
    // 2 and 3, then 5 and 6. The extra last read is there for the second pair.
    for (size_t k = 1; k < shown.size(); ++k) EXPECT_NE(shown[k], shown[k - 1]) << "tip " << k;
}

TEST_F(Interface, TheLoadingScreenShowsTheChosenVehicleBlinksItsLabelAndOwnsUpToASlowLoad) {
    // The card is the chosen vehicle's, any of the table's, and stays.
    const auto table = game::vehicleTable();
    for (const int chosen : {0, static_cast<int>(table.size()) - 1}) {
        h.store().setInt(game::keys::SelectedVehicleNum, chosen);
        holdLoadingScreen();
        const std::string name(table[static_cast<size_t>(chosen)].name);
        const std::string card = "Canvas/LoadingScreen/VehicleCards/" + name;
        run("expect text " + card + "/Text = " + name);
        EXPECT_EQ(h.engine().findPathAnyState("Canvas/LoadingScreen/VehicleCards")->childCount(), 1u);
    }
    run("wait 6");
    run("expect active Canvas/LoadingScreen/VehicleCards/" + std::string(table.back().name) + " = true");
    run("expect active Canvas/LoadingScreen/LoadingLabel = true");
    run("expect active Canvas/LoadingScreen/SlowLoadNotice = false");
    ASSERT_TRUE(run("until active Canvas/LoadingScreen/SlowLoadNotice = true 10"));
    run("expect active Canvas/LoadingScreen/LoadingLabel = false");
}

TEST_F(Interface, AMenuDialogueSlidesUpIntoPlaceWithinHalfASecond) {
    game::AdInitializer::DailyRewardCheck() = true;  // no calendar over the menu
    // This count lasts across scenes and decides when the rate-us panel opens; at zero that panel
    // stays off the menu.
    game::ZELKApplication::MainMenuDisplayCount() = 0;
    ASSERT_TRUE(run("scene MainMenu"));
    ASSERT_TRUE(run("until active MainMenu = true 10"));
    run("frames 2");
    // Measured before the first opening, while no slide has moved the panel, so it is the
    // reference for both openings.
    const eng::ui::Rect resting = rect("Canvas/NewGameWarning/Panel");
    ASSERT_TRUE(run("click Canvas/NewGameButton"));
    run("frames 1");
    const float H = eng::ui::Screen::height();
    // On a screen 720 high the panel must start more than 360 below its resting place.
    EXPECT_GT(rect("Canvas/NewGameWarning/Panel").y, resting.y + H * 0.5f) << "it starts below the screen";
    run("frames 30");
    EXPECT_NEAR(rect("Canvas/NewGameWarning/Panel").y, resting.y, 1.0f);
    // Tighter than the check on y because the slide is vertical: x should not move at all.
    EXPECT_NEAR(rect("Canvas/NewGameWarning/Panel").x, resting.x, 0.01f);
    auto* slide = h.engine().findPathAnyState("Canvas/NewGameWarning/Panel")->get<game::UI_SlideIn>();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->arrived(1.0f));
    // Closed and opened again: it slides in again, to the same place.
    ASSERT_TRUE(run("click Canvas/NewGameWarning/Panel/NoButton"));
    ASSERT_TRUE(run("click Canvas/NewGameButton"));
    run("frames 31");
    // Compared with the first measurement, so any drift left by the earlier slide would show.
    EXPECT_NEAR(rect("Canvas/NewGameWarning/Panel").y, resting.y, 1.0f);
    // The dialogue's panel paints from the published theme.
    run("expect saved float MainColorA = 0.94");
}

// Upright the week stands in rows of four and three, each day a seventh of the
// screen's width or more, so it reads and takes a thumb.
TEST_F(Interface, TheDailyRewardRowStaysInsideItsPanelOnDesktopAndPhoneScreens) {
    game::ZELKGameplaySettings::Instance().DailyRewards = true;
    for (const eng::Vec2 size :
         {eng::Vec2{1280, 720}, eng::Vec2{2400, 1080}, eng::Vec2{1080, 2400}, eng::Vec2{540, 1200}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        eng::ui::Screen::setSize(size);
        // Today is the first day, a middle one and the last one: the row scrolls.
        for (int next : {0, 3, 6}) {
            SCOPED_TRACE("day " + std::to_string(next + 1));
            game::AdInitializer::DailyRewardCheck() = false;
            h.store().setString(game::keys::LastSavedTime,
                                game::formatClaimTime(h.engine().wallClock().now() - std::chrono::hours(48)));
            h.store().setInt(game::keys::NextDailyRewardToShowIndex, next);
            ASSERT_TRUE(run("scene MainMenu"));
            ASSERT_TRUE(run("until active Canvas/DailyRewardDialogue = true 10"));
            run("frames 40");  // slid into place
            const eng::ui::Rect panel = rect("Canvas/DailyRewardDialogue/Panel");
            EXPECT_GE(panel.x, 0.0f);
            EXPECT_LE(panel.xMax(), size.x + 0.5f);
            EXPECT_GE(panel.y, 0.0f);
            EXPECT_LE(panel.yMax(), size.y + 0.5f);
            eng::SceneObject* row = h.engine().find("Canvas/DailyRewardDialogue/Panel/Days/Row");
            ASSERT_NE(row, nullptr);
            ASSERT_GE(row->childCount(), 7u);
            std::vector<float> rowTops;  // the top of each row of days, in order
            std::vector<int> perRow;
            for (eng::SceneObject* cell : row->children()) {
                if (!cell->activeInHierarchy()) continue;
                const eng::ui::Rect r = cell->get<eng::ui::RectTransform>()->screenRect();
                if (rowTops.empty() || std::abs(r.y - rowTops.back()) > 1.0f) {
                    rowTops.push_back(r.y);
                    perRow.push_back(0);
                }
                ++perRow.back();
                if (size.y > size.x) {
                    EXPECT_GE(r.width, size.x / 7.0f) << cell->path();
                }
                EXPECT_GE(r.x, panel.x - 0.5f) << cell->path();
                EXPECT_LE(r.xMax(), panel.xMax() + 0.5f) << cell->path();
                EXPECT_GE(r.y, panel.y - 0.5f) << cell->path();
                EXPECT_LE(r.yMax(), panel.yMax() + 0.5f) << cell->path();
            }
            if (size.y > size.x) {
                EXPECT_EQ(perRow, (std::vector<int>{4, 3}));
            } else {
                EXPECT_EQ(perRow, (std::vector<int>{7}));
            }
        }
    }
}

// On a phone held upright the vehicle selection frames the stand across the
// screen with the vehicle in the upper part, and stacks the name plate (the
// browse buttons either side of it) over the main button at the bottom.
TEST_F(Interface, TheVehicleSelectionStandsUprightOnAPhone) {
    const eng::Vec2 size{1080, 2400};
    eng::ui::Screen::setSize(size);
    h.store().setInt(game::keys::SelectedVehicleNum, 1);  // both browse buttons shown
    ASSERT_TRUE(run("scene BikeSelection"));
    ASSERT_TRUE(run("until active Canvas/VehicleSelection = true 10"));
    run("frames 3");
    EXPECT_TRUE(run("expect layout"));

    const eng::ui::Rect plate = rect("Canvas/VehicleSelection/InfoPlate");
    const eng::ui::Rect main = rect("Canvas/VehicleSelection/BuyButton");
    EXPECT_GT(main.y, size.y * 0.8f) << "the main button at the bottom";
    EXPECT_GT(main.width, size.x * 0.35f);
    EXPECT_LT(plate.yMax(), main.y) << "the plate over it";
    EXPECT_GT(plate.y, size.y * 0.7f);
    for (const char* browse : {"Canvas/VehicleSelection/PrevButton", "Canvas/VehicleSelection/NextButton"}) {
        const eng::ui::Rect b = rect(browse);
        EXPECT_NEAR(b.y + b.height / 2, plate.y + plate.height / 2, 3.0f)
            << browse << " level with the plate";
        EXPECT_GT(b.width, size.x * 0.12f) << browse;
    }

    // The stand's middle sits above the picture's middle and its rim reaches
    // across most of the width.
    eng::SceneObject* camera = h.engine().find("TurntableCamera");
    eng::SceneObject* stand = h.engine().find("VehicleStand");
    ASSERT_TRUE(camera && stand);
    const float fov = camera->get<eng::Camera>()->fieldOfView;
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    const float halfWidth = halfHeight * size.x / size.y;
    auto onScreen = [&](eng::Vec3 world) {
        const eng::Vec3 local = glm::inverse(camera->rotation()) * (world - camera->position());
        return eng::Vec2(local.x / local.z / halfWidth, local.y / local.z / halfHeight);
    };
    EXPECT_GT(onScreen(stand->position() + eng::Vec3(0, 0.8f, 0)).y, 0.1f) << "the vehicle in the upper part";
    const float rim = std::abs(onScreen(stand->position() + eng::Vec3(3.35f, 0, 0)).x);
    EXPECT_GT(rim, 0.8f) << "the stand across the screen";
    EXPECT_LT(rim, 1.0f) << "and whole";
}
