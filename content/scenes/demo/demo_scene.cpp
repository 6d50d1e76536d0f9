/*
 * Builds the whole showcase in code: scenery, a car that drives itself round a track, cameras,
 * weather objects and the interface. The controller is created near the end because it takes
 * references to the earlier objects, and the button and slider are then bound to its operations by
 * name. Some numbers must agree across the code, above all the track radius of 18, used by the
 * slabs and the car's driver, and the hill formula, used by the ground and the trees.
 */
#include "content/scenes/demo/demo_scene.hpp"

#include <cmath>
#include <random>

#include "content/scenes/demo/demo_controller.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/procedural_sky.hpp"
#include "engine/render/rain_effect.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/render/sky_material.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"

namespace demo {

namespace {

using eng::Material;
using eng::Mesh;
using eng::MeshRenderer;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// Gives the object a mesh and material but no collider, so it is scenery unless one is added
// elsewhere. The position is relative to parent, or to the scene when parent is null. Pass
// isStatic as false for parts that move, as the car's do.
SceneObject& shape(eng::Scene& s, const char* name, std::shared_ptr<const Mesh> mesh,
                   std::shared_ptr<Material> material, Vec3 position, bool isStatic,
                   SceneObject* parent = nullptr) {
    SceneObject& o = s.create(name, parent);
    o.setLocalPosition(position);
    o.add<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.material = std::move(material);
        r.isStatic = isStatic;
    });
    return o;
}

void buildWorld(eng::Scene& s) {
    // Ground: flat where the car drives, hills beyond.
    const int n = 41;
    // 41 points make 40 cells of 5 units, so the ground runs from -100 to 100 with point 20 at the
    // origin.
    const float cell = 5.0f;
    std::vector<float> heights(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const float x = (static_cast<float>(c) - 20.0f) * cell,
                        z = (static_cast<float>(r) - 20.0f) * cell;
            const float d = std::sqrt(x * x + z * z);
            // Flat up to 32 units from the origin, then rising 0.12 per unit, scaled by waves
            // between 0.5 and 1.5. At 42 units the slope gives 1.2, so the height lies between 0.6
            // and 1.8. Inside 30 units the grass is sunk by 0.05, which keeps it below the thin
            // track slabs.
            const float hill = std::max(0.0f, d - 32.0f) * 0.12f;
            heights[static_cast<size_t>(r * n + c)] =
                hill * (1.0f + 0.5f * std::sin(x * 0.07f) * std::cos(z * 0.05f)) - (d < 30.0f ? 0.05f : 0.0f);
        }
    }
    auto grass = Material::create("Grass", Material::rgba255(96, 150, 70));
    shape(s, "Ground", Mesh::heightField(heights, n, n, Vec2(cell)), grass, Vec3(0.0f), true);
    // The car drives on the flat middle: a solid floor whose top is y = 0.
    auto& floor = s.create("Floor");
    // A collider without a mesh. It is one unit thick, so its centre lies half a unit down, and it
    // reaches 35 units each way, past the track's outer edge at about 20.
    floor.setLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = Vec3(70.0f, 1.0f, 70.0f); });
    auto track = Material::create("Track", Material::rgba255(150, 120, 85));
    // 48 slabs at 7.5 degrees close the circle. Their centres are about 2.36 units apart at radius
    // 18, less than the slab length of 2.6, so neighbours overlap along the centre line.
    for (int i = 0; i < 48; ++i) {
        const float a = glm::radians(7.5f * static_cast<float>(i));
        auto& seg = shape(s, "Track", Mesh::box(Vec3(4.2f, 0.06f, 2.6f)), track,
                          Vec3(std::cos(a) * 18.0f, 0.0f, std::sin(a) * 18.0f), true);
        // Turning by minus the angle points the slab's long side outwards: 4.2 is the width of the
        // track and 2.6 runs along it.
        seg.setLocalEulerAngles(Vec3(0.0f, -glm::degrees(a), 0.0f));
    }
    auto ramp = Material::create("Ramp", Material::rgba255(200, 90, 50));
    auto& r = shape(s, "Ramp", Mesh::wedge(Vec3(5.0f, 1.6f, 8.0f)), ramp, Vec3(0.0f, 0.0f, 2.0f), true);
    r.setLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    auto rock = Material::create("Rock", Material::rgba255(130, 128, 125));
    shape(s, "Rock", Mesh::sphere(1.6f, 10, 6), rock, Vec3(-8.0f, 0.6f, -3.0f), true);
    auto crate = Material::create("Crate", Material::rgba255(190, 160, 90));
    crate->setTexture("_MainTex", "Checker");
    shape(s, "Crate", Mesh::box(Vec3(1.5f)), crate, Vec3(6.0f, 0.75f, -6.0f), true);

    // Trees in a ring round the track (static, batched per material).
    auto trunk = Material::create("Trunk", Material::rgba255(110, 80, 50));
    auto leaves = Material::create("Leaves", Material::rgba255(50, 120, 55));
    auto trunkMesh = Mesh::cylinder(0.25f, 2.0f, 6);
    auto crownMesh = Mesh::sphere(1.3f, 7, 5);
    // The fixed seed gives the same trees on each run of a build. Another draw added inside the
    // loop would shift the later trees. The smallest distance, 26, keeps them outside the track.
    std::mt19937 rng(42u);
    std::uniform_real_distribution<float> ang(0.0f, 6.2831853f), rad(26.0f, 80.0f), size(0.8f, 1.5f);
    for (int i = 0; i < 160; ++i) {
        const float a = ang(rng), d = rad(rng), k = size(rng);
        const float x = std::cos(a) * d, z = std::sin(a) * d;
        // The ground's formula without the 0.05 dip; change both together, or trees will float or
        // sink on the hills.
        const float ground =
            std::max(0.0f, d - 32.0f) * 0.12f * (1.0f + 0.5f * std::sin(x * 0.07f) * std::cos(z * 0.05f));
        auto& tree = s.create("Tree");
        tree.setLocalPosition(Vec3(x, ground, z));
        tree.setLocalScale(Vec3(k));
        // The trunk is 2 high and raised by 1, so its foot is at the tree's origin, and the crown
        // overlaps its top. The scale sits on the parent, so these offsets grow with the tree.
        shape(s, "Trunk", trunkMesh, trunk, Vec3(0.0f, 1.0f, 0.0f), true, &tree);
        shape(s, "Crown", crownMesh, leaves, Vec3(0.0f, 2.6f, 0.0f), true, &tree);
    }
}

