#pragma once
// UTF-8 checks for text from outside the game (driver scripts, saved
// strings, server documents) before it goes into a log line or a JSON
// result.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Size of the well-formed UTF-8 sequence that starts at text[i], or 0 when
// the byte there starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a sequence cut short).
std::size_t utf8SequenceSize(std::string_view text, std::size_t i);

// Offset of the first byte of `text` that is not part of valid UTF-8, or none.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD:
// safe to put into JSON, whatever its source.
std::string validUtf8(std::string_view text);

}  // namespace eng
