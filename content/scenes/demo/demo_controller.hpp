#pragma once
// The engine showcase's controller: switches the demo between day, night and
// rain, follows the time-of-day slider, and toggles the camera's image
// effects. Keys: N next weather, G greyscale, B blur, Esc quits.
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"

namespace demo {

enum class Weather { Day, Night, Rain };

class DemoController : public eng::Behaviour<DemoController> {
public:
    static constexpr std::string_view kTypeName = "DemoController";

    // Scene configuration.
    eng::Ref<eng::ProceduralSky> sky;
    eng::Ref<eng::SceneObject> moonLight;
    eng::Ref<eng::SceneObject> headlights;
    eng::Ref<eng::SceneObject> rainTemplate;
    eng::Ref<eng::SceneObject> rainParent;  // the camera
    eng::Ref<eng::SceneObject> onScreenDrops;
    eng::Ref<eng::ui::Text> status;
    eng::Ref<eng::ui::Text> timeLabel;
    eng::Ref<eng::ui::Slider> timeSlider;
    eng::Ref<eng::GrayscaleEffect> grayscale;
    eng::Ref<eng::BlurEffect> blur;
    std::shared_ptr<eng::SkyMaterial> daySky, nightSky, rainSky;

    void Day();
    void Night();
    void Rain();
    void NextWeather();
    void SetTimeOfDay(float hours);
    void ToggleGreyscale();
    void ToggleBlur();

    Weather weather() const { return weather_; }

    void awake() override;
    void update() override;

    static void declareOperations(eng::Operations<DemoController>& ops);

private:
    void stopRain();
    void showStatus();
    Weather weather_ = Weather::Day;
    eng::Ref<eng::SceneObject> rainClone_;
};

// Drives the demo car round a circle: it steers the car package's
// controller towards a point ahead on the circle and holds `speed`. On an
// object without a car controller it moves the object along the circle.
class CircleDriver : public eng::Behaviour<CircleDriver> {
public:
    static constexpr std::string_view kTypeName = "CircleDriver";
    eng::Vec3 center{0.0f};
    float radius = 18.0f;
    float speed = 8.0f;  // metres per second
    float angle = 0.0f;  // degrees round the circle (where the object starts)
    void start() override;
    void update() override;
};

}  // namespace demo
