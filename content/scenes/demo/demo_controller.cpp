/*
 * Switches the showcase between three weathers and drives an object round a circle. A key, button
 * or slider reaches one of the controller's operations. Each weather first clears the previous
 * rain, then writes the engine's shared render settings, the sky, the lamps and the rain objects,
 * and ends by refreshing the labels and slider. The circle driver works on its own: a car is
 * placed once and then only steered and given pedals, while another object is moved directly.
 */
#include "content/scenes/demo/demo_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace demo {

// Scene code binds controls by these strings, for example "NextWeather" for the button, so
// renaming one here breaks its binding without a compile error.
void DemoController::declareOperations(eng::Operations<DemoController>& ops) {
    ops.add("Day", &DemoController::Day);
    ops.add("Night", &DemoController::Night);
    ops.add("Rain", &DemoController::Rain);
    ops.add("NextWeather", &DemoController::NextWeather);
    ops.add("SetTimeOfDay", &DemoController::SetTimeOfDay);
    ops.add("ToggleGreyscale", &DemoController::ToggleGreyscale);
    ops.add("ToggleBlur", &DemoController::ToggleBlur);
}

void DemoController::awake() {
    Day();
}

void DemoController::update() {
    auto& in = engine().input();
    if (in.keyDown(eng::Key::N)) NextWeather();
    if (in.keyDown(eng::Key::G)) ToggleGreyscale();
    if (in.keyDown(eng::Key::B)) ToggleBlur();
    if (in.keyDown(eng::Key::Back)) engine().app().requestQuit();
}

// Each weather calls this first, so choosing Rain twice replaces the clone instead of adding a
// second one. The template itself is kept for the next Rain.
void DemoController::stopRain() {
    if (auto* drops = onScreenDrops.get()) drops->setActive(false);
    if (auto* clone = rainClone_.get()) clone->destroy();
    rainClone_.reset();
}

void DemoController::Day() {
    stopRain();
    weather_ = Weather::Day;
    auto& settings = eng::RenderSettings::of(engine());
    settings.skybox = daySky;
    if (daySky && daySky->hasProperty("_Tint"))
        daySky->setColor("_Tint", eng::Material::rgba255(156, 158, 137, 128));
    settings.fog = true;
    settings.fogColor = eng::Vec4(0.72f, 0.8f, 0.88f, 1.0f);
    settings.fogStartDistance = 60.0f;
    settings.fogEndDistance = 260.0f;
    if (auto* s = sky.get()) {
        s->setSunIntensity(1.0f);
        s->setTimeOfDay(10.9f);
    }
    if (auto* m = moonLight.get()) m->setActive(false);
    if (auto* h = headlights.get()) h->setActive(false);
    showStatus();
}

void DemoController::Night() {
    stopRain();
    weather_ = Weather::Night;
    auto& settings = eng::RenderSettings::of(engine());
    settings.skybox = nightSky;
    settings.fog = true;
    settings.fogColor = eng::Vec4(0.04f, 0.05f, 0.1f, 1.0f);
    settings.fogStartDistance = 30.0f;
    settings.fogEndDistance = 180.0f;
    if (auto* s = sky.get()) s->setTimeOfDay(2.0f);
    if (auto* m = moonLight.get()) m->setActive(true);
    if (auto* h = headlights.get()) h->setActive(true);
    showStatus();
}

void DemoController::Rain() {
    stopRain();
    weather_ = Weather::Rain;
    auto& settings = eng::RenderSettings::of(engine());
    settings.skybox = rainSky;
    if (rainSky && rainSky->hasProperty("_Tint"))
        rainSky->setColor("_Tint", eng::Vec4(98, 98, 98, 255) / 255.0f);
    settings.fog = true;
    settings.fogColor = eng::Vec4(0.55f, 0.58f, 0.62f, 1.0f);
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 160.0f;
    if (auto* s = sky.get()) {
        s->setSunIntensity(0.5f);
        s->setTimeOfDay(7.7f);
    }
    if (auto* m = moonLight.get()) m->setActive(false);
    if (auto* h = headlights.get()) h->setActive(true);
    // The clone hangs under the camera at zero offset, so the rain stays round the viewer wherever
    // the camera goes.
    if (auto* t = rainTemplate.get()) {
        auto& clone = engine().instantiate(*t, rainParent.get());
        clone.setLocalPosition(eng::Vec3(0.0f));
        clone.setActive(true);
        rainClone_ = eng::Ref<eng::SceneObject>(&clone);
    }
    if (auto* drops = onScreenDrops.get()) drops->setActive(true);
    showStatus();
}

