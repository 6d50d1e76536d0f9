#pragma once
// Stand-in ad network clients.
//
// A desktop has no ad network, so each network the ad layer talks to
// (Admob, Chartboost, TolviAd, AppLovin, AdColony, Vungle) is a local client
// that keeps a network client's contract: initialise with an id, request
// (pre-load) an ad, a readiness flag that turns true once the ad has
// "loaded", show, and the closed / failed / rewarded callbacks.
//
//  - Loading counts real seconds (the engine's unscaled clock), as a real
//    download would: a paused game (clock 0.01) still gets its ads loaded.
//  - Callbacks never run inside the call that caused them: they are queued
//    and delivered on the main thread at the start of a later frame.
//  - A shown interstitial or rewarded video is a full-screen overlay in the
//    persistent scene (AdOverlay); a banner is a strip at the screen's top
//    edge. None of them changes the game clock.
//  - Fill, no-fill, load delay and failures per network come from
//    "ad_networks.json" (AdNetworkBehaviour::loadConfig), so every path of
//    the ad layer can be tried by a player, a test or a publisher.
//  - Nothing here touches the network.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "engine/core/ref.hpp"
#include "publisher/advertisement_type.hpp"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace game {

// How one stand-in network behaves.
struct AdNetworkBehaviour {
    bool fill = true;        // a request loads an ad (false: every request fails to load)
    double loadDelay = 2.0;  // real seconds from a request to ready
    bool failShow = false;   // show() fails (the failed callback, no overlay)
    bool failInit = false;   // initialise() throws (the ad layer catches and logs)
};

// The stand-ins' configuration: one behaviour per network, the overlays'
// timings.
struct AdNetworkConfig {
    std::array<AdNetworkBehaviour, 8> networks{};  // indexed by AdvertisementType
    double closeButtonAfter = 3.0;                 // real seconds before an interstitial can be closed
    double videoLength = 5.0;                      // real seconds of a rewarded video

    AdNetworkBehaviour& of(AdvertisementType type) { return networks[static_cast<std::size_t>(type) & 7u]; }
    const AdNetworkBehaviour& of(AdvertisementType type) const {
        return networks[static_cast<std::size_t>(type) & 7u];
    }

    // Reads the JSON text; unknown keys are ignored, a value of the wrong
    // kind keeps the default. Throws std::runtime_error for text that is not
    // a JSON object.
    static AdNetworkConfig parse(std::string_view text);
    // "ad_networks.json" of the persistent data folder, else of the shipped
    // one, else the defaults (every network fills after 2 s). A file that
    // cannot be read is logged and the defaults are used.
    static AdNetworkConfig load(const std::filesystem::path& persistent,
                                const std::filesystem::path& shipped);
    static constexpr const char* kFileName = "ad_networks.json";
    static constexpr std::uintmax_t kMaxFileSize = 64 * 1024;
};

enum class AdKind { Interstitial, RewardedVideo };

// The result of one shown ad.
enum class AdResult { Finished, Skipped, Failed };

class AdNetworkClient {
public:
    using Callback = std::function<void()>;
    using ResultCallback = std::function<void(AdResult)>;

    AdNetworkClient(eng::Engine& engine, AdvertisementType type) : engine_(engine), type_(type) {}

    AdvertisementType type() const { return type_; }
    std::string name() const { return toString(type_); }

    // Initialises the client; throws std::runtime_error when the
    // configuration says initialising fails.
    void initialise(std::string_view id);
    bool initialised() const { return initialised_; }
    const std::string& id() const { return id_; }

    // Starts loading an ad of `kind` (nothing while not initialised or while
    // one is loading or ready). It is ready after the load delay, or fails
    // to load (onFailedToLoad) when the network has no fill.
    void request(AdKind kind = AdKind::Interstitial);
    bool ready(AdKind kind = AdKind::Interstitial) const;
    bool loading(AdKind kind = AdKind::Interstitial) const;
    bool showing() const { return showing_; }

    // Shows the ready ad of `kind`: opens its overlay and uses the ad up.
    // `onResult` runs in a later frame when the overlay ends (Finished /
    // Skipped) or at once-later when showing fails. False when nothing was
    // ready (no overlay, no callback).
    bool show(AdKind kind, ResultCallback onResult = {});

    // Callbacks of the network, for the ad layer's wrappers.
    Callback onLoaded;
    Callback onFailedToLoad;
    Callback onClosed;

    // Counters for tests and the diagnostic scene.
    int shownCount = 0;
    int requestCount = 0;

    // Engine use: loads that are due, overlays that ended.
    void poll();
    // Overlay use: the overlay of this client ended.
    void overlayEnded(AdResult result);

private:
    struct Slot {
        bool loading = false;
        bool ready = false;
        double readyAt = 0.0;
    };
    Slot& slot(AdKind kind) { return kind == AdKind::Interstitial ? interstitial_ : video_; }
    const Slot& slot(AdKind kind) const { return kind == AdKind::Interstitial ? interstitial_ : video_; }
    const AdNetworkBehaviour& behaviour() const;

    eng::Engine& engine_;
    AdvertisementType type_;
    std::string id_;
    bool initialised_ = false;
    bool showing_ = false;
    Slot interstitial_, video_;
    ResultCallback pendingResult_;
};

// The stand-in networks of one run (an engine service): the clients, the
// banner strip, the queue of callbacks for later frames.
class AdNetworks : public eng::EngineService {
public:
    explicit AdNetworks(eng::Engine& engine);
    ~AdNetworks() override;

    static AdNetworks& of(eng::Engine& engine);
    static AdNetworks& current();

    AdNetworkClient& client(AdvertisementType type);
    AdNetworkConfig& config() { return config_; }
    // Reads ad_networks.json again (tests write it before the ad layer starts).
    void reloadConfig();

    // Queues `fn` for the start of a later frame, on the main thread.
    void later(std::function<void()> fn);

    // The banner strip at the top edge of the screen.
    void showBanner(AdvertisementType network);
    void hideBanner();
    bool bannerShown() const;
    AdvertisementType bannerNetwork() const { return bannerNetwork_; }

    // The more-apps page of Chartboost: logged and counted.
    int moreAppsShown = 0;

    void onFrameBegin(eng::Engine& engine) override;
    void onSceneChanged(eng::Engine& engine) override;

private:
    eng::Engine& engine_;
    AdNetworkConfig config_;
    std::vector<std::unique_ptr<AdNetworkClient>> clients_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> queue_;
    eng::Ref<eng::SceneObject> banner_;
    AdvertisementType bannerNetwork_ = AdvertisementType::NONE;
};

}  // namespace game
