// libFuzzer target for the automation driver's line parser: any bytes must
// parse into a line that runs or one refused with an error, and the result
// line must always serialise as JSON (strictly: invalid UTF-8 throws there);
// nothing else (no crash, no exception, no sanitizer report). Built by
// tools/fuzz/build.sh.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/automation/script_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto parsed = automation::parseScriptLine(line, 1);
    if (!parsed) return 0;  // blank or a comment
    const std::string json = parsed->result.dump();
    if (json.empty() || parsed->result["line"] != 1) __builtin_trap();
    if (automation::firstInvalidUtf8(line) && parsed->error.empty())
        __builtin_trap();  // bad bytes must be refused
    (void)automation::validUtf8(line);
    return 0;
}
