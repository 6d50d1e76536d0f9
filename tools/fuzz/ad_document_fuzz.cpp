// libFuzzer target for the advertisement settings document loader: any
// input must either read into a document whose draw ranges can be laid out,
// or be refused with AdSettingsError; nothing else (no crash, no other
// exception, no sanitizer report). Built by tools/fuzz/build.sh (the fuzz CMake preset).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "publisher/ad_settings_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        game::AdSettingsDocument document = game::AdSettingsDocument::parse(text);
        // An accepted document keeps every bound.
        if (document.events.size() > game::kMaxAdEvents) __builtin_trap();
        if (document.delay && (*document.delay < 0 || *document.delay > game::kMaxAdDelaySeconds))
            __builtin_trap();
        for (const auto& s : document.iconSettings)
            if (s.delay < 0 || s.delay > game::kMaxAdDelaySeconds || s.icons.size() > game::kMaxAdIcons)
                __builtin_trap();
        for (auto& event : document.events) {
            if (event.SkipCount < 0 || event.SkipCount > game::kMaxAdSkipCount) __builtin_trap();
            for (const auto& info : event.Advertisements)
                if (info.Percentage < 0 || info.Percentage > game::kMaxAdPercentage) __builtin_trap();
            event.RefreshAdvertisementRandomRangeLimits();
            if (event.MaximumPercentage < 0) __builtin_trap();  // the reader guarantees a usable draw range
        }
        if (document.failureStack.size() != document.failureStackChildCount) __builtin_trap();
    } catch (const game::AdSettingsError&) {
        // Refused whole: the expected answer for most inputs.
    }
    return 0;
}
