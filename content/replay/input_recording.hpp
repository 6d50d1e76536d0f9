#pragma once
// Exact replays: a run's inputs written frame by frame (`offroad
// --record-inputs FILE`) and played back headless (`offroad --replay FILE`).
// The engine is deterministic, so the same seed, the same starting saved
// progress and the same inputs at the same frame times end in the same saved
// progress and the same vehicle pose, bit for bit; a replay that ends
// anywhere else reports where it differs. A player's bug report becomes a
// failing test this way.
//
// The file is text, one record a line; numbers that must come back exactly
// (frame times, positions, float values) are written as the hexadecimal bits
// of their IEEE value, and text is percent-escaped (bytes outside '!'..'~'
// and '%' as %XX):
//   offroad-inputs 1                  the format version
//   game VERSION                      the game that recorded it
//   seed N                            the random source's seed
//   scene NAME                        the first scene
//   saved int|float|string KEY VALUE  the saved progress at the start, one a key
//   frame DT WALL AUTOPILOT           a frame: its real frame time (double bits),
//                                     the wall clock (nanoseconds since 1970) and
//                                     the autopilot's state (-1 none, 0 off, 1 on)
//   axes X0..X5 TILT AX AY AZ         the game-controller axes and the device tilt,
//                                     written when they change, before their frame
//   key NAME 0|1                      an event of the next frame: a key up or down,
//   pointer X Y -|0|1                 the pointer moved (- keeps its button) or pressed,
//   touch ID X Y -|0|1 0|1            a finger moved or went down or up (cancelled?)
//   set int|float|string KEY VALUE    saved progress written between two frames (by
//   unset KEY                         the automation driver's "save")
//   click PATH                        the automation driver's click on a widget and
//   scene NAME                        its scene load, between two frames
//   end FRAMES                        the end of the run, then what it ended in:
//   final pose none | X Y Z QX QY QZ QW
//   final saved int|float|string KEY VALUE
// Events precede the "frame" line of the frame they apply in. A recording
// cut short (the game was killed) replays as far as it goes.
//
// What a recording does not hold: files of the data folder other than the
// saved progress (downloaded publisher documents, ad_networks.json, ghosts),
// so a replay runs on a fresh data folder, and the window's size, so touches
// of a windowed run replay where they fell on a 1280x720 screen.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "engine/core/input.hpp"
#include "engine/store/store.hpp"

namespace eng {
class Engine;
}

namespace content {

inline constexpr int kInputRecordingVersion = 1;

// The pose the replay compares: the driven vehicle's, when a gameplay scene runs.
struct FinalPose {
    bool present = false;
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
FinalPose finalPoseOf(eng::Engine& engine);

// Records every frame of `engine` into `file` from its first frame on.
// Create it after the engine and before anything else writes the saved
// progress (the services are installed after it), so the recording starts
// from the progress the run started with; finish() after the last frame.
class InputRecorder : public eng::EngineService {
public:
    // False (with the reason) when the file cannot be created.
    static InputRecorder* install(eng::Engine& engine, const std::filesystem::path& file,
                                  const std::string& firstScene, std::string* error);

    void onFrameBegin(eng::Engine& engine) override;
    void onFrameEnd(eng::Engine& engine) override;
    // The automation driver acts between frames: a click on the widget at
    // `subject` ("click") or a scene load ("scene"). Called before the act;
    // afterDriverAction() after it, so that what it wrote is its own.
    void driverAction(eng::Engine& engine, std::string_view kind, std::string_view subject);
    void afterDriverAction(eng::Engine& engine);
    // Writes the end and what the run ended in, and closes the file.
    void finish(eng::Engine& engine);

    explicit InputRecorder(std::ofstream out) : out_(std::move(out)) {}

private:
    void writeSavedChanges(eng::Engine& engine);

    std::ofstream out_;
    std::vector<float> lastAxes_;
    std::vector<eng::Store::Saved> savedAtEnd_;  // after the last frame
    long long frames_ = 0;
    bool finished_ = false;
};

struct Recording {
    struct Frame {
        double dt = 0.0;
        int64_t wallNs = 0;
        int autopilot = -1;
        bool setsAxes = false;
        std::vector<float> axes;  // 6 axes, tilt flag, 3 acceleration
        // What happened between the last frame and this one, in order.
        struct Action {
            enum class Kind { Set, Unset, Click, Scene } kind;
            eng::Store::Saved saved;  // Set; Unset and Click, Scene use its key as the subject
        };
        std::vector<Action> before;
        std::vector<eng::Input::Event> events;
    };
    std::string gameVersion;
    uint32_t seed = 0;
    std::string scene;
    std::vector<eng::Store::Saved> startSaved;
    std::vector<Frame> frames;
    bool complete = false;  // the end and the final state were written
    FinalPose finalPose;
    std::vector<eng::Store::Saved> finalSaved;
};

// Reads a recording; false with the line and the reason in `error`.
bool readRecording(std::istream& in, Recording& out, std::string* error);

// Writes one saved value of a recording to `store`.
void writeSaved(eng::Store& store, const eng::Store::Saved& saved);
// Puts the recorded saved progress into `store` (a fresh one).
void restoreSaved(eng::Store& store, const std::vector<eng::Store::Saved>& saved);

// Plays the recording's frames: each frame's saved progress written between
// frames and its events queued, its wall clock and autopilot set, then the
// frame run with its frame time.
void playFrames(eng::Engine& engine, const Recording& recording);

// Compares the end of a replay with the recording's; writes each difference
// to `report` and returns the number of differences.
int compareWithRecording(eng::Engine& engine, const Recording& recording, std::ostream& report);

}  // namespace content

namespace content {

// `offroad --replay FILE`: reads the recording, plays it headless on a fresh
// data folder with the shipped data of `assets`, and tells on `out` whether
// it ended in the recorded saved progress and vehicle pose. Returns 0 when
// it did, 1 when it did not or the file cannot be replayed (said on `err`).
int replayRecording(const std::filesystem::path& file, const std::filesystem::path& assets, std::ostream& out,
                    std::ostream& err);

}  // namespace content
