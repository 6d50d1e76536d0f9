// Exact replays: a run of the autopilot recorded with --record-inputs and
// played back with --replay ends in the same saved progress and vehicle
// pose, bit for bit; a recording with other inputs does not, and says where.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string output;
};

// Runs offroad with `args` (stdout and stderr into one text), ended by
// timeout(1) after 100 s.
Ran offroad(const std::string& args, const fs::path& folder) {
    const fs::path out = folder / "output.txt";
    const std::string command = "SDL_AUDIODRIVER=dummy timeout -s KILL 100 " +
                                (fs::path(OFFROAD_BINARY_DIR) / "offroad").string() + " " + args + " >" +
                                out.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Replay : public ::testing::Test {
protected:
    Replay() : folder(fs::temp_directory_path() / ("offroad-replay-test-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Replay() override { fs::remove_all(folder); }

    // Level 0 driven to its end by the autopilot, recorded.
    fs::path recordAutopilotRun() {
        const fs::path script = folder / "drive.txt";
        // A first start shows the privacy notice and the daily reward
        // calendar over the menu; a player closes them before Play.
        std::ofstream(script) << "until active MainMenu = true 10\n"
                                 "until active Notices/PrivacyDialogue = true 10\n"
                                 "click Notices/PrivacyDialogue/Panel/DoneButton\n"
                                 "until active Canvas/DailyRewardDialogue = true 10\n"
                                 "click Canvas/DailyRewardDialogue/Panel/CloseButton\n"
                                 "click Canvas/PlayButton\n"
                                 "until active GameController = true 30\n"
                                 "frames 30\n"
                                 "autopilot on\n"
                                 "until active Screens/RandomCardScreen = true 90\n"
                                 "click Screens/RandomCardScreen/Panel/Card1\n"
                                 "click Screens/RandomCardScreen/Panel/DoneButton\n"
                                 "until active Screens/GameCompleteScreen = true 10\n";
        const fs::path recording = folder / "run.inputs";
        const Ran r = offroad("--headless --data-dir " + (folder / "data").string() + " --record-inputs " +
                                  recording.string() + " --drive " + script.string(),
                              folder);
        EXPECT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        return recording;
    }

    fs::path folder;
};

}  // namespace

TEST_F(Replay, AnAutopilotRunReplaysToTheSameSavedStateAndPose) {
    const fs::path recording = recordAutopilotRun();
    const std::string text = read(recording);
    EXPECT_NE(text.find("final saved int BestTime_L0_V0_M0 "), std::string::npos) << "the level was finished";
    EXPECT_NE(text.find("\nfinal pose "), std::string::npos);
    EXPECT_EQ(text.find("final pose none"), std::string::npos) << "the run ended in the gameplay scene";

    const Ran replayed = offroad("--replay " + recording.string(), folder);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("the same saved progress and vehicle pose as recorded"), std::string::npos)
        << replayed.output;

    // Other inputs: the autopilot let go of the car for a second on the way.
    std::string spoilt = text;
    size_t at = 0;
    int changed = 0;
    for (int frame = 0; (at = spoilt.find("\nframe ", at + 1)) != std::string::npos; ++frame) {
        const size_t end = spoilt.find('\n', at + 1);
        if (frame >= 1200 && frame < 1260 && spoilt.compare(end - 2, 2, " 1") == 0) {
            spoilt[end - 1] = '0';
            ++changed;
        }
    }
    ASSERT_EQ(changed, 60) << "the autopilot drove at those frames";
    std::ofstream(folder / "other.inputs") << spoilt;
    const Ran other = offroad("--replay " + (folder / "other.inputs").string(), folder);
    EXPECT_EQ(other.status, 1) << other.output;
    EXPECT_NE(other.output.find("vehicle pose: recorded"), std::string::npos) << other.output;
    EXPECT_NE(other.output.find("difference(s) from the recording"), std::string::npos) << other.output;
}

TEST_F(Replay, AFileThatIsNoRecordingIsRefusedNamingTheOption) {
    std::ofstream(folder / "notes.txt") << "hello\n";
    const Ran r = offroad("--replay " + (folder / "notes.txt").string(), folder);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("--replay"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("not an input recording"), std::string::npos) << r.output;
}
