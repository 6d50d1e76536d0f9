// libFuzzer target for the advertisement settings document loader: any
// input must either read into a document whose draw ranges can be laid out,
// or be refused with AdSettingsError; nothing else (no crash, no other
// exception, no sanitizer report). Built by tools/fuzz/build.sh.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "publisher/ad_settings_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        game::AdSettingsDocument document = game::AdSettingsDocument::parse(text);
        for (auto& event : document.events) {
            event.RefreshAdvertisementRandomRangeLimits();
            if (event.MaximumPercentage < 0) __builtin_trap();  // the reader guarantees a usable draw range
        }
        if (document.failureStack.size() != document.failureStackChildCount) __builtin_trap();
    } catch (const game::AdSettingsError&) {
        // Refused whole: the expected answer for most inputs.
    }
    return 0;
}
