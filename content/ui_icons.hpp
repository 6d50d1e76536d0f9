#pragma once
// The interface's icons, drawn in code as flat vector shapes with one
// highlight and one shade: each is a picture made once per run and shared
// by every image that shows it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/widgets/image.hpp"

namespace eng {
class Engine;
}

namespace content::ui {

enum class Icon {
    Coin,       // gold disc, darker rim, embossed star
    CoinStack,  // three coins stacked
    Diamond,    // cyan facets
    Padlock,    // shackle and body with a keyhole
    CardBack,   // a card's back: a pattern and an emblem
    FuelCan,    // a jerrycan
    Clock,      // a clock face
    Paint,      // a paint drop
    Gift,       // a gift box with a ribbon
    Star,       // a star
};

// The picture of `icon` (128 x 128 pixels, a card back 96 x 128).
std::shared_ptr<const eng::ui::Picture> iconPicture(Icon icon);

// The sprite name of `icon` ("icon:coin", ...), which an image's `sprite`
// may name once registerIconSprites ran for its engine.
std::string iconSprite(Icon icon);
void registerIconSprites(eng::Engine& engine);

// The icon of a store product, by the words of its name (fuel, time, paint,
// ...; a gift box for any other).
Icon productIcon(std::string_view productName);

}  // namespace content::ui
