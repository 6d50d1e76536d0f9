#pragma once
// Text from a file or a peer quoted in an error message: cut short and with
// anything but printable ASCII written as \xNN, so a message stays one
// readable line whatever the file held.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// `text` up to `maxLength` bytes, escaped; "..." marks a cut.
std::string printableAscii(std::string_view text, std::size_t maxLength);

}  // namespace eng
