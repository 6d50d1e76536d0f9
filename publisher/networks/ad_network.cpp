/*
 * Plays the part of the ad networks locally, with settings read from a JSON file. A request books
 * a time on the real clock; onFrameBegin polls the clients, and a load that is due turns ready.
 * Showing a ready ad uses it up and opens an overlay, which reports back through overlayEnded.
 * Result, close and no-fill callbacks wait in the queue of AdNetworks for a later frame. That
 * service is created on first use and owns the clients, so queued callbacks can hold plain
 * pointers to them.
 */
#include "publisher/networks/ad_network.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "publisher/networks/ad_overlay.hpp"

namespace game {

namespace {

// Only these networks are looked up in the settings; the other slots of the array of eight keep
// their defaults.
constexpr std::array<AdvertisementType, 6> kNetworks = {
    AdvertisementType::Admob,    AdvertisementType::Chartboost, AdvertisementType::TolviAd,
    AdvertisementType::AppLovin, AdvertisementType::AdColony,   AdvertisementType::Vungle,
};

// Leaves `out` untouched when the key is absent or the value does not fit, so the defaults in the
// structs survive. Delays are accepted from 0 to 3600 seconds inclusive: 0 is stored, 7200 is
// ignored.
template <class T>
void readValue(const nlohmann::json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else {
        // Negative or non-finite delays are not delays: keep the default.
        if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0)
            out = it->get<double>();
    }
}

}  // namespace

AdNetworkConfig AdNetworkConfig::parse(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value, so both failures end
    // in the one throw below.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw std::runtime_error("not a JSON object");
    AdNetworkConfig config;
    readValue(json, "closeButtonAfter", config.closeButtonAfter);
    readValue(json, "videoLength", config.videoLength);
    for (AdvertisementType type : kNetworks) {
        auto it = json.find(toString(type));
        if (it == json.end() || !it->is_object()) continue;
        AdNetworkBehaviour& b = config.of(type);
        readValue(*it, "fill", b.fill);
        readValue(*it, "loadDelay", b.loadDelay);
        readValue(*it, "failShow", b.failShow);
        readValue(*it, "failInit", b.failInit);
    }
    return config;
}

AdNetworkConfig AdNetworkConfig::load(const std::filesystem::path& persistent,
                                      const std::filesystem::path& shipped) {
    // The first folder that has the file decides. A file there that is too large or malformed ends
    // the search with the defaults; the shipped file is not tried after it.
    for (const auto& folder : {persistent, shipped}) {
        if (folder.empty()) continue;
        const auto file = folder / kFileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size > kMaxFileSize) {
            eng::log::warning("Ad network settings " + eng::log::outside(file.string()) +
                              " are too large; using the defaults");
            return {};
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            AdNetworkConfig config = parse(text.str());
            eng::log::info("Ad network settings read from " + eng::log::outside(file.string()));
            return config;
        } catch (const std::exception&) {
            eng::log::warning("Ad network settings " + eng::log::outside(file.string()) +
                              " are not a JSON object; using the defaults");
            return {};
        }
    }
    return {};
}

// ---- AdNetworkClient

const AdNetworkBehaviour& AdNetworkClient::behaviour() const {
    return AdNetworks::of(engine_).config().of(type_);
}

void AdNetworkClient::initialise(std::string_view id) {
    // Throws before anything is stored, so a failed client stays uninitialised and its later
    // requests do nothing.
    if (behaviour().failInit) throw std::runtime_error(name() + " failed to initialise");
    id_ = std::string(id);
    initialised_ = true;
}

void AdNetworkClient::request(AdKind kind) {
    Slot& s = slot(kind);
    if (!initialised_ || s.loading || s.ready) return;
    ++requestCount;
    const AdNetworkBehaviour& b = behaviour();
    if (!b.fill) {
        // The slot is left idle, so the next request is counted and fails again.
        AdNetworks::of(engine_).later([this] {
            if (onFailedToLoad) onFailedToLoad();
        });
        return;
    }
    s.loading = true;
    // The due time is fixed here: reloading the settings does not move a load already under way.
    s.readyAt = engine_.clock().realTime() + b.loadDelay;
}

bool AdNetworkClient::ready(AdKind kind) const {
    return initialised_ && !showing_ && slot(kind).ready;
}

bool AdNetworkClient::loading(AdKind kind) const {
    return slot(kind).loading;
}

bool AdNetworkClient::show(AdKind kind, ResultCallback onResult) {
    if (!ready(kind)) return false;
    Slot& s = slot(kind);
    // The ad is spent even when showing fails; another one needs a new request.
    s.ready = false;
    AdNetworks& networks = AdNetworks::of(engine_);
    if (behaviour().failShow) {
        // No overlay opens on this path, so showing_ and shownCount stay as they are and onClosed
        // does not run.
        networks.later([onResult] {
            if (onResult) onResult(AdResult::Failed);
        });
        return true;
    }
    // The state must be set before the overlay opens: open() runs one update, and with a
    // videoLength of 0 that update already ends the ad and calls overlayEnded, which takes
    // pendingResult_.
    showing_ = true;
    ++shownCount;
    pendingResult_ = std::move(onResult);
    AdOverlay::open(engine_, *this, kind, networks.config());
    return true;
}

