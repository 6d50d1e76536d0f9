#pragma once
// The interface's icons, drawn in code as flat vector shapes with one
// highlight and one shade: each is a picture made once per run and shared
// by every image that shows it.
#include <memory>

#include "engine/widgets/image.hpp"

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

}  // namespace content::ui
