#pragma once
// The look of the world as a whole: the sky material, fog and ambient light.
//
// One set per engine, reached with RenderSettings::of(engine) (made on first
// use). It is class-wide state like the saved-progress store: it outlives
// scene changes, so a scene builder sets what its scene needs (reset() gives
// the defaults back first).
//
// Fog blends surfaces (not the sky) towards fogColor with distance from the
// camera: Linear between fogStartDistance and fogEndDistance, Exponential
// with fogDensity (1 - e^(-density × d)), ExponentialSquared with
// 1 - e^(-(density × d)^2), ExponentialFromStart clear up to
// fogStartDistance and then 1 - e^(-density × (d - fogStartDistance)).
#include <memory>

#include "engine/core/engine_service.hpp"
#include "engine/core/math.hpp"
#include "engine/render/material.hpp"

namespace eng {

class Engine;

// A colouring of the sky laid over the sky material's own colours (before
// its tint), so one material can look different from place to place:
// overhead the gradient moves towards `zenith` and at the horizon towards
// `horizon` by `amount` (0 keeps the material's colours, 1 replaces them).
// The other parts count in proportion to `amount` too: `haze` (0..1) lets
// the horizon's colour climb higher up the sky, `clouds` (0..1) adds that
// much cloud cover in `cloudColor` (smoke, dust), and `sun` colours the
// sun's disc and glow.
struct SkyGrade {
    float amount = 0.0f;
    Vec3 zenith{0.26f, 0.53f, 0.87f};
    Vec3 horizon{0.75f, 0.85f, 0.94f};
    float haze = 0.0f;
    float clouds = 0.0f;
    Vec3 cloudColor{1.0f, 1.0f, 1.0f};
    Vec3 sun{1.0f, 0.95f, 0.8f};
};

enum class FogMode { Linear, Exponential, ExponentialSquared, ExponentialFromStart };

// How the sun's shadows are drawn (see internal/shadow_pass.hpp): High the
// full look, Low a smaller map with hard edges, Off none.
enum class ShadowQuality { Off = 0, Low = 1, High = 2 };

class RenderSettings : public EngineService {
public:
    static RenderSettings& of(Engine& engine);

    // The scene's sky (a SkyMaterial, or any material with sky properties);
    // null draws the camera's clear colour.
    std::shared_ptr<Material> skybox;
    // The colouring laid over the skybox's colours (amount 0: none).
    SkyGrade skyGrade;

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Vec4 fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float fogStartDistance = 40.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;

    // Light that reaches every surface from all round.
    Vec4 ambientLight{0.42f, 0.44f, 0.5f, 1.0f};

    // The player's graphics setting, not a scene's look: reset() keeps it.
    ShadowQuality shadows = ShadowQuality::High;

    // Everything but `shadows` back to its default.
    void reset();
    // The fog amount (0 none .. 1 only fog) at `distance` metres.
    float fogFactor(float distance) const;
};

}  // namespace eng
