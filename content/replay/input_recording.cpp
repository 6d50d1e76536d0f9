/*
 * Records a run of the game as lines of text and plays it back to check that it ends in the same
 * state. InputRecorder writes a header with seed, start scene and saved values, then the outside
 * changes, input and clock of the frames, and at finish() the final state. readRecording() parses
 * that text, playFrames() feeds it to an engine in the order it was recorded, and
 * compareWithRecording() reports what differs; replayRecording() runs these steps in a headless
 * engine of its own. Floats are written as their bits and free text as one escaped word, so lines
 * split on spaces and no value is rounded.
 */
#include "content/replay/input_recording.hpp"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "content/autopilot/autopilot.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/ghosts/ghost_file.hpp"

namespace content {

namespace {

// An axes line holds this many values followed by four for the tilt sensor; axesOf(),
// readRecording() and playFrames() must agree on that layout.
constexpr size_t kAxes = static_cast<size_t>(eng::PadAxis::Count);

// Turns any text into one word without spaces, so that a line can be read back with >>. "Level 1"
// becomes "Level%201", and a % in the text itself becomes %25, which keeps the lone % free for
// empty text.
std::string escape(std::string_view text) {
    std::string out;
    // Unsigned, so that bytes above 127 compare as greater than '~' and come out as two hex digits
    // instead of as negative numbers.
    for (unsigned char c : text) {
        if (c > ' ' && c <= '~' && c != '%')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out.empty() ? "%" : out;  // a lone % is the empty text
}

// The inverse of escape(). On failure `out` may hold the part decoded so far, so callers must look
// at the result first.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    if (text == "%") return true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the %. In "a%4" the % is at 1, and 1 + 2 reaches the size of 3,
        // so the text is refused.
        if (i + 2 >= text.size()) return false;
        unsigned value = 0;
        if (std::sscanf(std::string(text.substr(i + 1, 2)).c_str(), "%2x", &value) != 1) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// The bit pattern in hex, padded to eight digits: 1.0f is 3f800000. Decimal text could round, and
// a replay needs the very same value.
std::string bits(float f) {
    return fmt::format("{:08x}", std::bit_cast<uint32_t>(f));
}
// Sixteen digits for a double: 1.0 is 3ff0000000000000.
std::string bits(double d) {
    return fmt::format("{:016x}", std::bit_cast<uint64_t>(d));
}
// Reads back what bits() wrote, for a float or a double.
template <class T>
bool parseBits(const std::string& s, T& value) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    // The width tells the types apart: 8 digits for a float, 16 for a double. An empty word, left
    // by a line that ended early, fails here too.
    if (s.size() != 2 * sizeof(T)) return false;
    // stoull throws when the text does not begin as a number; here that is just a failed parse.
    try {
        value = std::bit_cast<T>(static_cast<Bits>(std::stoull(s, nullptr, 16)));
    } catch (...) {
        return false;
    }
    return true;
}

// Writes head, kind, key and value. The kind is kept because the store tells an int 1 from a
// string "1", and parseSaved() needs it to choose how to read the value.
std::string savedLine(std::string_view head, const eng::Store::Saved& s) {
    if (const auto* i = std::get_if<int32_t>(&s.value))
        return fmt::format("{} int {} {}", head, escape(s.key), *i);
    if (const auto* f = std::get_if<float>(&s.value))
        return fmt::format("{} float {} {}", head, escape(s.key), bits(*f));
    return fmt::format("{} string {} {}", head, escape(s.key), escape(std::get<std::string>(s.value)));
}

// Reads what savedLine() puts after its head. The three words are always there in a written line,
// because escape() turns an empty key or value into a lone %.
bool parseSaved(std::istringstream& in, eng::Store::Saved& out) {
    std::string kind, key, value;
    if (!(in >> kind >> key >> value) || !unescape(key, out.key)) return false;
    if (kind == "int") {
        try {
            out.value = static_cast<int32_t>(std::stol(value));
        } catch (...) {
            return false;
        }
        return true;
    }
    if (kind == "float") {
        float f;
        if (!parseBits(value, f)) return false;
        out.value = f;
        return true;
    }
    std::string text;
    if (kind != "string" || !unescape(value, text)) return false;
    out.value = std::move(text);
    return true;
}

// An event may carry no pressed state, as when a pointer just moves; that is written as "-" to
// keep the number of words on the line fixed.
std::string pressedText(const std::optional<bool>& p) {
    return p ? (*p ? "1" : "0") : "-";
}
bool parsePressed(const std::string& s, std::optional<bool>& p) {
    if (s == "-")
        p.reset();
    else if (s == "0" || s == "1")
        p = s == "1";
    else
        return false;
    return true;
}

Autopilot* autopilotOf(eng::Engine& engine) {
    return engine.findObjectOfType<Autopilot>();
}

// The pad axes in enum order, then 1 or 0 for the presence of a tilt sensor, then its x, y and z.
std::vector<float> axesOf(const eng::Input& input) {
    std::vector<float> a;
    for (size_t i = 0; i < kAxes; ++i) a.push_back(input.axis(static_cast<eng::PadAxis>(i)));
    a.push_back(input.hasTiltSensor() ? 1.0f : 0.0f);
    const eng::Vec3 tilt = input.acceleration();
    a.insert(a.end(), {tilt.x, tilt.y, tilt.z});
    return a;
}

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN with the same bits as
// equal, so an unchanged NaN does not write a new line every frame. The size test comes first,
// which keeps memcmp inside both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// "int 7", "float 3f800000", "string Gameplay".
std::string valueText(const eng::Store::Saved& s) {
    // The head is empty, so the line begins with a space and the kind starts at 1. For " int lives
    // 7" kindEnd is 4; the first substr gives "int " with its space, and the second starts after
    // the key, giving "int 7".
    const std::string line = savedLine("", s);  // " KIND KEY VALUE"
    const size_t kindEnd = line.find(' ', 1);
    return line.substr(1, kindEnd) + line.substr(line.find(' ', kindEnd + 1) + 1);
}

}  // namespace

// Without a gameplay controller or a current vehicle the pose comes back not present, which is an
// outcome of its own: two runs that both end in a menu agree.
FinalPose finalPoseOf(eng::Engine& engine) {
    FinalPose p;
    auto* gp = engine.findObjectOfType<game::GamePlayController>();
    if (!gp || !gp->CurrentVehicle) return p;
    p.present = true;
    p.position = gp->CurrentVehicle->position();
    p.rotation = gp->CurrentVehicle->rotation();
    return p;
}

// Opens the file and writes the header before the recorder joins the engine as a service. If the
// file cannot be created, no service is added, null is returned and `error`, when given, says why.
InputRecorder* InputRecorder::install(eng::Engine& engine, const std::filesystem::path& file,
                                      const std::string& firstScene, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = fmt::format("cannot create the input recording {}", file.string());
        return nullptr;
    }
    // The reader checks the format version on the first line, so nothing may be written before it.
    out << "offroad-inputs " << kInputRecordingVersion << "\n";
    out << "game " << escape(game::gameVersion()) << "\n";
    out << "seed " << engine.config().seed << "\n";
    out << "scene " << escape(firstScene) << "\n";
    auto saved = engine.store().snapshot();
    for (const auto& s : saved) out << savedLine("saved", s) << "\n";
    auto& recorder = engine.addService<InputRecorder>(std::move(out));
    // The starting values are already in the header; taking them as the baseline makes the first
    // frame write just what changed since.
    recorder.savedAtEnd_ = std::move(saved);
    return &recorder;
}

