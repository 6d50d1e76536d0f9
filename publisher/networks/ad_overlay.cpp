/*
 * Builds the full-screen ad out of scene objects and runs its timer. open() creates the objects
 * and links the overlay to its client. From there update() counts unscaled time: it reveals the
 * close button of an interstitial, or counts a video down to its reward. Close, Skip and the
 * finished countdown meet in end(), which destroys the objects and reports a single result to the
 * client.
 */
#include "publisher/networks/ad_overlay.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/widgets/binding.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace game {

namespace {

// Anchor and pivot share one point, so `position` is the offset of that same point of the
// rectangle: anchor {1, 1} with {-30, -30} puts the top right corner 30 units in from the
// parent's.
eng::SceneObject& rect(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                       eng::Vec2 position) {
    eng::SceneObject& o = parent.scene()->create(name, &parent);
    o.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& r) {
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.sizeDelta = size;
        r.anchoredPosition = position;
    });
    return o;
}

eng::ui::Text& text(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                    eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, int fontSize) {
    return rect(parent, name, anchor, size, position).add<eng::ui::Text>([&](eng::ui::Text& t) {
        t.text = caption;
        t.fontSize = fontSize;
        t.color = {1, 1, 1, 1};
        t.raycastTarget = false;
    });
}

eng::SceneObject& button(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                         eng::Vec2 anchor, eng::Vec2 position, AdOverlay& target,
                         const std::string& operation) {
    eng::SceneObject& o = rect(parent, name, anchor, {200, 70}, position);
    o.add<eng::ui::Image>([](eng::ui::Image& i) { i.color = {0.84f, 0.26f, 0.22f, 1}; });
    auto& b = o.add<eng::ui::Button>();
    // The operation is given by name, so it must be one that AdOverlay::declareOperations adds.
    b.onClick.push_back(eng::ui::bind(target, operation));
    text(o, "Text", caption, {0.5f, 0.5f}, {200, 70}, {0, 0}, 28).bold = true;
    return o;
}

}  // namespace

AdOverlay& AdOverlay::open(eng::Engine& engine, AdNetworkClient& client, AdKind kind,
                           const AdNetworkConfig& config) {
    eng::Scene& scene = engine.persistentScene();
    eng::SceneObject& root = scene.create("AdOverlay");
    root.add<eng::ui::Canvas>([](eng::ui::Canvas& c) { c.sortOrder = 1000; });
    root.add<eng::ui::RectTransform>();
    eng::SceneObject& cover = scene.create("Cover", &root);
    cover.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    // The cover catches every press, so nothing under the ad reacts.
    cover.add<eng::ui::Image>([](eng::ui::Image& i) { i.color = {0.05f, 0.06f, 0.09f, 0.97f}; });
    text(root, "Label", "Advertisement", {0.5f, 0.5f}, {900, 80}, {0, 120}, 56).bold = true;
    const std::string what = kind == AdKind::Interstitial ? "interstitial" : "rewarded video";
    text(root, "Network", client.name() + " " + what, {0.5f, 0.5f}, {900, 50}, {0, 40}, 30);

    AdOverlay& overlay = root.add<AdOverlay>([&](AdOverlay& a) {
        a.Kind = kind;
        a.CloseAfter = static_cast<float>(config.closeButtonAfter);
        a.VideoLength = static_cast<float>(config.videoLength);
    });
    // Needed before the update() below, which may already end the ad.
    overlay.client_ = &client;
    if (kind == AdKind::Interstitial) {
        eng::SceneObject& close = button(root, "CloseButton", "Close", {1, 1}, {-30, -30}, overlay, "Close");
        // A delay of 0 shows the button from the start.
        close.setActive(overlay.CloseAfter <= 0.0f);
        overlay.CloseButton = eng::Ref<eng::SceneObject>(&close);
    } else {
        overlay.Countdown =
            eng::Ref<eng::ui::Text>(&text(root, "Countdown", "", {0.5f, 0.5f}, {900, 50}, {0, -40}, 30));
        button(root, "SkipButton", "Skip", {1, 1}, {-30, -30}, overlay, "Skip");
    }
    overlay.update();  // first countdown text, before the first frame draws it
    // The update above added the current frame's time; the ad's own time starts from zero.
    overlay.Elapsed = 0.0f;
    return overlay;
}

void AdOverlay::update() {
    if (ended_) return;
    Elapsed += engine().clock().unscaledDeltaTime();
    if (Kind == AdKind::Interstitial) {
        if (CloseButton && Elapsed >= CloseAfter && !CloseButton->activeSelf()) CloseButton->setActive(true);
        return;
    }
    const float left = VideoLength - Elapsed;
    // Rounded up, so a 5 s video with 1.2 s elapsed (3.8 left) reads 4, and 0 appears only when
    // the time is over.
    if (Countdown)
        Countdown->text =
            "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f)))) + " s";
    if (left <= 0.0f) end(AdResult::Finished);
}

void AdOverlay::Close() {
    // Close is public and bound by name, so the delay is enforced here as well as by the hidden
    // button.
    if (Kind == AdKind::Interstitial && Elapsed >= CloseAfter) end(AdResult::Finished);
}

void AdOverlay::Skip() {
    if (Kind == AdKind::RewardedVideo) end(AdResult::Skipped);
}

void AdOverlay::end(AdResult result) {
    if (ended_) return;
    // Set before the client is told, so a press and a finished countdown in the same frame give a
    // single result.
    ended_ = true;
    object().destroy();
    if (client_) client_->overlayEnded(result);
}

}  // namespace game
