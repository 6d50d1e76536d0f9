#include "content/install_services.hpp"

#include "content/automation/autopilot_hook.hpp"
#include "content/catalogues.hpp"
#include "content/effects/shadow_setting.hpp"
#include "content/scenes/publisher_dialogues.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/net/http_service.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "engine/widgets/widget_system.hpp"
#include "frontend/zelk_application.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/analytics.hpp"
#include "publisher/applovin_sdk_keys.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/networks/ad_network.hpp"
#include "publisher/single_instance_registry.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "publisher/zelk_settings.hpp"

namespace content {

// The one place where the game's run-wide state is made. Everything that
// outlives a scene is a service of the engine, created here, in this order,
// before the first scene is built, so none appears in the middle of a frame
// and the services' frame hooks run in this order.
//
// A new class-wide field goes into its class's ClassWide service (see
// engine/core/class_wide.hpp); a new class with class-wide state adds its
// line below, after the services it uses.
void installServices(eng::Engine& engine) {
    // 1. The engine modules, bottom up.
    //    Web requests, polled at the start of every frame (the publisher's
    //    settings refresh uses them).
    if (!engine.service<eng::net::HttpService>()) engine.addService<eng::net::HttpService>();
    //    The sound device, this engine's master volume and clips.
    eng::audio::AudioSystem::ensure(engine);
    //    Its clips, synthesised on a thread of their own from now on.
    eng::audio::startClipSynthesis();
    //    Pointer input for widgets, the screen size, the sprite sizes.
    eng::ui::WidgetSystem::ensure(engine);
    //    The physics world (bodies and colliders join it as scenes wake).
    eng::PhysicsWorld::of(engine);
    //    The look of the world: sky, fog, ambient light.
    eng::RenderSettings::of(engine);
    //    The car package's steering settings and the bicycle kit's speed.
    eng::SteeringSettings::of(engine);
    eng::serviceOf<eng::bike::BicycleController::KitState>(engine);

    // 2. The publisher layer. Its records load on first use, from the
    //    engine's shipped data folder.
    eng::serviceOf<game::ZELKSettings::ClassWide>(engine);
    eng::serviceOf<game::ZELKGameplaySettings::ClassWide>(engine);
    eng::serviceOf<game::AppLovinSdkKeys::ClassWide>(engine);
    eng::serviceOf<game::ChartboostSettings::ClassWide>(engine);
    //    The advertisement settings handler (made by its first GetInstance)
    //    and the ad layer's class-wide fields.
    eng::serviceOf<game::AdvertisementHandler::ClassWide>(engine);
    eng::serviceOf<game::AdInitializer::ClassWide>(engine);
    //    The hand-overs to the icon ads, rating prompt and notices, the
    //    stand-in ad networks (ad_networks.json) and the analytics file.
    eng::serviceOf<game::AdLayerHooks>(engine);
    game::AdNetworks::of(engine);
    game::Analytics::of(engine);
    //    The registered instances of the single-instance components.
    game::SingleInstanceRegistry::of(engine);
    //    The rating prompt, the notices and the icon ads behind the ad
    //    layer's hooks.
    installPublisherFeatures(engine);

    // 3. The game: its catalogues (the level data's index, checked against
    //    the publisher's level count), the running gameplay scene's screens
    //    handler, the front end's run-wide counters, the automation
    //    driver's autopilot switch.
    installCatalogues(engine);
    eng::serviceOf<game::GameplayScreensHandler::ClassWide>(engine);
    eng::serviceOf<game::ZELKApplication::ClassWide>(engine);
    eng::serviceOf<automation::AutopilotHook>(engine);
    //    The player's shadows setting, followed by the renderer.
    ShadowSetting::of(engine);

    // Every run-wide service is made: from here a service used but not made
    // above is an error (eng::serviceOf throws), not one made mid-frame.
    if (!engine.service<eng::ServicesInstalled>()) engine.addService<eng::ServicesInstalled>();
}

}  // namespace content
