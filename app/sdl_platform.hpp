#pragma once
// The windowed app's glue between SDL and the engine: events into
// eng::Input (keys, mouse, touches, game controllers), full screen on F11,
// window size into the widget screen, and the desktop's application
// services (opening web addresses with SDL_OpenURL).
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/app_services.hpp"
#include "engine/core/input.hpp"

namespace eng {
class Engine;
class Window;
}  // namespace eng

namespace app {

// SDL_OpenURL for web addresses (AppServices only hands on http/https ones).
class SdlAppServices : public eng::AppServices {
protected:
    void platformOpenUrl(const std::string& url) override;
};

std::optional<eng::Key> keyFromSdl(SDL_Keycode key);

// The connection to the display server, opened before the window and held
// until the window has its own. Only the drivers of the servers named in the
// environment are tried (x11 for DISPLAY, wayland for WAYLAND_DISPLAY): when
// the named server is not there, SDL would otherwise fall back to its
// offscreen driver and the game would run with no visible window.
// SDL_VIDEODRIVER in the environment still decides.
//
// Held, not closed after the check: an X server started without -noreset
// (Xvfb's default) resets when its last client leaves, and refuses the
// connections that arrive during the reset. A check that disconnected would
// itself be that last client, and the window's connection right after it
// was refused ("x11 not available") about once in a hundred starts. A local
// X server that refuses while its socket is there (a reset from another
// program's last client) is asked again for up to kDisplayRetrySeconds.
class DisplayConnection {
public:
    static constexpr double kDisplayRetrySeconds = 3.0;
    // Null with the reason when no display can be used.
    static std::unique_ptr<DisplayConnection> open(std::string* reason);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

private:
    DisplayConnection() = default;
};

class EventPump {
public:
    EventPump(eng::Engine& engine, eng::Window& window);
    ~EventPump();
    // Handles every waiting event. Returns false once the window was closed.
    bool pump();

private:
    eng::Vec2 toPixels(float x, float y) const;  // window coordinates -> drawable pixels
    void handle(const SDL_Event& e);
    eng::Engine& engine_;
    eng::Window& window_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    // The engine's touch id of each finger down (by touch device and finger).
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    int nextFinger_ = 0;
    // The device's own accelerometer (phones, tablets), when it has one; a
    // game controller's accelerometer is switched on when the pad arrives.
    // Either one feeds Input::acceleration() in g, for tilt steering.
    SDL_Sensor* accelerometer_ = nullptr;
    bool open_ = true;
};

}  // namespace app
