/*
 * Escapes text byte by byte for messages, so each byte of a multi-byte character becomes its own
 * \xNN.
 */
#include "engine/base/printable.hpp"

#include <fmt/format.h>

namespace eng {

std::string printableAscii(std::string_view text, std::size_t maxLength) {
    std::string out;
    // maxLength counts input bytes, so the escaped result can be longer.
    for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
    }
    if (text.size() > maxLength) out += "...";
    return out;
}

}  // namespace eng
