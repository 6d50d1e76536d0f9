// libFuzzer target for the automation driver's script reading: any bytes are
// split into lines by the driver's bounded line reader (a line longer than
// the limit keeps only its start), and every line must parse into one that
// runs or one refused with an error; the result line must always serialise
// as JSON (strictly: invalid UTF-8 throws there) and never echo more than
// the limit; nothing else (no crash, no exception, no sanitizer report).
// Long lines need a larger -max_len than libFuzzer's default (see the README).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "content/automation/script_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::stringbuf in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int number = 0;
    while (auto bytes = automation::readScriptLine(in, line)) {
        ++number;
        if (line.size() > automation::kMaxScriptLineBytes || line.size() > *bytes) __builtin_trap();
        const auto parsed = automation::parseScriptLine(line, number, *bytes);
        if (!parsed) continue;  // blank or a comment
        const std::string json = parsed->result.dump();
        if (json.empty() || parsed->result["line"] != number) __builtin_trap();
        if (*bytes > automation::kMaxScriptLineBytes && (parsed->error.empty() || json.size() > 1024))
            __builtin_trap();  // refused, and not echoed whole
        if (automation::firstInvalidUtf8(line) && parsed->error.empty())
            __builtin_trap();  // bad bytes must be refused
        (void)automation::validUtf8(line);
    }
    return 0;
}