void InputRecorder::onFrameEnd(eng::Engine& engine) {
    // Done even after finish(), which may come between a frame's begin and end; otherwise the
    // clock would stay pinned.
    engine.wallClock().unpin();
    // What the frame itself saved becomes the baseline and is not written out, because the
    // replayed frame will save it again.
    if (!finished_) savedAtEnd_ = engine.store().snapshot();
}

// What was written to the saved progress since the last frame ended (or the
// driver's last act).
void InputRecorder::writeSavedChanges(eng::Engine& engine) {
    // Walks two snapshots side by side, which needs both in ascending key order. From {a, c} to
    // {b, c}: a is smaller than b and gone, so "unset a"; b is smaller than c and new, so "set b";
    // c is in both and is written if its value changed.
    const auto now = engine.store().snapshot();
    size_t i = 0, j = 0;
    while (i < savedAtEnd_.size() || j < now.size()) {
        if (j == now.size() || (i < savedAtEnd_.size() && savedAtEnd_[i].key < now[j].key)) {
            out_ << "unset " << escape(savedAtEnd_[i++].key) << "\n";
        } else if (i == savedAtEnd_.size() || now[j].key < savedAtEnd_[i].key) {
            out_ << savedLine("set", now[j++]) << "\n";
        } else {
            // Comparing the written form catches a change of kind as well as of value, and
            // compares floats by their bits.
            if (savedLine("", savedAtEnd_[i]) != savedLine("", now[j]))
                out_ << savedLine("set", now[j]) << "\n";
            ++i, ++j;
        }
    }
    // Moves the baseline on, so that a driver action and the frame after it do not both write the
    // same change.
    savedAtEnd_ = now;
}

