// The first scene: the title over the backdrop while the start animation
// runs, then the main menu.
#include "content/scenes/front_end_parts.hpp"
#include "content/scenes/front_end_scenes.hpp"
#include "content/ui_kit.hpp"
#include "frontend/zelk_start_loading.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/chartboost.hpp"

namespace content {

void buildStartScene(eng::Scene& scene) {
    using namespace content::ui;
    frontend::backdrop(scene);
    auto& c = canvas(scene, "Canvas");
    frontend::title(c, -220);
    label(c, "Studio", "a small studio game", {0.5f, 0.0f}, {600, 40}, {0, 40}, 24, palette.secondaryText);
    scene.create("StartLoading").add<game::ZELKStartLoading>();
    // The ad layer starts once per run here and stays for the whole run.
    scene.create("AdLayer").add<game::AdInitializer>(
        [](game::AdInitializer& a) { a.KeepAcrossScenes = true; });
    // The network's client object, placed with the ad layer: it waits for
    // the ad layer to allow it, which replaces it with one that initialises.
    scene.create("Chartboost").add<game::Chartboost>();
}

}  // namespace content
