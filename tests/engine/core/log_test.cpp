// Outside text made safe for a log line: escaped, valid UTF-8, bounded.
#include "engine/base/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(LogOutside, EscapesControlsAndInvalidUtf8AndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Invalid bytes are escaped one by one and the text after them is kept: E2 82 followed by z
    // gives \xE2\x82z. A backslash is not escaped, so the result cannot be turned back into the
    // input. The s suffix keeps the NUL from ending its string, and the CSI literal is split
    // because \x9B2 would read as one longer escape.
    const Case cases[] = {
        {"plain text stays", "GET /ads 200 ok", "GET /ads 200 ok"},
        {"empty stays empty", "", ""},
        {"UTF-8 letters stay", "Dépôt 日本 😀", "Dépôt 日本 😀"},
        {"a forged line", "ok\n[error] forged", "ok\\x0A[error] forged"},
        {"carriage return and tab", "a\rb\tc", "a\\x0Db\\x09c"},
        {"a terminal escape", "\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {"NUL and DEL", "a\0b\x7f"s, "a\\x00b\\x7F"},
        {"a C1 control (CSI)",
         "a\xC2\x9B"
         "2J",
         "a\\xC2\\x9B2J"},
        {"no-break space is not a control", "a\xC2\xA0z", "a\xC2\xA0z"},
        {"a stray continuation byte", "a\x80z", "a\\x80z"},
        {"a byte that never starts UTF-8", "\xFF\xFE", "\\xFF\\xFE"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a sequence cut short, then text", "\xE2\x82z", "\\xE2\\x82z"},
        {"a sequence cut short at the end", "euro \xE2\x82", "euro \\xE2\\x82"},
        {"a backslash stays", "C:\\x", "C:\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::log::outside(c.text), c.expected);
    }
}

TEST(LogOutside, CutsAtTheBoundOnACharacterAndNamesTheWholeSize) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t max;
        std::string expected;
    };
    // An ellipsis in UTF-8 and the size of the input in bytes, counted before escaping. It comes
    // on top of the bound.
    const std::string marker300 = "\xE2\x80\xA6 (300 bytes)";
    // In the escape case 198 letters plus the four bytes of \x0A make 202, over the bound of 200,
    // so the whole escape is dropped and no later b fills the gap.
    const Case cases[] = {
        {"exactly the bound: not cut", std::string(200, 'a'), 200, std::string(200, 'a')},
        {"one past the bound", std::string(201, 'a'), 200,
         std::string(200, 'a') + "\xE2\x80\xA6 (201 bytes)"},
        {"a long text", std::string(300, 'a'), 200, std::string(200, 'a') + marker300},
        // 150 two-byte letters: the cut never splits one.
        {"letters",
         [] {
             // 300 bytes against a bound of 201: 100 letters fill 200 and the next would need 202,
             // so one byte stays unused.
             std::string s;
             for (int i = 0; i < 150; ++i) s += "é";
             return s;
         }(),
         201,
         [&] {
             std::string s;
             for (int i = 0; i < 100; ++i) s += "é";
             return s + marker300;
         }()},
        // The escaped form counts: a control needs four bytes of the bound.
        {"an escape past the bound", std::string(198, 'a') + "\n" + std::string(101, 'b'), 200,
         std::string(198, 'a') + marker300},
        {"a zero bound", "abc", 0, "\xE2\x80\xA6 (3 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::log::outside(c.text, c.max), c.expected);
    }

    // A whole server body of 512 KB with a line in it gives one short line.
    std::string body(512 * 1024, 'x');
    // Fifteen bytes replace fifteen, so the body stays at 524288 bytes. From offset 100 the
    // escaped text ends at byte 118, well inside the 200 that are kept.
    body.replace(100, 15, "\n[error] forged");
    const std::string line = eng::log::outside(body);
    EXPECT_LE(line.size(), 200u + std::string("\xE2\x80\xA6 (524288 bytes)").size());
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("\\x0A[error] forged"), std::string::npos);
    EXPECT_TRUE(line.ends_with("\xE2\x80\xA6 (524288 bytes)"));
}

TEST(LogMasked, ShowsTheFirstAndLastTwoCharactersOfASecretOnly) {
    // Characters are picked first and escaped afterwards: the newline counts as one of the first
    // two and then prints as \x0A. Six characters give just the ellipsis, seven show four of them.
    // An empty secret stays empty, so it can be told from a hidden one.
    const struct {
        std::string secret, shown;
    } cases[] = {
        {"", ""},
        {"abc", "\u2026"},
        {"abcdef", "\u2026"},  // too short to show any of it
        {"abcdefg", "ab\u2026fg"},
        {"5f1c3a9e7b2d4c6a8e0f1b3d", "5f\u20263d"},
        {"\u00e9\u00e9-secret-\u00fc\u00fc", "\u00e9\u00e9\u2026\u00fc\u00fc"},  // whole characters
        {"\nX-secret-value\x1b", "\\x0AX\u2026e\\x1B"},                          // and safe
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret);
        EXPECT_EQ(eng::log::masked(c.secret), c.shown);
    }
}

}  // namespace