// Called before the driver acts: saved changes made until then are written ahead of the action, so
// the replay applies them in the same order. `kind` becomes the first word of the line and is not
// escaped, so it must be a word readRecording() knows.
void InputRecorder::driverAction(eng::Engine& engine, std::string_view kind, std::string_view subject) {
    if (finished_) return;
    writeSavedChanges(engine);
    out_ << kind << " " << escape(subject) << "\n";
}

// The counterpart of driverAction(), called once the act is done. What the act saved goes into the
// baseline, since replaying the act will save it again; a "set" line as well would apply it twice.
void InputRecorder::afterDriverAction(eng::Engine& engine) {
    if (!finished_) savedAtEnd_ = engine.store().snapshot();
}

void InputRecorder::onFrameBegin(eng::Engine& engine) {
    if (finished_) return;
    // Saved changes, events and axes go before the "frame" line, because the reader collects them
    // and closes the frame when it meets that line.
    writeSavedChanges(engine);
    const eng::Input& input = engine.input();
    for (const eng::Input::Event& e : input.appliedEvents()) {
        switch (e.kind) {
            case eng::Input::Event::Kind::Key:
                out_ << "key " << eng::keyName(e.key) << " " << pressedText(e.pressed) << "\n";
                break;
            case eng::Input::Event::Kind::Pointer:
                out_ << "pointer " << bits(e.position.x) << " " << bits(e.position.y) << " "
                     << pressedText(e.pressed) << "\n";
                break;
            case eng::Input::Event::Kind::Touch:
                out_ << "touch " << e.id << " " << bits(e.position.x) << " " << bits(e.position.y) << " "
                     << pressedText(e.pressed) << " " << (e.cancel ? 1 : 0) << "\n";
                break;
        }
    }
    const std::vector<float> axes = axesOf(input);
    // Axes are written when they differ from the last ones written; the replay keeps the earlier
    // values until the next axes line.
    if (!sameBits(axes, lastAxes_)) {
        out_ << "axes";
        for (float a : axes) out_ << " " << bits(a);
        out_ << "\n";
        lastAxes_ = axes;
    }
    const Autopilot* pilot = autopilotOf(engine);
    // The whole frame sees the time it started at, as its replay will.
    const eng::WallClock::TimePoint start = engine.wallClock().now();
    // The time is read once and pinned, so the nanoseconds written below are the time the frame's
    // code gets from this clock. onFrameEnd() releases it.
    engine.wallClock().pin(start);
    const auto wall = start.time_since_epoch();
    // Frame time, wall clock in nanoseconds since the clock's epoch, and autopilot state: 1
    // engaged, 0 not engaged, -1 when there is no autopilot.
    out_ << "frame " << bits(engine.clock().realFrameTime()) << " "
         << std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count() << " "
         << (pilot ? (pilot->engaged ? 1 : 0) : -1) << "\n";
    ++frames_;
}

