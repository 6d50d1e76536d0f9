#include "content/scenes/front_end_parts.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/level_catalogue.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/effects/scene_look.hpp"
#include "content/levels/level_data.hpp"
#include "content/levels/terrain.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/scenes/gameplay/scenery.hpp"
#include "content/scenes/vehicle_look.hpp"
#include "content/ui_kit.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/widgets/screen.hpp"
#include "ui/backdrop_hold.hpp"
#include "ui/ui_color_theme.hpp"
#include "ui/ui_slide_in.hpp"

namespace content::frontend {
namespace {

using namespace content::ui;

// Circles the menu camera around the vehicle on its stand, a full turn a
// minute, in real time so the exit dialogue's slowed clock does not freeze
// it. On a screen narrower than 16:9 it widens its view and steps back, so
// the stand and its vehicle keep the width they have on a wide screen.
class MenuCameraOrbit : public eng::Behaviour<MenuCameraOrbit> {
public:
    static constexpr std::string_view kTypeName = "MenuCameraOrbit";
    float radius = 10.8f;
    float height = 3.0f;
    float degreesPerSecond = 6.0f;
    float angle = 146.0f;
    float fieldOfView = 60.0f;  // vertical, on a 16:9 screen
    eng::Vec3 centre{0.0f};     // the stand's foot

    void update() override {
        const eng::Vec2 screen = eng::ui::Screen::size();
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
        const float wideHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * (16.0f / 9.0f);
        float fov = fieldOfView, back = 1.0f;
        if (aspect < 16.0f / 9.0f) {
            // Up to 90 degrees of view; what it still lacks, stepping back makes up.
            fov = std::min(90.0f, glm::degrees(2.0f * std::atan(wideHalf / aspect)));
            back = wideHalf / (std::tan(glm::radians(fov) * 0.5f) * aspect);
        }
        if (auto* camera = object().get<eng::Camera>()) camera->fieldOfView = fov;
        angle += degreesPerSecond * engine().clock().unscaledDeltaTime();
        const float a = glm::radians(angle);
        object().setPosition(
            centre + eng::Vec3(radius * back * std::sin(a), height * back, radius * back * std::cos(a)));
        object().lookAt(centre + eng::Vec3(0.0f, 0.8f, 0.0f));
    }
};

}  // namespace

void title(eng::SceneObject& canvas, float y, bool subtitle) {
    // The logo: the name in the display face with a dark outline, and the
    // line under it on a dark band so it reads over the sky.
    auto& logo = label(canvas, "Title", "OFFROAD", {0.5f, 1.0f}, {560, 96}, {0, y}, 88, palette.accent);
    titleFace(logo).outline = 3.0f;
    // Larger on a portrait screen, which has the height for it.
    portrait(logo.object(), {0.5f, 1.0f}, {0, y - 40}, 1.6f);
    if (subtitle) {
        eng::SceneObject& band =
            panel(canvas, "SubtitleBand", {0.5f, 1.0f}, {440, 34}, {0, y - 98}, {0.05f, 0.06f, 0.08f, 0.55f});
        portrait(band, {0.5f, 1.0f}, {0, y - 40 - 98 * 1.6f}, 1.6f);
        band.get<eng::ui::Image>()->raycastTarget = false;
        dress(band, Look::Box);
        label(band, "Subtitle", "hill climb - river jumps - mud", {0.5f, 0.5f}, {420, 32}, {0, 0}, 22,
              palette.secondaryText);
    }
}

namespace {

// The first level's ground, road and scenery, drawn only, and where on its
// road the stand goes; false when the level data cannot be read (the main
// menu names the fault), and the backdrop falls back to plain ground.
bool firstLevelVista(eng::Scene& scene, eng::Vec3* stand, float* heading) {
    try {
        const game::LevelCatalogue& catalogue = game::LevelCatalogue::of(scene.engine());
        if (!catalogue.ok() || catalogue.count() == 0) {
            eng::log::infof("The menu shows plain ground: no level data");
            return false;
        }
        const game::LevelIndex& index = catalogue.index();
        const LevelData level = loadLevelFile(index.folder / index.files.front());
        const RoutePath path(level.centreLine);
        // The stand sits on the road a little way in, clear of the start gate.
        const float at = std::min(36.0f, path.length() * 0.5f);
        *stand = path.pointAt(at);
        *heading = path.yawAt(at);
        eng::SceneObject& root = scene.create("Vista");
        gameplay::BuildState state;
        gameplay::buildRoad(scene, state, root, nullptr, level, eng::Vec3(0.0f));
        gameplay::buildGroundLook(scene, root, level, eng::Vec3(0.0f));
        gameplay::buildScenery(scene, state, root, level, Terrain(level), eng::Vec3(0.0f));
        return true;
    } catch (const std::exception& e) {
        eng::log::warningf("The menu's view of the first level is left out: {}", e.what());
        return false;
    }
}

// Shows, of the models on the stand (one per entry of the vehicle table),
// the selected vehicle's: the first one when none is saved or the saved one
// is gone. It follows a choice made in the garage at once.
class SelectedVehicleOnStand : public eng::Behaviour<SelectedVehicleOnStand> {
public:
    static constexpr std::string_view kTypeName = "SelectedVehicleOnStand";
    std::vector<eng::Ref<eng::SceneObject>> models;

