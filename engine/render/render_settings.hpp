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
