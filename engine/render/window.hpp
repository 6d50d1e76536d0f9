#pragma once
// The game window: an SDL2 window with an OpenGL context.
//
// It asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0 (or starts
// with ES when `gles` is set or OFFROAD_GLES=1 is in the environment); the
// renderer's shaders serve both. GL functions come through libepoxy.
//
// open() fails with a message, not an exception, when there is no display
// (no X11 / Wayland server) or no usable GL.
#include <memory>
#include <string>

#include "engine/core/math.hpp"

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "offroad";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    bool resizable = true;
    bool gles = false;
};

class Window {
public:
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable size in pixels.
    Vec2 drawableSize() const;
    bool isGles() const { return gles_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void swap();
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..."
    std::string glDescription() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
};

// True when a display server looks reachable (DISPLAY or WAYLAND_DISPLAY is set).
bool displayAvailable();

}  // namespace eng