void InputRecorder::finish(eng::Engine& engine) {
    if (finished_) return;
    // Set before the final state is written, so later frames and driver actions add nothing to the
    // closed file and a second finish() does nothing.
    finished_ = true;
    out_ << "end " << frames_ << "\n";
    const FinalPose pose = finalPoseOf(engine);
    if (pose.present) {
        out_ << "final pose " << bits(pose.position.x) << " " << bits(pose.position.y) << " "
             << bits(pose.position.z) << " " << bits(pose.rotation.x) << " " << bits(pose.rotation.y) << " "
             << bits(pose.rotation.z) << " " << bits(pose.rotation.w) << "\n";
    } else {
        out_ << "final pose none\n";
    }
    // Keeps the snapshot's order, which compareWithRecording() relies on when it walks this list
    // beside the replay's own.
    for (const auto& s : engine.store().snapshot()) out_ << savedLine("final saved", s) << "\n";
    out_.close();
}

// Reads line by line and stops at the first bad one, with its number in `error`. `out` may then be
// partly filled and should not be used.
bool readRecording(std::istream& in, Recording& out, std::string* error) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = fmt::format("line {}: {}", number, why);
        return false;
    };
    // Collects actions, events and axes until a "frame" line takes them. Whatever follows the last
    // "frame" line belongs to no frame and is dropped.
    Recording::Frame next;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        if (number == 1) {
            int version = 0;
            if (head != "offroad-inputs" || !(words >> version)) return fail("not an input recording");
            // The version must match exactly; older formats are refused as well as newer ones.
            if (version != kInputRecordingVersion)
                return fail(
                    fmt::format("format version {}, this game reads {}", version, kInputRecordingVersion));
            continue;
        }
        if (head == "game") {
            std::string v;
            words >> v;
            unescape(v, out.gameVersion);
        } else if (head == "seed") {
            if (!(words >> out.seed)) return fail("a seed must be a number");
        } else if (head == "scene") {
            std::string s;
            if (!(words >> s) || !unescape(s, out.scene)) return fail("a scene needs its name");
        } else if (head == "saved") {
            eng::Store::Saved s;
            if (!parseSaved(words, s)) return fail("a saved value needs its kind, key and value");
            out.startSaved.push_back(std::move(s));
        } else if (head == "set") {
            Recording::Frame::Action a{Recording::Frame::Action::Kind::Set};
            if (!parseSaved(words, a.saved)) return fail("a saved value needs its kind, key and value");
            next.before.push_back(std::move(a));
        } else if (head == "unset" || head == "click" || (head == "scene" && !out.scene.empty())) {
            using Kind = Recording::Frame::Action::Kind;
            Recording::Frame::Action a{head == "unset"   ? Kind::Unset
                                       : head == "click" ? Kind::Click
                                                         : Kind::Scene};
            std::string subject;
            if (!(words >> subject) || !unescape(subject, a.saved.key))
                return fail(head + " needs its subject");
            next.before.push_back(std::move(a));
        } else if (head == "key") {
            std::string name, pressed;
            eng::Input::Event e{eng::Input::Event::Kind::Key};
            const auto key = (words >> name >> pressed) ? eng::keyFromName(name) : std::nullopt;
            // A key event has to say pressed or released, so "-" is refused here though
            // parsePressed() accepts it; a pointer or touch may leave it open.
            if (!key || !parsePressed(pressed, e.pressed) || !e.pressed)
                return fail("a key event needs a key and 0 or 1");
            e.key = *key;
            next.events.push_back(e);
        } else if (head == "pointer" || head == "touch") {
            eng::Input::Event e{head == "pointer" ? eng::Input::Event::Kind::Pointer
                                                  : eng::Input::Event::Kind::Touch};
            // Pointer lines have no cancel word, so the flag starts as "0" and is read for touches
            // alone.
            std::string x, y, pressed, cancel = "0";
            if (head == "touch" && !(words >> e.id)) return fail("a touch needs its finger");
            if (!(words >> x >> y >> pressed) || !parseBits(x, e.position.x) || !parseBits(y, e.position.y) ||
                !parsePressed(pressed, e.pressed))
                return fail("an event needs its place and state");
            if (head == "touch" && !(words >> cancel)) return fail("a touch needs its cancel flag");
            e.cancel = cancel == "1";
            next.events.push_back(e);
        } else if (head == "axes") {
            next.setsAxes = true;
            next.axes.clear();
            std::string v;
            while (words >> v) {
                float f;
                if (!parseBits(v, f)) return fail("axes are the bits of floats");
                next.axes.push_back(f);
            }
            // playFrames() indexes up to kAxes + 3 without a check of its own, so a short line
            // must be stopped here.
            if (next.axes.size() != kAxes + 4) return fail("axes need every axis and the tilt");
        } else if (head == "frame") {
            std::string dt;
            if (!(words >> dt >> next.wallNs >> next.autopilot) || !parseBits(dt, next.dt))
                return fail("a frame needs its time, wall clock and autopilot state");
            out.frames.push_back(std::move(next));
            // The moved-from frame is reset, so the next one starts without actions or events and
            // with setsAxes off.
            next = {};
        } else if (head == "end") {
            ended = true;
        } else if (head == "final") {
            std::string what;
            words >> what;
            if (what == "pose") {
                std::string first;
                words >> first;
                if (first == "none") continue;
                std::string v[6];
                float c[7];
                // Words that are not there stay empty, and parseBits() then refuses them by their
                // length.
                for (auto& s : v) words >> s;
                bool ok = parseBits(first, c[0]);
                for (int i = 0; i < 6; ++i) ok = ok && parseBits(v[i], c[i + 1]);
                if (!ok) return fail("a final pose is seven floats");
                // The line lists the rotation as x, y, z, w, while the Quat constructor takes w
                // first, hence c[6] in front.
                out.finalPose = {true, {c[0], c[1], c[2]}, eng::Quat(c[6], c[3], c[4], c[5])};
            } else if (what == "saved") {
                eng::Store::Saved s;
                if (!parseSaved(words, s)) return fail("a saved value needs its kind, key and value");
                out.finalSaved.push_back(std::move(s));
            } else {
                return fail("unknown final record \"" + what + "\"");
            }
        } else {
            return fail("unknown record \"" + head + "\"");
        }
    }
    if (number == 0) return fail("empty");
    // Without an "end" line the run stopped before finish(); its frames can still be played, but
    // replayRecording() compares nothing.
    out.complete = ended;
    return true;
}

