#pragma once
// The engine showcase scene "Demo": hilly ground, a ramp, trees, a box car
// driving round a circle with headlights, a rear-view mirror camera, and an
// interface with a status text, a weather button and a time-of-day slider.
//
// Object paths automation relies on:
//   "Canvas/Status"                 Text "Weather: Day" / "Weather: Night" / "Weather: Rain"
//   "Canvas/WeatherButton"          Button: day -> night -> rain -> day
//   "Canvas/TimeSlider"             Slider 0..24 hours
//   "Canvas/TimeLabel"              Text "Time of day: 10.9 h"
//   "Main Camera"                   Camera with GrayscaleEffect and BlurEffect (both off)
//   "Demo"                          DemoController (operations Day, Night, Rain, NextWeather,
//                                   SetTimeOfDay, ToggleGreyscale, ToggleBlur)
#include "engine/core/scene.hpp"

namespace demo {

void buildDemoScene(eng::Scene& scene);

}  // namespace demo
