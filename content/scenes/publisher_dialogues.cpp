/*
 * Builds the rating prompt, the notices, the watch-video button and the icon ad, and connects them
 * to the ad layer. Each dialogue is made once as a hidden template whose buttons call a handler on
 * it, and a component on the canvas root keeps a reference for showing it later. The icon ad is
 * built on demand instead, when the installed hook is called. The watch-video button goes on the
 * caller's canvas; the other parts create their own.
 */
#include "content/scenes/publisher_dialogues.hpp"

#include "content/scenes/front_end_parts.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/icon_ads.hpp"
#include "publisher/notices.hpp"
#include "publisher/rating_system.hpp"
#include "publisher/rewarded_video.hpp"

namespace content {
namespace {

using namespace content::ui;
using frontend::dialogue;

constexpr eng::Vec2 kCentre{0.5f, 0.5f};
constexpr eng::Vec2 kBottom{0.5f, 0.0f};

// The events that open the rating prompt, and after how many occurrences.
const std::vector<game::RateEvent> kRatingEvents = {
    {"GameComplete", 5},
    {"GameFail", 6},
};

void ratingPrompt(eng::Scene& scene) {
    eng::SceneObject& root = canvas(scene, "RatingSystem", 40);
    auto& rating =
        root.add<game::RatingSystem>([](game::RatingSystem& r) { r.RatingEvents = kRatingEvents; });
    eng::SceneObject& box = dialogue(root, "RatingDialogueTemplate", "Enjoying offroad?", {760, 340});
    // dialogue() returns the inner box, and its parent holds the whole dialogue. The handler, the
    // hiding and the template reference all use the parent, since hiding the box alone would leave
    // the parent active.
    eng::SceneObject& shade = *box.parent();
    auto& handler = shade.add<game::RatingDialogueHandler>();
    label(box, "Text", "Would you rate the game in the store? It helps a small studio a lot.", kCentre,
          {700, 80}, {0, 20}, 24, palette.secondaryText);
    button(box, "RateButton", "Rate now", kBottom, {220, 60}, {-240, 24}, &handler, "RateButtonPressed",
           palette.green);
    button(box, "NotNowButton", "Not now", kBottom, {220, 60}, {0, 24}, &handler, "NotNowButtonPressed",
           palette.muted);
    // Operations are bound by string, so the compiler does not catch a mismatch: the spelling has
    // to follow the name the handler answers to.
    button(box, "RemindMeLaterButton", "Later", kBottom, {220, 60}, {240, 24}, &handler,
           "RemindMeLatterButtonPressed", palette.blue);
    shade.setActive(false);
    rating.RatingDialogueTemplate = &shade;
}

// A notice's dialogue template on `root`: a heading, the notice's text and
// its buttons (added by the caller on the returned panel).
eng::SceneObject& noticeTemplate(eng::SceneObject& root, const std::string& name, const std::string& heading,
                                 eng::ui::Text*& text) {
    eng::SceneObject& box = dialogue(root, name, heading, {820, 400});
    text = &label(box, "Text", "", kCentre, {760, 180}, {0, 20}, 24, palette.secondaryText);
    return box;
}

void notices(eng::Scene& scene) {
    eng::SceneObject& root = canvas(scene, "Notices", 30);
    // One pointer serves all three notices. Each noticeTemplate() call overwrites it, so it has to
    // be copied into that notice's handler before the next call, or the text would go to the wrong
    // label.
    eng::ui::Text* text = nullptr;

    eng::SceneObject& update = noticeTemplate(root, "UpdateDialogueTemplate", "A new version is out", text);
    auto& updateHandler = update.parent()->add<game::UpdateDialogueHandler>();
    updateHandler.UpdateText = text;
    button(update, "UpdateButton", "Update", kBottom, {240, 60}, {-140, 24}, &updateHandler,
           "UpdateButtonPress", palette.green);
    button(update, "NotNowButton", "Not now", kBottom, {240, 60}, {140, 24}, &updateHandler,
           "NotNowButtonPressed", palette.muted);
    update.parent()->setActive(false);

    eng::SceneObject& privacy = noticeTemplate(root, "PrivacyDialogueTemplate", "Your privacy", text);
    auto& privacyHandler = privacy.parent()->add<game::PrivacyPolicyHandler>();
    privacyHandler.Text = text;
    button(privacy, "PrivacyButton", "Privacy policy", kBottom, {280, 60}, {-160, 24}, &privacyHandler,
           "PrivacyButtonPress", palette.blue);
    button(privacy, "DoneButton", "OK", kBottom, {240, 60}, {160, 24}, &privacyHandler, "Done",
           palette.green);
    privacy.parent()->setActive(false);

    eng::SceneObject& info = noticeTemplate(root, "InformationDialogueTemplate", "News", text);
    auto& infoHandler = info.parent()->add<game::InformationDialogueHandler>();
    infoHandler.Text = text;
    button(info, "DoneButton", "OK", kBottom, {240, 60}, {0, 24}, &infoHandler, "DoneInformation",
           palette.green);
    info.parent()->setActive(false);

    // The checks sit on the root, which is left active, and are added once the dialogues exist. On
    // a dialogue itself they would be deactivated along with it.
    root.add<game::UpdateDialogueShowTest>(
        [&](game::UpdateDialogueShowTest& c) { c.UpdateDialogue = update.parent(); });
    root.add<game::PrivacyPolicyCheck>(
        [&](game::PrivacyPolicyCheck& c) { c.PrivacyDialogue = privacy.parent(); });
    root.add<game::InformationDialogueCheck>(
        [&](game::InformationDialogueCheck& c) { c.InformationDialogue = info.parent(); });
}

void watchVideoButton(eng::Scene& scene, eng::SceneObject& canvas) {
    // Lives on an object of its own, so hiding the button leaves this component active and able to
    // show it again.
    auto& watch = scene.create("WatchVideo").add<game::WatchVideoGetCoins>();
    eng::ui::Button& b = button(canvas, "WatchVideoButton", "Watch a video: +10000 coins", {0.0f, 0.0f},
                                {380, 56}, {30, 24}, &watch, "WatchVideoAndGetCoins", palette.gold);
    // Relies on button() naming its caption child "Text". The size drops from button()'s 30 to 24
    // for this longer caption.
    b.object().findChild("Text")->get<eng::ui::Text>()->fontSize = 24;
    b.object().findChild("Text")->get<eng::ui::Text>()->color = palette.optionText;
    b.object().setActive(false);  // shown while a rewarded video is ready
    watch.UI = &b.object();
}

}  // namespace

void installPublisherFeatures(eng::Engine& engine) {
    game::installRatingHook(engine);
    game::installNoticeHook(engine);
    // The lambda captures nothing and takes the engine from its argument, so it uses the scene
    // active at the time of the call. IconAdGO comes first and is cloned; otherwise the ad is
    // built from code, and with no active scene either, nothing is shown.
    eng::serviceOf<game::AdLayerHooks>(engine).showIconAd = [](game::AdInitializer& ads) {
        eng::Engine& e = ads.engine();
        if (ads.IconAdGO) {
            e.instantiate(*ads.IconAdGO).setActive(true);
        } else if (eng::Scene* scene = e.activeScene()) {
            buildIconAd(*scene);
        }
    };
}

void buildPublisherDialogues(eng::Scene& scene, eng::SceneObject& canvas) {
    ratingPrompt(scene);
    notices(scene);
    watchVideoButton(scene, canvas);
}

eng::SceneObject& buildIconAd(eng::Scene& scene) {
    eng::SceneObject& root = ui::canvas(scene, "IconAd", 20);
    // Alpha 0 keeps the square invisible until its colour is changed. It covers y 100 to 228,
    // clear of the watch-video button, which covers 24 to 80 from the same left margin.
    eng::SceneObject& iconObject = panel(root, "Icon", {0.0f, 0.0f}, {128, 128}, {30, 100}, {1, 1, 1, 0});
    auto& image = *iconObject.get<eng::ui::Image>();
    image.preserveAspect = true;
    auto& handler = root.add<game::IconAdHandler>([&](game::IconAdHandler& h) { h.icon = &image; });
    auto& pressed = iconObject.add<eng::ui::Button>();
    onClick(pressed, handler, "IconAdDidPressed");
    iconObject.add<game::IconAdPosition>();
    return root;
}

}  // namespace content
