/*
 * Runs the icon ad as an endless coroutine that start launches: it picks an icon, downloads and
 * decodes it, puts it on the image, waits and moves on. Two indexes are kept apart, the icon being
 * fetched and the icon last shown, and a press uses the second. The icon list is read again from
 * AdInitializer after waits, since it can change in between.
 */
#include "publisher/icon_ads.hpp"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/net/http_service.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

std::shared_ptr<const eng::ui::Picture> decodeIconPicture(std::string_view bytes) {
    // stb_image takes the length as an int, hence the INT_MAX bound next to the icon limit.
    if (bytes.empty() || bytes.size() > kMaxIconBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // The header first: a huge picture is refused before it is decoded.
    if (!stbi_info_from_memory(data, length, &w, &h, &comp)) return nullptr;
    // The side limit is inclusive: 1024 by 1024 passes and decodes to 4 MiB at four bytes a pixel.
    if (w <= 0 || h <= 0 || w > kMaxIconSide || h > kMaxIconSide) return nullptr;
    // The final 4 forces RGBA output whatever the source holds; comp still reports the source's
    // own channel count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
    if (!pixels) return nullptr;
    auto picture = std::make_shared<eng::ui::Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}

void IconAdHandler::declareOperations(eng::Operations<IconAdHandler>& ops) {
    ops.add("IconAdDidPressed", &IconAdHandler::IconAdDidPressed);
}

void IconAdHandler::start() {
    // The interval is taken once here, so a document applied later changes the icons cycled but
    // not this delay.
    DelayPerAd = AdInitializer::DelayPerIconAd();
    eng::log::info("Icon Ad Handler Start");
    // Zero alpha keeps the image invisible until cycle has a decoded picture and restores full
    // alpha.
    if (icon) icon->color = {1, 1, 1, 0};
    startRoutine("IconCycle", cycle());
}

eng::Routine IconAdHandler::cycle() {
    for (;;) {
        const std::vector<IconAd>& icons = AdInitializer::Icons();
        if (icons.empty()) {
            // Nothing to cycle yet: look again later.
            co_await eng::WaitSeconds{std::max(DelayPerAd, kMinIconSpacingSeconds)};
            continue;
        }
        // The list may have become shorter during a wait, which would leave the index past its
        // end.
        if (currentindex < 0 || currentindex >= static_cast<int>(icons.size())) currentindex = 0;
        // A copy, because a reference into the list could dangle if the list is replaced during
        // the download.
        const std::string url = icons[static_cast<std::size_t>(currentindex)].IconURL;
        eng::net::RequestOptions options;
        options.maxResponseBytes = kMaxIconBytes;
        auto request = eng::net::webGet(engine(), url, options);
        co_await eng::WaitFor{request.get()};
        if (!request->succeeded()) {
            eng::log::warning("Icon download failed: " + eng::log::outside(request->error()));
        } else if (auto picture = decodeIconPicture(request->text())) {
            // Set only after decoding succeeds, so a skipped icon leaves a press on the previous
            // one.
            currentshowingiconindex = currentindex;
            eng::log::info("Done Icon From URL " + eng::log::outside(url));
            if (icon) {
                icon->picture = std::move(picture);
                icon->color = {1, 1, 1, 1};
                icon->type = eng::ui::ImageType::Simple;
            }
        } else {
            eng::log::warning("Icon skipped: " + eng::log::outside(url) +
                              " is not a picture or is larger than the icon limits");
        }
        // Downloads are spaced at least kMinIconSpacingSeconds apart, whatever
        // interval the settings document gives (0, negative, or tiny).
        co_await eng::WaitSeconds{std::max(DelayPerAd, kMinIconSpacingSeconds)};
        // With three icons the index runs 0, 1, 2, 0. If the list shrank from five to two while
        // the index was 4, (4 + 1) % 2 gives 1, still in range.
        const int count = static_cast<int>(AdInitializer::Icons().size());
        currentindex = count > 0 ? (currentindex + 1) % count : 0;
    }
}

void IconAdHandler::IconAdDidPressed() {
    const std::vector<IconAd>& icons = AdInitializer::Icons();
    // The starting value of -1 stops a press before the first picture, and the upper check covers
    // a list that has since become shorter.
    if (currentshowingiconindex < 0 || currentshowingiconindex >= static_cast<int>(icons.size())) return;
    const std::string& url = icons[static_cast<std::size_t>(currentshowingiconindex)].PlayStoreURL;
    eng::log::info(" Opening URL  " + eng::log::outside(url));
    engine().app().openUrl(url);
}

void IconAdPosition::start() {
    eng::SceneObject* place = engine().find("IconAdPosition");
    // The search goes by name, so it may return this very object, which then stays where it is.
    if (!place || place == &object()) return;
    object().setPosition(place->position());
    object().setRotation(place->rotation());
    auto* from = place->get<eng::ui::RectTransform>();
    auto* to = object().get<eng::ui::RectTransform>();
    // Anchoring is copied only when both objects are widgets; size is not copied.
    if (from && to) {
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->anchoredPosition = from->anchoredPosition;
    }
}

}  // namespace game
