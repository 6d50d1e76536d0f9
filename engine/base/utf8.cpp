/*
 * Walks text one sequence at a time: the other functions rely on utf8SequenceSize to step over
 * good sequences and to stop at a bad byte.
 */
#include "engine/base/utf8.hpp"

namespace eng {

std::size_t utf8SequenceSize(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t size = 0;
    // Narrowed below for four lead bytes: E0 and F0 exclude overlong forms, ED surrogates, and F4
    // values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the byte reads below, which could otherwise run past the end; i itself must
    // be below text.size().
    if (text.size() - i < size) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < size; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return size;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8SequenceSize(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::nullopt;
}

std::string validUtf8(std::string_view text) {
    if (!firstInvalidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8SequenceSize(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
            // Advancing a single byte gives one mark per bad byte: a cut-off E2 82 becomes two.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace eng
