/*
 * Connects the engine to the desktop through SDL: it hands links to the system, brings up the
 * video subsystem, and turns SDL's events into the engine's input. At startup a display connection
 * is opened first, choosing drivers from the environment and waiting for a local X server that
 * refuses at first. The event pump then needs an open window and, once a frame, empties SDL's
 * queue into the engine's input, translating key codes, pad buttons and coordinates on the way.
 * Pads and fingers are kept in maps between events, so that later events find the device or touch
 * they belong to.
 */
#include "app/sdl_platform.hpp"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/window.hpp"
#include "engine/widgets/screen.hpp"

namespace app {

void SdlAppServices::platformOpenUrl(const std::string& url) {
    // SDL returns 0 on success. A failure ends in the log and the caller hears nothing of it; the
    // address is passed through the log's own filter with a limit of 1000.
    if (SDL_OpenURL(url.c_str()) != 0)
        eng::log::warningf("Cannot open {}: {}", eng::log::outside(url, 1000), SDL_GetError());
}

namespace {

// The socket of a local X server named by DISPLAY (":N", ":N.S" or "unix:N"),
// empty for any other form (a remote or TCP display).
std::string localX11Socket(const std::string& display) {
    // For "unix:1.0" the prefix goes first, leaving ":1.0"; the text between the colon and the dot
    // is "1", which gives /tmp/.X11-unix/X1. The screen after the dot has no part in the socket's
    // name.
    std::string rest = display;
    if (rest.rfind("unix:", 0) == 0) rest = rest.substr(4);
    if (rest.empty() || rest[0] != ':') return {};
    const std::string number =
        rest.substr(1, rest.find('.') == std::string::npos ? std::string::npos : rest.find('.') - 1);
    // Digits only, so nothing but a plain display number can become part of the path. A lone ":"
    // ends here too.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
    return "/tmp/.X11-unix/X" + number;
}

}  // namespace

// Returns null on failure with the cause in `reason`, which must not be null. On success the
// object holds one reference to SDL's video subsystem until it is destroyed.
std::unique_ptr<DisplayConnection> DisplayConnection::open(std::string* reason) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as not set.
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) {
        *reason = "DISPLAY and WAYLAND_DISPLAY are not set";
        return nullptr;
    }
    std::string drivers, named;
    if (hasX11) {
        drivers = "x11";
        named = std::string("DISPLAY=") + x11;
    }
    // With both set, the list is "x11,wayland" and SDL tries them in that order; `named` collects
    // the same displays for the messages, such as "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0".
    if (hasWayland) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
        named += (named.empty() ? "WAYLAND_DISPLAY=" : " or WAYLAND_DISPLAY=") + std::string(wayland);
    }
    // A hint of default priority: SDL_VIDEODRIVER in the environment wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Retrying is only for a lone local X display. In every other case the socket stays empty,
    // which makes the first failure final.
    const std::string socket = hasX11 && !hasWayland ? localX11Socket(x11) : std::string();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kDisplayRetrySeconds);
    bool told = false;
    // The first attempt comes before any look at the deadline, so a working display costs no wait.
    // The error text is copied at once, since later SDL calls may replace it. The socket is looked
    // for again after each failure, so the wait also ends early if it disappears.
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        std::error_code ec;
        if (socket.empty() || !std::filesystem::exists(socket, ec) ||
            std::chrono::steady_clock::now() >= deadline) {
            *reason = "cannot connect to " + named + ": " + error;
            return nullptr;
        }
        if (!told) {
            eng::log::warningf("The display server of {} refused the connection ({}); asking again for {} s",
                               named, error, kDisplayRetrySeconds);
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::unique_ptr<DisplayConnection>(new DisplayConnection());
}

// SDL counts the users of a subsystem: video shuts down here only if nobody else, such as an open
// window, still holds it.
DisplayConnection::~DisplayConnection() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The three ranges are mapped by offset, so the engine's A to Z, Num0 to Num9 and F1 to F12 must
// each stay consecutive and in this order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keys
// without a counterpart give nullopt and are dropped by the caller.
std::optional<eng::Key> keyFromSdl(SDL_Keycode k) {
    using eng::Key;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        default:
            return std::nullopt;
    }
}

namespace {
// Buttons not listed, such as the guide button and the stick clicks, give nullopt and never reach
// the input.
std::optional<eng::Key> padKey(Uint8 button) {
    using eng::Key;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return std::nullopt;
    }
}

std::optional<eng::PadAxis> padAxis(Uint8 axis) {
    using eng::PadAxis;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}
}  // namespace