// Puts the rigid body, controller and driver on the root, with the collider, visible parts, wheels
// and lamps as children that move with it. The front is towards +z.
SceneObject& buildCar(eng::Scene& s) {
    auto& car = s.create("Car");
    car.setTag("Player");
    car.add<eng::RigidBody>([](eng::RigidBody& rb) {
        rb.mass = 1300.0f;
        // Just under the hull's underside at y = 0; a low centre of mass makes the car harder to
        // roll over.
        rb.setCenterOfMass(Vec3(0.0f, -0.1f, 0.0f));
    });
    auto& physics =
        car.add<eng::CarPhysicsController>([](eng::CarPhysicsController& c) { c.maxSpeed = 90.0f; });
    auto& hull = s.create("Hull", &car);
    hull.add<eng::BoxCollider>([](eng::BoxCollider& b) {
        // The same size and centre as the visible Body, so what is seen is what collides.
        b.size = Vec3(1.8f, 0.6f, 3.8f);
        b.center = Vec3(0.0f, 0.3f, 0.0f);
    });
    // The radius must match the track's. At 250 degrees the car starts near x = -6.2, z = -16.9,
    // on the side nearest the main camera.
    car.add<CircleDriver>([](CircleDriver& d) {
        d.radius = 18.0f;
        d.speed = 7.0f;
        d.angle = 250.0f;
    });
    auto body = Material::create("CarBody", Material::rgba255(220, 40, 40));
    auto cabin = Material::create("CarCabin", Material::rgba255(60, 70, 90));
    auto tyre = Material::create("Tyre", Material::rgba255(25, 25, 25));
    auto lens = Material::create("Lens", Material::rgba255(255, 250, 220));
    lens->setColor("_EmissionColor", Vec4(0.8f, 0.8f, 0.6f, 1.0f));
    shape(s, "Body", Mesh::box(Vec3(1.8f, 0.6f, 3.8f)), body, Vec3(0.0f, 0.3f, 0.0f), false, &car);
    shape(s, "Cabin", Mesh::box(Vec3(1.5f, 0.55f, 1.8f)), cabin, Vec3(0.0f, 0.85f, -0.3f), false, &car);
    // The car package poses each wheel's pivot every frame from its suspension.
    auto wheel = Mesh::cylinder(0.4f, 0.3f, 12);
    for (int i = 0; i < 4; ++i) {
        // Wheels 0 and 1 are the front pair at z = 1.25, and 2 and 3 the rear pair; the even ones
        // have negative x. The same test, i < 2, lets only the front pair steer.
        const float x = (i % 2 == 0) ? -0.95f : 0.95f, z = (i < 2) ? 1.25f : -1.25f;
        auto& pivot = s.create("WheelPivot", &car);
        pivot.setLocalPosition(Vec3(x, 0.0f, z));
        auto& w = shape(s, "Wheel", wheel, tyre, Vec3(0.0f), false, &pivot);
        // Lays the cylinder along the axle. The turn is on a child because the pivot's own pose is
        // overwritten each frame.
        w.setLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
        eng::WheelSetup ws;
        ws.position = Vec3(x, 0.0f, z);
        ws.radius = 0.4f;
        ws.steered = i < 2;
        ws.visual = &pivot;
        physics.wheels.push_back(ws);
    }
    // Both spots hang under this object so the controller can switch them together. The lenses
    // belong to the car itself and stay visible by day.
    auto& lights = s.create("Headlights", &car);
    for (float x : {-0.6f, 0.6f}) {
        shape(s, "Lens", Mesh::box(Vec3(0.35f, 0.18f, 0.05f)), lens, Vec3(x, 0.35f, 1.92f), false, &car);
        auto& spot = s.create("Spot", &lights);
        spot.setLocalPosition(Vec3(x, 0.35f, 2.0f));
        spot.setLocalEulerAngles(Vec3(8.0f, 0.0f, 0.0f));
        spot.add<eng::Light>([](eng::Light& l) {
            l.type = eng::LightType::Spot;
            l.color = Vec4(1.0f, 0.95f, 0.8f, 1.0f);
            l.intensity = 2.2f;
            l.range = 30.0f;
            l.spotAngle = 50.0f;
        });
    }
    return car;
}

