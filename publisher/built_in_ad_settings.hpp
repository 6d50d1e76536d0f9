#pragma once
// The advertisement settings document built into the program: written as
// the stored copy when neither a stored nor a shipped copy can be read, so
// the next start has events even without a network.
#include <string_view>

namespace game {

inline constexpr std::string_view kBuiltInAdSettingsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<AdvertisementSettings>
  <Advertisement Name="GameComplete">
    <SkipCount>0</SkipCount>
    <AdvertisementType Name="TolviAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="GameFail">
    <AdvertisementType Name="TolviAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="PlayButtonPress">
    <AdvertisementType Name="Chartboost"><Percentage>100</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="GameplayHome">
    <AdvertisementType Name="TolviAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
</AdvertisementSettings>
)";

}  // namespace game
