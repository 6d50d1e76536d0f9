/*
 * Picks the ad network, if any, for one occurrence of an event. The ranges must be laid out first,
 * because the draw reads the stored limits and maximum, not the percentages. A call passes the
 * skip counter, then draws a number and looks for the range holding it. Although const, the draw
 * can change the saved counter.
 */
#include "publisher/advertisement_event.hpp"

#include <algorithm>

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/random.hpp"
#include "engine/store/store.hpp"

namespace game {

// Ranges are half-open: shares 50, 30 and 20 become [0,50), [50,80) and [80,100). A share of 0
// gives an empty range that no number hits.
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

AdvertisementType AdvertisementEvent::GetRandomAdTypeShownThisTime(eng::Store& store,
                                                                   eng::Random& random) const {
    for (int round = 0; round <= kMaxIconRedraws; ++round) {
        if (SkipCount != 0) {
            const std::string key = keys::skipCountKey(toString(DefinedName));
            // Widened before adding, so a stored 32-bit maximum cannot overflow.
            const int64_t seen = static_cast<int64_t>(store.getInt(key)) + 1;
            // With SkipCount 2 and a stored 0, two calls store 1 and 2 and return NONE; the third
            // reaches 3, resets to 0 and draws.
            if (seen > SkipCount) {
                eng::log::info("Have To Skip Ad " + std::to_string(SkipCount) + " Times");
                store.setInt(key, 0);
            } else {
                store.setInt(key, static_cast<int32_t>(seen));
                return AdvertisementType::NONE;
            }
        }
        const int r = MaximumPercentage > 0 ? random.range(0, MaximumPercentage) : 0;
        if (Advertisements.size() == 1 && Advertisements[0].Type == AdvertisementType::IconAd) {
            eng::log::info("Selection Screen None");
            return AdvertisementType::NONE;
        }
        bool again = false;
        for (const AdvertisementInfo& info : Advertisements) {
            eng::log::info("Advertisement " + toString(info.Type));
            if (info.RandomRangeStart <= r && r < info.RandomRangeEnd) {
                if (info.Type != AdvertisementType::IconAd) {
                    eng::log::info("Random Number Was " + std::to_string(r) + " And Generating Ad " +
                                   toString(info.Type));
                    return info.Type;
                }
                eng::log::info("Was Selection Icon Ad, Looping Again");
                // With a positive SkipCount the next round finds the counter just reset, counts 1
                // and returns NONE.
                again = true;
                break;
            }
        }
        if (!again) return AdvertisementType::NONE;
    }
    eng::log::warning("The icon ad share was drawn " + std::to_string(kMaxIconRedraws) +
                      " times in a row; no ad this time");
    return AdvertisementType::NONE;
}

}  // namespace game