// Text made here ignores the pointer, so a label on a button lets the click through to the button.
eng::ui::Text& text(eng::Scene& s, SceneObject& parent, const char* name, std::string value, Vec2 anchor,
                    Vec2 size, Vec2 position, int fontSize, eng::ui::TextAlign align) {
    auto& o = s.create(name, &parent);
    eng::ui::RectTransform::of(o).place(anchor, size, position);
    return o.add<eng::ui::Text>([&](eng::ui::Text& t) {
        t.text = std::move(value);
        t.fontSize = fontSize;
        t.align = align;
        t.raycastTarget = false;
    });
}

eng::ui::Image& image(eng::Scene& s, SceneObject& parent, const char* name, Vec4 color) {
    auto& o = s.create(name, &parent);
    eng::ui::RectTransform::of(o);
    return o.add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = color; });
}

}  // namespace

void buildDemoScene(eng::Scene& s) {
    eng::Engine& engine = s.engine();
    auto& settings = eng::RenderSettings::of(engine);
    // The settings belong to the engine, not to this scene, so earlier values are cleared before
    // new ones are written.
    settings.reset();
    auto daySky = eng::SkyMaterial::create(eng::SkyPreset::Day);
    auto nightSky = eng::SkyMaterial::create(eng::SkyPreset::Night);
    auto rainSky = eng::SkyMaterial::create(eng::SkyPreset::Rain);
    settings.skybox = daySky;
    settings.ambientLight = Vec4(0.45f, 0.47f, 0.52f, 1.0f);

    auto& sun = s.create("Sun");
    sun.add<eng::Light>([](eng::Light& l) { l.color = Vec4(1.0f, 0.96f, 0.88f, 1.0f); });
    // The same hour as in Day(), the time label and the slider; keep them equal so nothing jumps
    // when the controller starts.
    auto& sky = sun.add<eng::ProceduralSky>([](eng::ProceduralSky& p) { p.setTimeOfDay(10.9f); });
    auto& moon = s.create("MoonLight");
    moon.setLocalEulerAngles(Vec3(50.0f, 200.0f, 0.0f));
    moon.add<eng::Light>([](eng::Light& l) {
        l.color = Vec4(0.45f, 0.55f, 0.85f, 1.0f);
        l.intensity = 0.35f;
    });
    moon.setActive(false);

    buildWorld(s);
    SceneObject& car = buildCar(s);

    auto& cam = s.create("Main Camera");
    cam.setLocalPosition(Vec3(0.0f, 9.0f, -32.0f));
    cam.lookAt(Vec3(0.0f, 0.0f, 2.0f));
    cam.add<eng::Camera>([](eng::Camera& c) {
        c.fieldOfView = 55.0f;
        c.farClip = 600.0f;
    });
    auto& grey = cam.add<eng::GrayscaleEffect>([](eng::GrayscaleEffect& g) { g.setEnabled(false); });
    auto& blur = cam.add<eng::BlurEffect>([](eng::BlurEffect& b) { b.setEnabled(false); });

    // Rear-view mirror: looks backwards from the car's roof, drawn mirrored
    // in the top-right corner.
    auto& mirror = s.create("Mirror Camera", &car);
    // Above the cabin roof and behind the tail at z = -1.9, so the car's body stays out of the
    // mirror picture.
    mirror.setLocalPosition(Vec3(0.0f, 1.25f, -2.2f));
    mirror.setLocalEulerAngles(Vec3(6.0f, 180.0f, 0.0f));
    mirror.add<eng::Camera>([](eng::Camera& c) {
        c.depth = 1;
        c.mirrored = true;
        c.fieldOfView = 50.0f;
        c.viewport = Vec4(0.70f, 0.76f, 0.28f, 0.2f);
    });

    // Only a template: the controller copies it whenever rain starts and destroys the copy when
    // the weather changes.
    auto& rain = eng::RainEffect::createTemplate(engine, "RainEffect");
    auto& drops = s.create("OnScreenRainDrops");
    drops.add<eng::OnScreenRainDrops>();
    drops.setActive(false);

    // Interface.
    auto& canvasObject = s.create("Canvas");
    canvasObject.add<eng::ui::Canvas>();
    eng::ui::RectTransform::of(canvasObject);
    auto& title = text(s, canvasObject, "Title", "offroad engine demo", Vec2(0.5f, 1.0f), Vec2(600, 60),
                       Vec2(0, -20), 34, eng::ui::TextAlign::Center);
    title.bold = true;
    title.color = Vec4(1.0f, 0.78f, 0.25f, 1.0f);  // not white, so the shine shows
    title.object().add<eng::ShineEffect>([](eng::ShineEffect& e) {
        e.width = 0.192f;
        e.rotation = 135.0f;
        e.softness = 1.0f;
        e.brightness = 0.85f;
        e.gloss = 0.25f;
        e.duration = 2.0f;
        e.loopDelay = 1.0f;
    });
    auto& status = text(s, canvasObject, "Status", "Weather: Day", Vec2(0.0f, 1.0f), Vec2(360, 40),
                        Vec2(24, -24), 26, eng::ui::TextAlign::Left);
    auto& timeLabel = text(s, canvasObject, "TimeLabel", "Time of day: 10.9 h", Vec2(0.0f, 0.0f),
                           Vec2(360, 34), Vec2(24, 86), 22, eng::ui::TextAlign::Left);
    text(s, canvasObject, "Hint", "N weather   G greyscale   B blur   F11 full screen   Esc quit",
         Vec2(1.0f, 0.0f), Vec2(760, 30), Vec2(-24, 20), 18, eng::ui::TextAlign::Right);

    auto& buttonImage = image(s, canvasObject, "WeatherButton", Vec4(0.15f, 0.45f, 0.85f, 0.92f));
    eng::ui::RectTransform::of(buttonImage.object()).place(Vec2(0.0f, 0.0f), Vec2(240, 56), Vec2(24, 24));
    auto& button = buttonImage.object().add<eng::ui::Button>();
    text(s, buttonImage.object(), "Label", "Change weather", Vec2(0.5f, 0.5f), Vec2(240, 56), Vec2(0), 22,
         eng::ui::TextAlign::Center);

    auto& sliderObject = s.create("TimeSlider", &canvasObject);
    // Lined up with the button: 41 plus half of 22 is 52, the same centre as 24 plus half of 56.
    eng::ui::RectTransform::of(sliderObject).place(Vec2(0.0f, 0.0f), Vec2(300, 22), Vec2(290, 41));
    auto& track = image(s, sliderObject, "Background", Vec4(0.1f, 0.1f, 0.12f, 0.75f));
    eng::ui::RectTransform::of(track.object()).stretchToParent();
    auto& fill = image(s, sliderObject, "Fill", Vec4(0.95f, 0.75f, 0.25f, 0.95f));
    auto& fillRect = eng::ui::RectTransform::of(fill.object());
    fillRect.stretchToParent();
    fill.raycastTarget = false;
    auto& handle = image(s, sliderObject, "Handle", Vec4(1.0f));
    handle.sprite = "Circle";
    auto& handleRect = eng::ui::RectTransform::of(handle.object());
    // The slider stretches the handle over its height; 8 more units make it round.
    handleRect.place(Vec2(0.0f, 0.5f), Vec2(30, 8));
    handleRect.pivot = Vec2(0.5f, 0.5f);

    auto& controllerObject = s.create("Demo");
    auto& controller = controllerObject.add<DemoController>([&](DemoController& d) {
        d.sky = eng::Ref<eng::ProceduralSky>(&sky);
        d.moonLight = eng::Ref<SceneObject>(&moon);
        // Looks up the name given in buildCar; renaming it there alone would leave the headlights
        // out of the weather changes.
        d.headlights = eng::Ref<SceneObject>(car.findChild("Headlights"));
        d.rainTemplate = eng::Ref<SceneObject>(&rain);
        d.rainParent = eng::Ref<SceneObject>(&cam);
        d.onScreenDrops = eng::Ref<SceneObject>(&drops);
        d.status = eng::Ref<eng::ui::Text>(&status);
        d.timeLabel = eng::Ref<eng::ui::Text>(&timeLabel);
        d.grayscale = eng::Ref<eng::GrayscaleEffect>(&grey);
        d.blur = eng::Ref<eng::BlurEffect>(&blur);
        d.daySky = daySky;
        d.nightSky = nightSky;
        d.rainSky = rainSky;
    });
    button.onClick.push_back(eng::ui::bind(controller, "NextWeather"));
    auto& slider = sliderObject.add<eng::ui::Slider>([&](eng::ui::Slider& sl) {
        sl.minValue = 0.0f;
        sl.maxValue = 24.0f;
        sl.setValueWithoutNotify(10.9f);
        sl.fillRect = eng::Ref<eng::ui::RectTransform>(&fillRect);
        sl.handleRect = eng::Ref<eng::ui::RectTransform>(&handleRect);
        sl.targetGraphic = eng::Ref<eng::ui::Graphic>(&handle);
        sl.onValueChanged.push_back(eng::ui::bind(controller, "SetTimeOfDay"));
    });
    // The slider and controller refer to each other, so the controller is made first, the slider
    // binds to it, and this link closes the loop. While it is unset, showStatus skips the slider.
    controller.timeSlider = eng::Ref<eng::ui::Slider>(&slider);
}

}  // namespace demo
