/*
 * Loads the identifiers record once per engine, filling a scratch object that is kept only when
 * the load reports success.
 */
#include "publisher/zelk_settings.hpp"

#include "engine/core/class_wide.hpp"
#include "publisher/settings_record_file.hpp"

namespace game {

ZELKSettings& ZELKSettings::Instance() {
    std::unique_ptr<ZELKSettings>& record = eng::currentService<ClassWide>().record;
    if (record) return *record;
    auto loaded = std::make_unique<ZELKSettings>();
    const bool ok = loadSettingsRecord(kAssetName, kRecordKind, [&](const RecordReader& r) {
        int brandAndroid = static_cast<int>(loaded->APPLICATION_UPLOAD_BRAND_ANDROID);
        int brandIos = static_cast<int>(loaded->APPLICATION_UPLOAD_BRAND_IOS);
        r.read("APPLICATION_UPLOAD_BRAND_ANDROID", brandAndroid);
        r.read("APPLICATION_UPLOAD_BRAND_IOS", brandIos);
        loaded->APPLICATION_UPLOAD_BRAND_ANDROID = static_cast<Brand>(brandAndroid);
        loaded->APPLICATION_UPLOAD_BRAND_IOS = static_cast<Brand>(brandIos);
        r.read("AD_SHOW_DELAY", loaded->AD_SHOW_DELAY);
// Stringizing makes each field's C++ name its key in the record, so renaming an entry of the field
// list also changes the key that is looked up. The list's default is not used here.
#define ZELK_READ_FIELD(field, initial) r.read(#field, loaded->field);
        ZELK_SETTINGS_TEXT_FIELDS(ZELK_READ_FIELD)
#undef ZELK_READ_FIELD
    });
    record = ok ? std::move(loaded) : std::make_unique<ZELKSettings>();
    return *record;
}

}  // namespace game
