#pragma once
// Icon ads: the publisher's own cross-promotion. An icon ad is a picture
// button that cycles through AdInitializer::Icons: it downloads the picture
// of the current icon, shows it for DelayPerAd game-clock seconds, moves to
// the next one (back to the first after the last) and downloads again.
// Pressing it opens the store page of the icon on screen; before the first
// picture has arrived nothing is on screen and a press opens nothing.
//
// A picture is decoded with stb_image. A download that fails, a body that
// is not a picture, or a picture larger than kMaxIconSide on a side or
// kMaxIconBytes as a download is skipped with a log line: the previous
// picture (or the transparent image) stays for that interval. An empty icon
// list shows nothing and downloads nothing; the cycle looks again after the
// interval (at least one second), so a document applied later is picked up.
//
// IconAdPosition: when it starts, an icon ad takes the place (position,
// rotation, and the anchoring of a widget) of a scene object named
// "IconAdPosition", when the scene has one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/image.hpp"

namespace eng {
class Engine;
}

namespace game {

class AdInitializer;

inline constexpr int kMaxIconSide = 1024;
inline constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;
// The least time between two icon downloads, in seconds.
inline constexpr float kMinIconSpacingSeconds = 1.0f;

// Decodes a downloaded picture (PNG, JPEG ...) to RGBA; nothing for bytes
// that are not a picture or a picture over the size limits.
std::shared_ptr<const eng::ui::Picture> decodeIconPicture(std::string_view bytes);

class IconAdHandler : public eng::Behaviour<IconAdHandler> {
public:
    static constexpr std::string_view kTypeName = "IconAdHandler";

    eng::Ref<eng::ui::Image> icon;
    int currentindex = 0;
    float DelayPerAd = 5.0f;
    int currentshowingiconindex = -1;

    void start() override;
    void IconAdDidPressed();

    static void declareOperations(eng::Operations<IconAdHandler>& ops);

private:
    eng::Routine cycle();
};

class IconAdPosition : public eng::Behaviour<IconAdPosition> {
public:
    static constexpr std::string_view kTypeName = "IconAdPosition";
    void start() override;
};

}  // namespace game