    void start() override { show(); }
    void update() override { show(); }

private:
    void show() {
        if (models.empty()) return;
        int i = engine().store().getInt(game::keys::SelectedVehicleNum);
        if (i < 0 || i >= static_cast<int>(models.size())) i = 0;
        if (i == shown_) return;
        shown_ = i;
        for (size_t k = 0; k < models.size(); ++k)
            if (models[k]) models[k]->setActive(static_cast<int>(k) == i);
    }
    int shown_ = -1;
};

}  // namespace

void backdrop(eng::Scene& scene) {
    scene.create("SceneLook").add<SceneLook>();
    auto& sun = scene.create("Sun");
    sun.setEulerAngles({45.0f, -40.0f, 0.0f});
    sun.add<eng::Light>();
    eng::Vec3 stand(0.0f);
    float heading = 30.0f;
    if (!firstLevelVista(scene, &stand, &heading)) {
        auto& ground = scene.create("Ground");
        ground.setPosition({0, -0.5f, 20});
        ground.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
            r.set(eng::Mesh::box({200, 1, 200}), {0.33f, 0.56f, 0.26f, 1});
            r.isStatic = true;
        });
    }
    // The selected vehicle on a stand: a dark disc with the menu's orange rim.
    eng::SceneObject& base = scene.create("VehicleStand");
    base.setPosition(stand);
    gameplay::visual(scene, &base, "Disc", eng::Mesh::cylinder(3.0f, 0.3f, 32), {0, 0.15f, 0},
                     {0.22f, 0.24f, 0.28f, 1}, true);
    gameplay::visual(scene, &base, "Rim", eng::Mesh::cylinder(3.15f, 0.18f, 32), {0, 0.09f, 0},
                     {0.96f, 0.62f, 0.12f, 1}, true);
    std::vector<eng::Ref<eng::SceneObject>> models;
    int n = 0;
    for (const game::VehicleEntry& entry : game::vehicleTable()) {
        eng::SceneObject& vehicle = vehicleModel(scene, nullptr, entry, fmt::format("MenuVehicle{}", n++));
        vehicle.setPosition(stand + eng::Vec3(0.0f, 0.3f, 0.0f));
        vehicle.setEulerAngles({0.0f, heading + 30.0f, 0.0f});
        vehicle.setActive(false);
        models.emplace_back(&vehicle);
    }
    base.add<SelectedVehicleOnStand>([&](SelectedVehicleOnStand& s) { s.models = std::move(models); });

    auto& cam = scene.create("MenuCamera");
    cam.add<eng::Camera>();
    cam.add<MenuCameraOrbit>([&](MenuCameraOrbit& o) { o.centre = stand; });
}

game::SoundController& soundController(eng::Scene& scene) {
    return scene.create("SoundController").add<game::SoundController>([](game::SoundController& s) {
        s.ButtonClip = "Button";
        s.CoinClip = "Coin";
        s.CollectibleClip = "Collectible";
    });
}

eng::SceneObject& dialogue(eng::SceneObject& parent, const std::string& name, const std::string& heading,
                           eng::Vec2 size, eng::Vec2 portraitSize) {
    const bool ownShape = portraitSize.x > 0.0f && portraitSize.y > 0.0f;
    eng::SceneObject& shade = cover(parent, name, palette.shade);
    // The scene behind the dialogue keeps the picture it showed as it opened.
    shade.add<game::BackdropHold>();
    eng::SceneObject& box = panel(shade, "Panel", {0.5f, 0.5f}, size, {0, 0}, palette.panel);
    dress(box, Look::Panel);
    // On an upright phone the panel grows to nearly the screen's width.
    portrait(box, {0.5f, 0.5f}, {0, 0}, portraitFit(ownShape ? portraitSize.x : size.x), portraitSize);
    // The accent bar, inside the rounded corners.
    eng::SceneObject& edge = panel(box, "Edge", {0.5f, 1.0f}, {size.x - 48, 5}, {0, -4}, palette.panelEdge);
    edge.get<eng::ui::Image>()->raycastTarget = false;
    dress(edge, Look::Box);
    edge.get<eng::ui::Image>()->cornerRadius = 2.5f;
    edge.get<eng::ui::Image>()->shadow.a = 0.0f;
    auto& title = label(box, "Heading", heading, {0.5f, 1.0f}, {size.x - 40, 60}, {0, -18}, 40, palette.text);
    titleFace(title);
    if (ownShape) {
        portrait(edge, {0.5f, 1.0f}, {0, -4}, 1.0f, {portraitSize.x - 48, 5});
        portrait(title.object(), {0.5f, 1.0f}, {0, -18}, 1.0f, {portraitSize.x - 40, 60});
    }
    // The panel, its bar and its heading follow the published theme; the
    // scene's first dialogue brings the object that publishes it.
    box.add<game::UI_ColorApply>();
    edge.add<game::UI_ColorApply>([](game::UI_ColorApply& a) { a.Type = game::ContentType::Secondary; });
    title.object().add<game::UI_ColorApply>();
    if (!box.scene()->findPath(kColorThemeObject))
        box.scene()
            ->create(std::string(kColorThemeObject))
            .add<game::UI_ColorSelector>(
                [](game::UI_ColorSelector& c) { c.SelectedColorBlock = themeColors(); });
    return box;
}

void slideIn(eng::SceneObject& panel) {
    panel.add<game::UI_SlideIn>([](game::UI_SlideIn& s) { s.slideType = game::SlideType::FromBottom; });
}

// Fills lines greedily, word by word. Expects maxLines to be at least 1, because the marker is
// written to the last line that is kept.
std::string wrapText(const std::string& text, std::size_t width, std::size_t maxLines) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The added 1 is the joining space. With width 10, "hill climb" fits exactly (4 + 1 + 5),
        // and a following "river" starts a new line.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() += " ...";
    }
    std::string out;
    // An empty `out` reliably marks the first line: a further line is started only once the one
    // before it has text, so a blank first line is never followed by another.
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace content::frontend
