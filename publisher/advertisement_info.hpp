#pragma once
// One candidate network of an ad event, with its weight in the event's draw.
// The draw picks a value r in [0, MaximumPercentage); this candidate serves
// when RandomRangeStart <= r < RandomRangeEnd.
#include <string>

#include "publisher/advertisement_type.hpp"

namespace game {

struct AdvertisementInfo {
    AdvertisementType Type = AdvertisementType::NONE;
    std::string RawType;  // the network name as the document writes it
    int Percentage = 0;
    int RandomRangeStart = 0;
    int RandomRangeEnd = 0;

    bool operator==(const AdvertisementInfo&) const = default;
};

}  // namespace game
