#pragma once
// The publisher's labels. Value 0 is the publisher's own label; the others
// are the labels it also publishes under. A brand's name appears in the
// advertisement settings document and in logs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/name_matching.hpp"

namespace game {

enum class Brand : std::int32_t {
    ZELK = 0,
    Ridgeline = 1,
    MudPaw = 2,
    SummitForge = 3,
    GravelCat = 4,
    DuneWorks = 5,
    TrailPixel = 6,
    BoulderBay = 7,
    CanyonCraft = 8,
    RustyGear = 9,
    TimberTrack = 10,
    StoneLantern = 11,
    HighTorque = 12,
    WildAxle = 13,
    PineRoot = 14,
    IronMesa = 15,
    RapidFord = 16,
    DustDevil = 17,
    ClayHill = 18,
    NorthRidge = 19,
    SwampBoot = 20,
};

inline constexpr int kBrandCount = 21;

inline constexpr std::array<std::string_view, kBrandCount> kBrandNames = {
    "ZELK",       "Ridgeline",   "MudPaw",    "SummitForge", "GravelCat",    "DuneWorks",  "TrailPixel",
    "BoulderBay", "CanyonCraft", "RustyGear", "TimberTrack", "StoneLantern", "HighTorque", "WildAxle",
    "PineRoot",   "IronMesa",    "RapidFord", "DustDevil",   "ClayHill",     "NorthRidge", "SwampBoot",
};

// The brand's name; a value outside the list is written as its number.
inline std::string brandName(Brand brand) {
    return nameOrNumber(kBrandNames, static_cast<std::int32_t>(brand));
}

// The first brand, in value order, whose name equals `name` without regard
// to letter case.
inline std::optional<Brand> brandFromName(std::string_view name) {
    for (int i = 0; i < kBrandCount; ++i)
        if (equalsIgnoringCase(kBrandNames[static_cast<std::size_t>(i)], name)) return static_cast<Brand>(i);
    return std::nullopt;
}

}  // namespace game