// The variant holds one of the three kinds, so exactly one of these setters runs, and the key
// keeps its recorded type.
void writeSaved(eng::Store& store, const eng::Store::Saved& s) {
    if (const auto* i = std::get_if<int32_t>(&s.value)) store.setInt(s.key, *i);
    if (const auto* f = std::get_if<float>(&s.value)) store.setFloat(s.key, *f);
    if (const auto* t = std::get_if<std::string>(&s.value)) store.setString(s.key, *t);
}

void restoreSaved(eng::Store& store, const std::vector<eng::Store::Saved>& saved) {
    // Clearing first removes keys the recording does not have; left in place, they could steer the
    // run and would show up as differences at the end.
    for (const auto& s : store.snapshot()) store.deleteKey(s.key);
    for (const auto& s : saved) writeSaved(store, s);
}

// For each frame the order is that of the recording: changes made between frames, then input,
// clock and autopilot, and last the frame itself with its recorded time step. Moving any of these
// behind engine.frame() would make it take effect one frame late.
void playFrames(eng::Engine& engine, const Recording& recording) {
    eng::Input& input = engine.input();
    for (const Recording::Frame& f : recording.frames) {
        // A quit during the replay ends it early, and the frames left over are not played.
        if (engine.quitRequested()) break;
        for (const auto& a : f.before) {
            using Kind = Recording::Frame::Action::Kind;
            switch (a.kind) {
                case Kind::Set:
                    writeSaved(engine.store(), a.saved);
                    break;
                case Kind::Unset:
                    engine.store().deleteKey(a.saved.key);
                    break;
                case Kind::Click:
                    // Delivered in this frame's input step, as the driver's click was.
                    if (eng::SceneObject* o = engine.findPathAnyState(a.saved.key))
                        eng::ui::WidgetSystem::ensure(engine).queueClick(*o);
                    break;
                case Kind::Scene:
                    if (engine.scenes().has(a.saved.key)) engine.scenes().load(a.saved.key);
                    break;
            }
        }
        for (const auto& e : f.events) input.queueEvent(e);
        // Frames without an axes line leave the input's axes as they were. After the pad axes come
        // the sensor flag at kAxes and the tilt in the three places behind it.
        if (f.setsAxes) {
            for (size_t i = 0; i < kAxes; ++i) input.setAxis(static_cast<eng::PadAxis>(i), f.axes[i]);
            input.setAcceleration({f.axes[kAxes + 1], f.axes[kAxes + 2], f.axes[kAxes + 3]});
            input.setTiltSensor(f.axes[kAxes] != 0.0f);
        }
        // Replaces the real time with the recorded one, so code that asks this clock during the
        // frame gets the answer it got then.
        engine.wallClock().set(
            eng::WallClock::TimePoint(std::chrono::duration_cast<eng::WallClock::TimePoint::duration>(
                std::chrono::nanoseconds(f.wallNs))));
        // Switches the autopilot when its state differs from the recorded one, so Engage() and
        // Disengage() are not repeated every frame. With -1 recorded it is left alone.
        if (Autopilot* pilot = autopilotOf(engine);
            pilot && f.autopilot >= 0 && pilot->engaged != (f.autopilot == 1)) {
            if (f.autopilot == 1)
                pilot->Engage();
            else
                pilot->Disengage();
        }
        engine.frame(f.dt);
    }
}

