#pragma once
// Small text helpers for the names written in publisher documents.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII comparison without regard to letter case (the names compared are
// ASCII; other bytes must match exactly), independent of the C locale.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// names[value], or the value as a number when it is outside the list.
template <class Names>
std::string nameOrNumber(const Names& names, std::int32_t value) {
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

}  // namespace game
