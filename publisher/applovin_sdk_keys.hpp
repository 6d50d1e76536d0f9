#pragma once
// The SDK key the AppLovin client is given, chosen by the publisher label.
//
// The keys are settings data (asset "AppLovin SDK Keys": 17 distinct keys of
// 86 letters, digits, "-" and "_"), never code. Brands ZELK (0), 1, 3 and 5
// share the first key, brands 2 and 14 share the second, every other brand
// from 4 to 20 has its own, and a value outside 0..20 gets the first key.
// Without a usable key table the lookup warns and answers empty text. The
// table is loaded once per engine (class-wide state in ClassWide).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "publisher/brand.hpp"

namespace game {

class AppLovinSdkKeys {
public:
    static constexpr const char* kAssetName = "AppLovin SDK Keys";
    static constexpr const char* kRecordKind = "AppLovinSdkKeys";
    static constexpr std::size_t kKeyCount = 17;
    static constexpr std::size_t kKeyLength = 86;

    // Position in the key table of each brand 0..20.
    static constexpr std::array<int, kBrandCount> kKeyIndexOfBrand = {0, 0, 1,  0, 2,  0,  3,  4,  5,  6, 7,
                                                                      8, 9, 10, 1, 11, 12, 13, 14, 15, 16};

    // The key for `brand`; logs "Selected Brand " followed by the brand's name.
    static std::string KeyForBrand(Brand brand);

    // The class-wide state, one per engine: the table once loaded.
    struct ClassWide : eng::EngineService {
        std::unique_ptr<std::vector<std::string>> keys;
    };

    // The current engine's table (empty when the asset was unusable).
    static const std::vector<std::string>& Keys();
};

}  // namespace game
