#pragma once
// One game event of the advertisement settings document: its candidate
// networks in document order, the end of its draw range and how many
// occurrences pass without an ad between two ads.
#include <string>
#include <vector>

#include "publisher/advertisement_event_type.hpp"
#include "publisher/advertisement_info.hpp"

namespace eng {
class Store;
class Random;
}  // namespace eng

namespace game {

class AdvertisementEvent {
public:
    std::string RawName;  // the event name as the document writes it
    AdvertisementEventType DefinedName = AdvertisementEventType::Default;
    std::vector<AdvertisementInfo> Advertisements;
    int MaximumPercentage = 0;
    int SkipCount = 0;

    // Lays the candidates' ranges end to end from 0 in order; the maximum is
    // the end of the last one (0 without candidates). Percentages need not
    // add up to 100: each candidate's chance is its share of the sum.
    void RefreshAdvertisementRandomRangeLimits();

    // True when some candidate is that network.
    bool TestExistenceOfAdvertisement(AdvertisementType type) const;

    // The network that serves this occurrence of the event: NONE while the
    // skip counter (saved key: the event's name + "SkipCount") runs, else a
    // uniform draw over the candidates' ranges. An IconAd draw is drawn
    // again from the skip step; after kMaxIconRedraws of them in a row (an
    // event whose only positive share is IconAd) the answer is NONE.
    AdvertisementType GetRandomAdTypeShownThisTime(eng::Store& store, eng::Random& random) const;
    static constexpr int kMaxIconRedraws = 64;

    bool operator==(const AdvertisementEvent&) const = default;
};

}  // namespace game
