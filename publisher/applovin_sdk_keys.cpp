/*
 * Picks an SDK key by turning the brand into a table index, loading the key table on first need.
 * The table is accepted or rejected as a whole, and a rejected one is kept as an empty table, so
 * the load is tried once per engine.
 */
#include "publisher/applovin_sdk_keys.hpp"

#include <algorithm>
#include <set>

#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "publisher/settings_record_file.hpp"

namespace game {

namespace {

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

const std::vector<std::string>& AppLovinSdkKeys::Keys() {
    std::unique_ptr<std::vector<std::string>>& table = eng::currentService<ClassWide>().keys;
    if (table) return *table;
    std::vector<std::string> keys;
    const bool ok = loadSettingsRecord(kAssetName, kRecordKind, [&](const RecordReader& r) {
        r.read("Keys", keys);
        // The exact count keeps every index in kKeyIndexOfBrand, 0 to 16, inside a non-empty
        // table.
        if (keys.size() != kKeyCount)
            throw SettingsRecordError("Keys holds " + std::to_string(keys.size()) + " keys instead of 17");
        for (const std::string& k : keys) {
            if (k.size() != kKeyLength || !std::all_of(k.begin(), k.end(), isKeyCharacter))
                throw SettingsRecordError("Keys holds a key that is not 86 letters, digits, '-' or '_'");
        }
        if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size())
            throw SettingsRecordError("Keys holds the same key twice");
    });
    // A failed load can leave keys partly filled, so they are moved out only on success.
    table = std::make_unique<std::vector<std::string>>(ok ? std::move(keys) : std::vector<std::string>{});
    return *table;
}

std::string AppLovinSdkKeys::KeyForBrand(Brand brand) {
    eng::log::info("Selected Brand " + brandName(brand));
    const auto value = static_cast<std::int32_t>(brand);
    // The range test guards the array access: brand 14 gives index 1, while a value of 25 falls
    // back to index 0.
    const int index =
        (value >= 0 && value < kBrandCount) ? kKeyIndexOfBrand[static_cast<std::size_t>(value)] : 0;
    const auto& keys = Keys();
    if (keys.empty()) {
        eng::log::warning("No AppLovin SDK keys are configured; the client gets an empty key");
        return {};
    }
    return keys[static_cast<std::size_t>(index)];
}

}  // namespace game
