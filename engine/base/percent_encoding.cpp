/*
 * Builds an escaped copy of a text in one pass over its bytes.
 */
#include "engine/base/percent_encoding.hpp"

namespace eng {

std::string percentEncode(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so a byte such as 0xC3 indexes kHex with 12 and 3 (%C3), not a negative
        // number.
        const auto c = static_cast<unsigned char>(ch);
        // A zero byte is encoded even if alsoKept holds one.
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          (c != 0 && alsoKept.find(ch) != std::string_view::npos);
        if (kept) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