void DemoController::NextWeather() {
    switch (weather_) {
        case Weather::Day:
            Night();
            break;
        case Weather::Night:
            Rain();
            break;
        case Weather::Rain:
            Day();
            break;
    }
}

// Changes the hour but not weather_, so lamps, fog and skybox stay as the last weather left them.
void DemoController::SetTimeOfDay(float hours) {
    if (auto* s = sky.get()) s->setTimeOfDay(hours);
    showStatus();
}

void DemoController::ToggleGreyscale() {
    if (auto* g = grayscale.get()) g->setEnabled(!g->enabled());
}

void DemoController::ToggleBlur() {
    if (auto* b = blur.get()) b->setEnabled(!b->enabled());
}

void DemoController::showStatus() {
    // Indexed by the value of Weather, so the names must keep that enum's order.
    static constexpr const char* kNames[] = {"Day", "Night", "Rain"};
    if (auto* t = status.get()) t->text = std::string("Weather: ") + kNames[static_cast<int>(weather_)];
    if (auto* t = timeLabel.get()) {
        const float h = sky.get() ? sky->timeOfDay() : 0.0f;
        t->text = fmt::format("Time of day: {:.1f} h", h);
    }
    // Set without notifying, because the slider's change event calls SetTimeOfDay, which comes
    // back here.
    if (auto* sl = timeSlider.get(); sl && sky.get()) sl->setValueWithoutNotify(sky->timeOfDay());
}

namespace {
eng::Vec3 onCircle(const eng::Vec3& center, float radius, float degrees) {
    const float a = glm::radians(degrees);
    return center + eng::Vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
}
}  // namespace

void CircleDriver::start() {
    // Without a car controller nothing is placed here, since update derives the position from
    // angle.
    if (!getComponent<eng::CarPhysicsController>()) return;
    // Place the car on the circle, facing along it.
    const eng::Vec3 p = onCircle(center, radius, angle);
    object().setPosition(p + eng::Vec3(0.0f, 0.8f, 0.0f));
    object().lookAt(onCircle(center, radius, angle + 5.0f) + eng::Vec3(0.0f, 0.8f, 0.0f));
}

void CircleDriver::update() {
    const float dt = engine().clock().deltaTime();
    if (radius <= 0.0f) return;
    if (auto* car = getComponent<eng::CarPhysicsController>()) {
        const eng::Vec3 pos = object().position();
        const eng::Vec3 rel = pos - center;
        // The angle comes from where the car really is, so running wide is corrected in the next
        // frame instead of building up.
        const float here = glm::degrees(std::atan2(rel.z, rel.x));
        const eng::Vec3 target = onCircle(center, radius, here + 25.0f);
        const eng::Vec3 local = object().inverseTransformDirection(target - pos);
        // Steers by the bearing of the target, with 30 degrees as full lock. A car already
        // following the circle sees the point 25 degrees ahead at half that angle, 12.5 degrees
        // off its nose, and steers by about 0.42.
        car->steerInput = std::clamp(glm::degrees(std::atan2(local.x, local.z)) / 30.0f, -1.0f, 1.0f);
        const float kmh = speed * 3.6f;
        // A band of 5 km/h with both pedals released keeps them from alternating: at 7 m/s the car
        // accelerates below 25.2 km/h and brakes above 30.2.
        car->setPedals(car->speed() < kmh ? 0.6f : 0.0f, car->speed() > kmh + 5.0f ? 0.3f : 0.0f);
        angle = here;
        return;
    }
    // Distance over radius is the turn in radians: 8 m/s at radius 18 gives about 25.5 degrees a
    // second. The fmod keeps the angle small, so precision is not lost over a long run.
    angle = std::fmod(angle + glm::degrees(speed * dt / radius), 360.0f);
    const float a = glm::radians(angle);
    object().setPosition(center + eng::Vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius));
    // Heading along the circle (counter-clockwise seen from above in the game's axes).
    const eng::Vec3 tangent(-std::sin(a), 0.0f, std::cos(a));
    object().lookAt(object().position() + tangent);
}

}  // namespace demo
