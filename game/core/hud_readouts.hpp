#pragma once
// What the heads-up display tells of the run: the speed of the vehicle in
// play, the level's name, and how far along its route the vehicle is.
//
// SpeedReadout writes the driven vehicle's speed (its rigid body's, over
// the ground and up and down alike) rounded to whole km/h: "56 km/h".
// LevelNameReadout writes the name of the selected level (Names, in level
// order; nothing for a level without one). RouteProgress sets its slider to
// the share of the selected level's route (Routes: one centre line per level,
// world positions from start to finish) that lies behind the vehicle: the
// route length to the point of the line nearest the vehicle, over the whole
// length, 0 at the start and 1 at the finish.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"

namespace game {

class GamePlayController;

class SpeedReadout : public eng::Behaviour<SpeedReadout> {
public:
    static constexpr std::string_view kTypeName = "SpeedReadout";
    eng::Ref<GamePlayController> gpController;
    eng::Ref<eng::ui::Text> SpeedText;
    void update() override;
};

class LevelNameReadout : public eng::Behaviour<LevelNameReadout> {
public:
    static constexpr std::string_view kTypeName = "LevelNameReadout";
    std::vector<std::string> Names;
    eng::Ref<eng::ui::Text> NameText;
    void update() override;
};

class RouteProgress : public eng::Behaviour<RouteProgress> {
public:
    static constexpr std::string_view kTypeName = "RouteProgress";
    eng::Ref<GamePlayController> gpController;
    std::vector<std::vector<eng::Vec3>> Routes;
    eng::Ref<eng::ui::Slider> ProgressSlider;
    void update() override;

    // The share of `route` behind `position` (0 .. 1; 0 for a route of no length).
    static float along(const std::vector<eng::Vec3>& route, eng::Vec3 position);
};

}  // namespace game