// Returns the number of differences and writes a line for each: the whole pose counts as one, and
// every saved key that is missing, extra or changed as one more.
int compareWithRecording(eng::Engine& engine, const Recording& recording, std::ostream& report) {
    int differences = 0;
    const FinalPose pose = finalPoseOf(engine);
    const FinalPose& want = recording.finalPose;
    // Bits, not ==, so that the smallest drift shows and a NaN equals the same NaN.
    auto sameFloat = [](float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    };
    const bool samePose =
        pose.present == want.present &&
        (!pose.present ||
         (sameFloat(pose.position.x, want.position.x) && sameFloat(pose.position.y, want.position.y) &&
          sameFloat(pose.position.z, want.position.z) && sameFloat(pose.rotation.x, want.rotation.x) &&
          sameFloat(pose.rotation.y, want.rotation.y) && sameFloat(pose.rotation.z, want.rotation.z) &&
          sameFloat(pose.rotation.w, want.rotation.w)));
    if (!samePose) {
        ++differences;
        auto text = [](const FinalPose& p) {
            // Nine significant digits are enough to tell any two different floats apart, so a
            // difference in the last bit is visible in the report.
            return p.present
                       ? fmt::format("({:.9g}, {:.9g}, {:.9g}) rotation ({:.9g}, {:.9g}, {:.9g}, {:.9g})",
                                     p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                     p.rotation.z, p.rotation.w)
                       : std::string("none");
        };
        report << "vehicle pose: recorded " << text(want) << ", replayed " << text(pose) << "\n";
    }
    const auto now = engine.store().snapshot();
    size_t i = 0, j = 0;
    const auto& was = recording.finalSaved;
    // The same side-by-side walk as in writeSavedChanges(), and again both lists must be in
    // ascending key order, or keys present in both would be reported as missing and extra.
    while (i < was.size() || j < now.size()) {
        if (j == now.size() || (i < was.size() && was[i].key < now[j].key)) {
            report << "saved " << was[i].key << ": recorded " << valueText(was[i])
                   << ", missing after the replay\n";
            ++differences, ++i;
        } else if (i == was.size() || now[j].key < was[i].key) {
            report << "saved " << now[j].key << ": not recorded, replayed " << valueText(now[j]) << "\n";
            ++differences, ++j;
        } else {
            // The text holds kind and value, so "int 1" and "string 1" differ, and floats are
            // compared as hex bits.
            if (valueText(was[i]) != valueText(now[j])) {
                report << "saved " << was[i].key << ": recorded " << valueText(was[i]) << ", replayed "
                       << valueText(now[j]) << "\n";
                ++differences;
            }
            ++i, ++j;
        }
    }
    return differences;
}

}  // namespace content

