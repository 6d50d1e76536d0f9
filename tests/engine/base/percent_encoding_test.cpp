#include "engine/base/percent_encoding.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using eng::percentEncode;

TEST(PercentEncoding, KeepsLettersDigitsAndTheGivenMarksOnly) {
    struct Case {
        std::string text, kept, encoded;
    } cases[] = {
        {"", "-._~", ""},
        {"Zelk Games", "-._~", "Zelk%20Games"},
        {"a-b.c_d~e", "-._~", "a-b.c_d~e"},
        // A store query keeps "._-" and encodes the tilde.
        {"com.zelk.offroad~1", "._-", "com.zelk.offroad%7E1"},
        {"a/b?c=d&e#f%", "-._~", "a%2Fb%3Fc%3Dd%26e%23f%25"},
        {"+", "-._~", "%2B"},
        // Each byte of a UTF-8 sequence, upper-case hex.
        {"\xC3\xA9", "-._~", "%C3%A9"},
        {std::string("a\0b", 3), "-._~", "a%00b"},
    };
    for (const Case& c : cases) EXPECT_EQ(percentEncode(c.text, c.kept), c.encoded) << c.text;
}

TEST(PercentEncoding, IgnoresTheLocale) {
    // A Latin-1 locale calls 0xE9 a letter; the encoder must not.
    const char* set = std::setlocale(LC_CTYPE, "fr_FR.ISO-8859-1");
    if (!set) set = std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(percentEncode("\xE9t\xE9", eng::kUnreservedMarks), "%E9t%E9");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