void AdNetworkClient::overlayEnded(AdResult result) {
    showing_ = false;
    // Moved out now because showing_ is already false: another show() may store its own callback
    // before the queued one runs.
    ResultCallback callback = std::move(pendingResult_);
    pendingResult_ = {};
    AdNetworks::of(engine_).later([this, callback, result] {
        if (callback) callback(result);
        if (onClosed) onClosed();
    });
}

void AdNetworkClient::poll() {
    const double now = engine_.clock().realTime();
    for (Slot* s : {&interstitial_, &video_}) {
        if (!s->loading || now < s->readyAt) continue;
        s->loading = false;
        s->ready = true;
        // Only interstitials announce a finished load; for a video the caller has to ask ready().
        if (s == &interstitial_ && onLoaded) onLoaded();
    }
}

// ---- AdNetworks

AdNetworks::AdNetworks(eng::Engine& engine) : engine_(engine) {
    for (std::size_t i = 0; i < 8; ++i)
        clients_.push_back(std::make_unique<AdNetworkClient>(engine, static_cast<AdvertisementType>(i)));
    reloadConfig();
}

AdNetworks::~AdNetworks() = default;

AdNetworks& AdNetworks::of(eng::Engine& engine) {
    if (AdNetworks* s = engine.service<AdNetworks>()) return *s;
    return engine.addService<AdNetworks>(engine);
}

AdNetworks& AdNetworks::current() {
    return of(eng::Engine::get());
}

AdNetworkClient& AdNetworks::client(AdvertisementType type) {
    return *clients_[static_cast<std::size_t>(type) & 7u];
}

void AdNetworks::reloadConfig() {
    config_ = AdNetworkConfig::load(engine_.app().persistentDataPath(), engine_.app().shippedDataPath());
}

void AdNetworks::later(std::function<void()> fn) {
    queue_.emplace_back(engine_.clock().frameCount(), std::move(fn));
}

void AdNetworks::onFrameBegin(eng::Engine& engine) {
    for (auto& c : clients_) c->poll();
    // Only callbacks queued in an earlier frame run; those they queue wait
    // for the next one.
    const std::uint64_t frame = engine.clock().frameCount();
    // Due callbacks are taken out of the queue before the first one runs, because a callback may
    // call later() and grow queue_ meanwhile. One queued in frame 10 runs in frame 11 at the
    // earliest.
    std::vector<std::function<void()>> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->first < frame) {
            due.push_back(std::move(it->second));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due) fn();
}

void AdNetworks::onSceneChanged(eng::Engine&) {}

void AdNetworks::showBanner(AdvertisementType network) {
    bannerNetwork_ = network;
    // Built once in the persistent scene; later calls only change the caption and switch the
    // banner on again.
    if (!banner_) {
        eng::SceneObject& o = engine_.persistentScene().create("AdBanner");
        // Below the ad overlay's 1000, so a full-screen ad covers the banner.
        o.add<eng::ui::Canvas>([](eng::ui::Canvas& c) { c.sortOrder = 900; });
        o.add<eng::ui::RectTransform>();
        eng::SceneObject& strip = engine_.persistentScene().create("Strip", &o);
        strip.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
            // Anchored to both top corners, so the strip spans its parent's width (sizeDelta adds
            // 0) and, with the pivot on its top edge, hangs 56 units down.
            r.anchorMin = {0.0f, 1.0f};
            r.anchorMax = {1.0f, 1.0f};
            r.pivot = {0.5f, 1.0f};
            r.sizeDelta = {0.0f, 56.0f};
            r.anchoredPosition = {0.0f, 0.0f};
        });
        strip.add<eng::ui::Image>([](eng::ui::Image& i) {
            i.color = {0.1f, 0.1f, 0.12f, 0.9f};
            i.raycastTarget = false;
        });
        eng::SceneObject& label = engine_.persistentScene().create("Text", &strip);
        label.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
            r.anchorMin = {0.0f, 0.0f};
            r.anchorMax = {1.0f, 1.0f};
            r.sizeDelta = {0.0f, 0.0f};
        });
        label.add<eng::ui::Text>([](eng::ui::Text& t) {
            t.fontSize = 22;
            t.color = {0.9f, 0.9f, 0.85f, 1.0f};
            t.raycastTarget = false;
        });
        banner_ = eng::Ref<eng::SceneObject>(&o);
    }
    if (auto* text = banner_->findPath("Strip/Text")) {
        if (auto* t = text->get<eng::ui::Text>())
            t->text = "Advertisement - " + toString(network) + " banner";
    }
    banner_->setActive(true);
}

void AdNetworks::hideBanner() {
    if (banner_) banner_->setActive(false);
}

bool AdNetworks::bannerShown() const {
    return banner_ && banner_->activeSelf();
}

}  // namespace game
