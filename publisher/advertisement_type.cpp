/*
 * Maps networks to names and back through one table; a found position is cast straight to the
 * enumeration, so the table's order must follow the enumeration values.
 */
#include "publisher/advertisement_type.hpp"

#include "publisher/name_matching.hpp"

namespace game {

std::string toString(AdvertisementType type) {
    return nameOrNumber(kAdvertisementTypeNames, static_cast<std::int32_t>(type));
}

AdvertisementType adTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAdvertisementTypeNames.size(); ++i)
        if (equalsIgnoringCase(name, kAdvertisementTypeNames[i])) return static_cast<AdvertisementType>(i);
    return AdvertisementType::Admob;
}

}  // namespace game