#include <stdlib.h>

#include "content/install_services.hpp"
#include "content/register_scenes.hpp"

namespace content {

// Returns 0 when the replay matches, or when the recording has no end and cannot be compared; 1
// when it cannot be read or started, or when the final state differs. Errors go to `err`, the
// outcome to `out`.
int replayRecording(const std::filesystem::path& file, const std::filesystem::path& assets, std::ostream& out,
                    std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "offroad: --replay: cannot read " << file.string() << "\n";
        return 1;
    }
    Recording recording;
    if (std::string why; !readRecording(in, recording, &why)) {
        err << "offroad: --replay: " << file.string() << ": " << why << "\n";
        return 1;
    }
    if (recording.gameVersion != game::gameVersion())
        err << "offroad: --replay: recorded by version " << recording.gameVersion << " of the game, this is "
            << game::gameVersion() << "; it may not replay the same\n";
    // A fresh data folder: the player's own files take no part, and nothing
    // of theirs is written.
    std::string folder = (std::filesystem::temp_directory_path() / "offroad-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so `folder` has to be a string of its
    // own, and it holds the real path from here on.
    if (!::mkdtemp(folder.data())) {
        err << "offroad: --replay: cannot make a data folder for the replay\n";
        return 1;
    }
    int status = 0;
    {
        // The engine lives in a block of its own, so it is gone before the folder it was given is
        // deleted.
        eng::EngineConfig config;
        config.headless = true;
        config.seed = recording.seed;
        config.memoryStore = true;
        config.persistentDataPath = folder;
        config.shippedDataPath = assets;
        eng::Engine engine(config);
        // The saved values go in before the services are installed and the scene is loaded, so
        // whatever these read from the store is what the recorded run started with.
        restoreSaved(engine.store(), recording.startSaved);
        installServices(engine);
        registerScenes(engine.scenes());
        if (!engine.scenes().has(recording.scene)) {
            err << "offroad: --replay: " << file.string() << ": no scene named \"" << recording.scene
                << "\"\n";
            status = 1;
        } else {
            engine.scenes().load(recording.scene);
            playFrames(engine, recording);
            if (!recording.complete) {
                out << "replay: " << recording.frames.size()
                    << " frames played; the recording ends without its final state, so nothing is compared\n";
            } else if (const int differences = compareWithRecording(engine, recording, out);
                       differences > 0) {
                out << "replay: " << recording.frames.size() << " frames played; " << differences
                    << " difference(s) from the recording\n";
                status = 1;
            } else {
                out << "replay: " << recording.frames.size()
                    << " frames played; the same saved progress and vehicle pose as recorded\n";
            }
        }
        engine.quit();
    }
    std::error_code ec;
    // The overload with an error code does not throw; a folder that cannot be removed leaves the
    // result of the replay as it is.
    std::filesystem::remove_all(folder, ec);
    return status;
}

}  // namespace content
