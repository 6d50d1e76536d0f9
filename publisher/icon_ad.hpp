#pragma once
// One of the publisher's own cross-promotion icons: the picture shown and
// the store page opened when it is pressed.
#include <string>

namespace game {

struct IconAd {
    std::string IconURL;
    std::string PlayStoreURL;

    bool operator==(const IconAd&) const = default;
};

}  // namespace game
