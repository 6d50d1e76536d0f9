#pragma once
// The rain weather effect.
//
// A RainEffect object carries three child parts, each an object with a
// RainEmitter and a fixed name so game code can find them in the scene:
//   "RainParticles"    falling rain streaks all round (RainPart::Rain)
//   "RainFogParticles" the grey rain haze: while it exists it thickens the
//                      scene fog towards its colour (RainPart::Fog)
//   "RainTrail"        long drop trails close to the viewer (RainPart::Trail)
// Rain is drawn around each emitter's world position, so an effect cloned
// under the follow camera rains wherever the camera goes. Emitters on
// inactive objects draw nothing.
//
// Typical use: the scene keeps an inactive template made by
// RainEffect::createTemplate(); rain starts by instantiating it under the
// camera (the clone is made active) and stops by destroying the clone and
// whatever parts are found.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Engine;
class Scene;
class SceneObject;

enum class RainPart { Rain, Fog, Trail };

class RainEmitter : public Behaviour<RainEmitter> {
public:
    static constexpr std::string_view kTypeName = "RainEmitter";
    using LiveList = RainEmitter;  // the renderer reads the live ones from their list

    RainPart part = RainPart::Rain;
    int count = 1500;         // streaks (Rain, Trail)
    float radius = 25.0f;     // metres round the emitter
    float height = 16.0f;     // metres of the falling column
    float fallSpeed = 18.0f;  // metres per second
    float length = 0.6f;      // streak length, metres
    Vec4 color{0.75f, 0.78f, 0.85f, 0.45f};
    // Fog part: the haze distance (the scene fog ends no farther than this).
    float fogEndDistance = 120.0f;
};

class RainEffect : public Behaviour<RainEffect> {
public:
    static constexpr std::string_view kTypeName = "RainEffect";
    static constexpr std::string_view kRainParticlesName = "RainParticles";
    static constexpr std::string_view kRainFogName = "RainFogParticles";
    static constexpr std::string_view kTrailName = "RainTrail";

    // Builds the effect "name" with its three parts, inactive, as a
    // template to clone (in the scene being built, else the active one).
    static SceneObject& createTemplate(Engine& engine, std::string_view name = "RainEffect",
                                       SceneObject* parent = nullptr);
    // The first active object carrying an emitter of that part, or nullptr.
    static SceneObject* findPart(const Engine& engine, RainPart part);
    static std::string_view partName(RainPart part);
};

}  // namespace eng
