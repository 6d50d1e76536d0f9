#include "publisher/advertisement_event.hpp"

#include <algorithm>

namespace game {

void AdvertisementEvent::RefreshAdvertisementRandomRangeLimits() {
    int total = 0;
    for (AdvertisementInfo& info : Advertisements) {
        info.RandomRangeStart = total;
        info.RandomRangeEnd = info.RandomRangeStart + info.Percentage;
        total = info.RandomRangeEnd;
    }
    MaximumPercentage = total;
}

bool AdvertisementEvent::TestExistenceOfAdvertisement(AdvertisementType type) const {
    return std::any_of(Advertisements.begin(), Advertisements.end(),
                       [type](const AdvertisementInfo& info) { return info.Type == type; });
}

}  // namespace game
