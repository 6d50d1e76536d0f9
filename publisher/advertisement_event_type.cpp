#include "publisher/advertisement_event_type.hpp"

#include "publisher/name_matching.hpp"

namespace game {

std::string toString(AdvertisementEventType type) {
    return nameOrNumber(kAdvertisementEventTypeNames, static_cast<std::int32_t>(type));
}

AdvertisementEventType adEventTypeFromName(std::string_view name) {
    // Default (index 0) is where unknown names land; it is never matched by name.
    for (std::size_t i = 1; i < kAdvertisementEventTypeNames.size(); ++i)
        if (equalsIgnoringCase(name, kAdvertisementEventTypeNames[i]))
            return static_cast<AdvertisementEventType>(i);
    return AdvertisementEventType::Default;
}

}  // namespace game
