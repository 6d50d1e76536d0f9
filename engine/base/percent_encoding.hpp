#pragma once
// Percent-encoding of text for web addresses.
//
// ASCII letters and digits are always kept; so is every character of
// `alsoKept`. Every other byte (spaces, punctuation, each byte of a UTF-8
// sequence) becomes "%XX" with upper-case hex digits. The rule depends only
// on the bytes, never on the process's locale.
#include <string>
#include <string_view>

namespace eng {

std::string percentEncode(std::string_view text, std::string_view alsoKept);

// The unreserved characters besides letters and digits: text encoded with
// them kept is one path segment whatever it holds.
inline constexpr std::string_view kUnreservedMarks = "-._~";

}  // namespace eng