// The window must already be open, because its drawable size is published here: no resize event
// need arrive before the first layout. Missing controllers or sensors do not stop the game.
EventPump::EventPump(eng::Engine& engine, eng::Window& window) : engine_(engine), window_(window) {
    // Touches arrive as touches; no made-up mouse events on top of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        eng::log::warningf("Game controllers off: {}", SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // The search ends at the first accelerometer that opens; one that fails to open leaves the
        // pointer null and the next is tried.
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    if (accelerometer_) engine_.input().setTiltSensor(true);
    eng::ui::Screen::setSize(window_.drawableSize());
}

// Devices are closed before the subsystems they belong to are released.
EventPump::~EventPump() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Mouse positions come in window units, which differ from pixels on a high-density display: with a
// window 1280 wide and a drawable 2560 wide, x = 100 becomes 200. A window side of 0 keeps the
// scale at 1 instead of dividing by zero.
eng::Vec2 EventPump::toPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.sdl(), &ww, &wh);
    const eng::Vec2 d = window_.drawableSize();
    const float sx = ww > 0 ? d.x / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? d.y / static_cast<float>(wh) : 1.0f;
    return {x * sx, y * sy};
}

// Handles everything queued so far without waiting. The result turns false with SDL_QUIT, which
// also asks the engine to quit.
bool EventPump::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return open_;
}

void EventPump::handle(const SDL_Event& e) {
    eng::Input& in = engine_.input();
    switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            engine_.app().requestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats its down event; only the real press and release go on, so holding
            // F11 toggles full screen once.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
            if (auto k = keyFromSdl(e.key.keysym.sym)) in.queueKey(*k, down);
            break;
        }
        case SDL_MOUSEMOTION:
            in.queuePointer(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                            std::nullopt);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                in.queuePointer(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const eng::Vec2 d = window_.drawableSize();
            // Finger positions run from 0 to 1 across the window, so they are scaled by the
            // drawable size directly: 0.5 on a width of 1920 is 960.
            const eng::Vec2 p(e.tfinger.x * d.x, e.tfinger.y * d.y);
            // SDL's finger ids are 64-bit and per touch device; the engine's
            // are ints that are never negative (the mouse and automation use
            // negative ones): each finger that goes down gets the next one, so
            // a finger lifted and another put down in the same frame differ.
            const std::pair<SDL_TouchID, SDL_FingerID> key(e.tfinger.touchId, e.tfinger.fingerId);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN && it == fingers_.end()) {
                it = fingers_.emplace(key, nextFinger_).first;
                // Starts again at 0 after INT_MAX, as a signed overflow would be undefined and the
                // numbers must not turn negative.
                nextFinger_ = nextFinger_ == INT_MAX ? 0 : nextFinger_ + 1;
            }
            if (it == fingers_.end()) break;  // a finger that went down before the window saw it
            std::optional<bool> pressed;
            if (e.type == SDL_FINGERDOWN) pressed = true;
            if (e.type == SDL_FINGERUP) pressed = false;
            in.queueTouch(it->second, p, pressed);
            // Erased only after the release is queued, which still needs the finger's number.
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is an index in the device list, but for a removed one it
            // is the instance id. The map is therefore keyed by the instance id, read from the
            // opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
                    SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
                    in.setTiltSensor(true);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = padKey(e.cbutton.button)) in.queueKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Brings the 16-bit value to about -1 to 1: 32767 gives exactly 1, and 16384 about
            // 0.5.
            if (auto a = padAxis(e.caxis.axis)) in.setAxis(*a, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            // SDL reports metres per second squared; dividing by standard gravity gives units of
            // g, so a pad at rest reads a length of about 1.
            if (e.csensor.sensor == SDL_SENSOR_ACCEL)
                in.setAcceleration(eng::Vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) /
                                   SDL_STANDARD_GRAVITY);
            break;
        case SDL_SENSORUPDATE:
            // Other sensors may report through the same event; only the one opened by the
            // constructor counts.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                in.setAcceleration(eng::Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                   SDL_STANDARD_GRAVITY);
            break;
        case SDL_WINDOWEVENT:
            // Sent for changes made by the program as well as by the user, so a switch to full
            // screen also updates the layout size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                eng::ui::Screen::setSize(window_.drawableSize());
            // Releases that happen while another window has the focus may never arrive, and keys
            // would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                in.releaseAll();  // cancels the fingers too
                // A finger still on the screen is now unknown: its moves and its release are
                // ignored until it goes down again under a new number.
                fingers_.clear();
            }
            break;
        default:
            break;
    }
}

}  // namespace app
