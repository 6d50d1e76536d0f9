#pragma once
// The OpenGL renderer: an engine service that draws the scene at the end of
// every frame into the window and presents it.
//
// What it draws, in order:
//  0. the sun's shadow map (internal/shadow_pass.hpp), once, around the
//     camera that fills most of the window.
//  1. every enabled Camera on an active object, lowest depth first, into its
//     viewport: the sky (RenderSettings::skybox and the ProceduralSky's sun),
//     the static batches and the moving MeshRenderers lit by the sun, the
//     moon, a sky / ground hemisphere of ambient light and up to 8 spot /
//     point lights, shadowed from the sun, with fog (what the fog hides
//     completely is not drawn), then
//     the rain of live RainEmitters. A mirrored camera renders flipped left
//     to right with the triangle winding inverted while it renders. A
//     camera with a targetTexture draws into that named texture instead of
//     the window (image widgets show it by that sprite name), without
//     image effects. Every other camera's enabled image effects
//     (GrayscaleEffect, BlurEffect on the camera's object or its children)
//     are applied to its picture, in the order they are found.
//  2. OnScreenRainDrops over the whole view.
//  3. the widgets of the root canvases in draw order (images, texts, shine).
//
// Coordinates: the game's world is left-handed (x right, y up, z forward);
// the view matrix flips z once into OpenGL's right-handed eye space, and
// nowhere else.
//
// Each pass is a class of its own under internal/ (namespace
// eng::render::detail); Impl::render() in renderer.cpp calls them in this
// order.
//
// Headless runs do not create a Renderer; nothing in the game depends on it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Engine;
class Window;
class Camera;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int staticBatches = 0;
    int staticRenderers = 0;
    int dynamicRenderers = 0;
    int widgets = 0;
    uint64_t batchRebuilds = 0;
    uint64_t shadowStaticDraws = 0;  // times the static casters' shadow map was drawn
};

struct ScreenshotResult {
    bool done = false;
    bool ok = false;
    std::filesystem::path path;
    std::string error;
};

class Renderer : public EngineService {
public:
    // The window's GL context must be current and outlive the renderer.
    explicit Renderer(Window& window);
    ~Renderer() override;

    // False when the shaders could not be built (error() says why).
    bool ok() const;
    const std::string& error() const;

    // Draws the frame, saves a requested screenshot, and presents it
    // (unless presentEachFrame is off).
    void onFrameEnd(Engine& engine) override;
    void onSceneChanged(Engine& engine) override;
    // Draws the frame into the back buffer without presenting it.
    void render(Engine& engine);
    // The back buffer as last drawn: RGBA, rows from the top.
    std::vector<uint8_t> readPixels(int* width, int* height) const;

    // The next frame is saved to `path` as PNG before it is presented.
    void requestScreenshot(std::filesystem::path path);
    const ScreenshotResult& lastScreenshot() const;

    bool presentEachFrame = true;
    const RenderStats& stats() const;

    // The view-projection the renderer uses for `camera` at this aspect
    // ratio (game world -> OpenGL clip space).
    static Mat4 viewProjection(const Camera& camera, float aspect);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
