#pragma once
// Runs the real game program in a window (under the test's display) with a
// driver script, for the tests that look at its screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace testsupport {

struct WindowedRun {
    int status = -1;  // as std::system gives it
    std::string log;  // the driver's result lines and the game's own output
    bool timedOut() const { return WIFEXITED(status) && WEXITSTATUS(status) == 124; }
};

// A driver script of these lines.
inline std::string scriptOf(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Plays `script` with a fresh data folder under `dir`. The game bounds every
// wait of the script itself; `timeout` bounds the run as a whole, should the
// game stop answering. Under AddressSanitizer, Mesa's and D-Bus's
// allocations kept until exit are not the game's leaks.
//
// The tests run once on desktop OpenGL and once more on OpenGL ES 3 (ctest
// sets OFFROAD_GLES=1 for the second round). The game falls back from one
// to the other when a context cannot be made; a test that asked for ES and
// drew on desktop GL would prove nothing, so that fails here.
inline WindowedRun runWindowed(const std::filesystem::path& dir, const std::string& script,
                               const std::string& extraArgs = "") {
    const std::filesystem::path binary = std::filesystem::path(OFFROAD_BINARY_DIR) / "offroad";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -k 10 240 \"" +
                                binary.string() + "\" --no-vsync " + extraArgs + " --data-dir \"" +
                                (dir / "data").string() + "\" --drive \"" + (dir / "script.txt").string() +
                                "\" > \"" + (dir / "out.jsonl").string() + "\" 2>&1";
    WindowedRun run;
    run.status = std::system(command.c_str());
    std::ifstream out(dir / "out.jsonl");
    run.log.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    const char* gles = std::getenv("OFFROAD_GLES");
    if (gles && std::string(gles) == "1" && run.log.find(": OpenGL ES 3") == std::string::npos)
        ADD_FAILURE() << "OFFROAD_GLES=1, but the game did not draw on an OpenGL ES 3 context:\n" << run.log;
    return run;
}

}  // namespace testsupport
