/*
 * Opens an SDL window with a current OpenGL context and owns both until it is destroyed. Opening
 * tries the preferred kind of context first and then the other one, and the kind that worked is
 * remembered for isGles().
 */
#include "engine/render/window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/log.hpp"

namespace eng {

// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

namespace {
void setAttributes(bool gles) {
    // SDL keeps these attributes between calls, so the second attempt must start from the
    // defaults. They have to be set before the window is created, because they influence the pixel
    // format it gets.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<Window>();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());

    const char* env = std::getenv("OFFROAD_GLES");
    const bool preferGles = options.gles || (env && std::strcmp(env, "1") == 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> w(new Window());
    std::string lastError;
    // Each attempt makes a new window, since the attributes apply at creation. With ES preferred
    // the order is ES 3.0, then desktop 3.3; otherwise it is the reverse. lastError keeps only the
    // most recent failure.
    for (bool gles : {preferGles, !preferGles}) {
        setAttributes(gles);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!w->window_) {
            lastError = SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = gles;
            break;
        }
        lastError = SDL_GetError();
        // Removes the window of the failed attempt, so that the next one does not overwrite a live
        // pointer.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot create an OpenGL 3.3 or OpenGL ES 3.0 window: " + lastError);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->fullscreen_ = options.fullscreen;
    log::infof("Window {}x{}: {}", options.width, options.height, w->glDescription());
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL in use, let it release what it keeps for the
    // whole process (its D-Bus connection among others).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

// On a high-density display this can be larger than the window size: 1280x720 at a scale of 2
// gives 2560x1440. Viewports and screenshots need these real pixels.
Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// The stored state changes only when SDL reports success, so after a failure toggleFullscreen()
// asks for the same switch again.
void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
    } else {
        log::warningf("Full screen switch failed: {}", SDL_GetError());
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

std::string Window::glDescription() const {
    auto str = [](GLenum e) {
        // glGetString returns null when it fails, for example without a current context, and a
        // std::string must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

}  // namespace eng
