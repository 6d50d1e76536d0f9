#include "content/scenes/front_end_parts.hpp"

#include <cmath>
#include <vector>

#include "content/effects/scene_look.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "ui/ui_color_theme.hpp"
#include "ui/ui_slide_in.hpp"

namespace content::frontend {
namespace {

using namespace content::ui;

// Circles the menu camera around the parked jeep, a full turn a minute, in
// real time so the exit dialogue's slowed clock does not freeze it.
class MenuCameraOrbit : public eng::Behaviour<MenuCameraOrbit> {
public:
    static constexpr std::string_view kTypeName = "MenuCameraOrbit";
    float radius = 10.8f;
    float height = 3.0f;
    float degreesPerSecond = 6.0f;
    float angle = 146.0f;

    void update() override {
        angle += degreesPerSecond * engine().clock().unscaledDeltaTime();
        const float a = glm::radians(angle);
        object().setPosition({radius * std::sin(a), height, radius * std::cos(a)});
        object().lookAt({0.0f, 0.8f, 0.0f});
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

void backdrop(eng::Scene& scene) {
    scene.create("SceneLook").add<SceneLook>();
    auto& sun = scene.create("Sun");
    sun.setEulerAngles({45.0f, -40.0f, 0.0f});
    sun.add<eng::Light>();
    auto& cam = scene.create("MenuCamera");
    cam.setPosition({6.0f, 3.0f, -9.0f});
    cam.lookAt({0.0f, 0.8f, 0.0f});
    cam.add<eng::Camera>();
    cam.add<MenuCameraOrbit>();
    auto box = [&](const char* name, eng::Vec3 pos, eng::Vec3 size, eng::Vec4 color, float yaw = 0.0f) {
        auto& o = scene.create(name);
        o.setPosition(pos);
        o.setEulerAngles({0.0f, yaw, 0.0f});
        o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.set(eng::Mesh::box(size), color);
            r.isStatic = true;
        });
    };
    box("Ground", {0, -0.5f, 20}, {200, 1, 200}, {0.33f, 0.56f, 0.26f, 1});
    box("Track", {0, 0.01f, 20}, {8, 0.02f, 200}, {0.42f, 0.36f, 0.29f, 1});
    box("Jeep", {0, 0.8f, 0}, {1.8f, 0.8f, 4.0f}, {0.32f, 0.52f, 0.24f, 1}, 30.0f);
    box("Cabin", {-0.2f, 1.55f, -0.35f}, {1.5f, 0.7f, 1.7f}, {0.85f, 0.85f, 0.8f, 1}, 30.0f);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.3f, 1.3f}) {
            const float yaw = glm::radians(30.0f);
            const eng::Vec3 p(x * std::cos(yaw) + z * std::sin(yaw), 0.42f,
                              -x * std::sin(yaw) + z * std::cos(yaw));
            box("Tyre", p, {0.35f, 0.84f, 0.84f}, {0.08f, 0.08f, 0.08f, 1}, 30.0f);
        }
    auto& ramp = scene.create("Ramp");
    ramp.setPosition({0, 0, 14});
    ramp.add<eng::MeshRenderer>([](eng::MeshRenderer& r) {
        r.set(eng::Mesh::wedge({6, 1.5f, 8}), {0.72f, 0.52f, 0.26f, 1});
        r.isStatic = true;
    });
}

game::SoundController& soundController(eng::Scene& scene) {
    return scene.create("SoundController").add<game::SoundController>([](game::SoundController& s) {
        s.ButtonClip = "Button";
        s.CoinClip = "Coin";
        s.CollectibleClip = "Collectible";
    });
}

eng::SceneObject& dialogue(eng::SceneObject& parent, const std::string& name, const std::string& heading,
                           eng::Vec2 size) {
    eng::SceneObject& shade = cover(parent, name, palette.shade);
    eng::SceneObject& box = panel(shade, "Panel", {0.5f, 0.5f}, size, {0, 0}, palette.panel);
    dress(box, Look::Panel);
    // The accent bar, inside the rounded corners.
    eng::SceneObject& edge = panel(box, "Edge", {0.5f, 1.0f}, {size.x - 48, 5}, {0, -4}, palette.panelEdge);
    edge.get<eng::ui::Image>()->raycastTarget = false;
    dress(edge, Look::Box);
    edge.get<eng::ui::Image>()->cornerRadius = 2.5f;
    edge.get<eng::ui::Image>()->shadow.a = 0.0f;
    auto& title = label(box, "Heading", heading, {0.5f, 1.0f}, {size.x - 40, 60}, {0, -18}, 40, palette.text);
    titleFace(title);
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

std::string wrapText(const std::string& text, std::size_t width, std::size_t maxLines) {
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        lines.back() += " ...";
    }
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace content::frontend
