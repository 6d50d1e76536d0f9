// The driver's own UTF-8 check against the JSON library's: a text the driver
// lets through must serialise, and one it refuses must be one the library
// refuses too.
#include "content/automation/script_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ScriptLineUtf8, AgreesWithTheJsonLibraryOnEveryKindOfSequence) {
    const std::string cases[] = {
        "plain ASCII",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97",  // 2, 3 and 4 bytes
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",               // U+FFFF, U+10FFFF
        std::string("nul \0 inside", 12),
        "\x80",                   // a continuation byte alone
        "\xC0\xAF",               // overlong '/'
        "\xE0\x80\xAF",           // overlong, 3 bytes
        "\xF0\x80\x80\xAF",       // overlong, 4 bytes
        "\xED\xA0\x80",           // a surrogate
        "\xF4\x90\x80\x80",       // above U+10FFFF
        "\xF5\x80\x80\x80",       // no such lead byte
        "\xFE\xFF",               // never in UTF-8
        "cut \xE2\x82",           // a sequence cut off at the end
        "\xE2\x82 cut inside",    // ... and in the middle
        "\xC3\x28",               // a lead byte before ASCII
        "ok \xC3\xA9 then \xE9",  // valid, then Latin-1
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        bool libraryAccepts = true;
        try {
            (void)nlohmann::json(text).dump();
        } catch (const nlohmann::json::type_error&) {
            libraryAccepts = false;
        }
        EXPECT_EQ(!automation::firstInvalidUtf8(text).has_value(), libraryAccepts);
        const std::string shown = automation::validUtf8(text);
        EXPECT_NO_THROW((void)nlohmann::json(shown).dump());
        if (libraryAccepts) {
            EXPECT_EQ(shown, text);
        }
    }
    EXPECT_EQ(automation::validUtf8("a\xFF\xC3"), "a\xEF\xBF\xBD\xEF\xBF\xBD") << "one U+FFFD per bad byte";
    EXPECT_EQ(automation::firstInvalidUtf8("ok \xC3\xA9 then \xE9"), 11u);
}

}  // namespace

namespace {

TEST(ScriptLineClock, SetsOrMovesByHoursAndRefusesTheRest) {
    struct Case {
        const char* line;
        bool ok;
        bool set;
        double seconds;
    } const cases[] = {
        {"clock set 10", true, true, 36000.0},      {"clock advance -1.5", true, false, -5400.0},
        {"clock advance 24", true, false, 86400.0}, {"clock set", false, false, 0},
        {"clock rewind 3", false, false, 0},        {"clock set ten", false, false, 0},
        {"clock advance nan", false, false, 0},     {"clock advance 1e9", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto p = automation::parseScriptLine(c.line, 1);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->error.empty(), c.ok) << p->error;
        if (!c.ok) continue;
        EXPECT_EQ(p->kind, automation::ScriptLine::Kind::Clock);
        EXPECT_EQ(p->on, c.set);
        EXPECT_DOUBLE_EQ(p->seconds, c.seconds);
    }
}

}  // namespace

namespace {

TEST(ScriptLineTouch, TakesAPhaseAFingerAndAPointOrAWidget) {
    using Phase = automation::ScriptLine::TouchPhase;
    struct Case {
        const char* line;
        bool ok;
        Phase phase;
        int id;
        const char* path;  // "" for a point
        double x, y;
    } const cases[] = {
        {"touch down 0 100 200.5", true, Phase::Down, 0, "", 100.0, 200.5},
        {"touch move 3 -5 7", true, Phase::Move, 3, "", -5.0, 7.0},
        {"touch up 12 HUD/Controls/Gas", true, Phase::Up, 12, "HUD/Controls/Gas", 0, 0},
        {"touch up 2 100", true, Phase::Up, 2, "100", 0, 0},  // one number is a path, and finds nothing
        {"touch tap 1 10 10", false, Phase::Down, 0, "", 0, 0},
        {"touch down -1 10 10", false, Phase::Down, 0, "", 0, 0},  // the mouse's id
        {"touch down 1000001 10 10", false, Phase::Down, 0, "", 0, 0},
        {"touch down x 10 10", false, Phase::Down, 0, "", 0, 0},
        {"touch down 1", false, Phase::Down, 0, "", 0, 0},
        {"touch down 1 1e9 0", false, Phase::Down, 0, "", 0, 0},
        {"touch", false, Phase::Down, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto p = automation::parseScriptLine(c.line, 1);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->error.empty(), c.ok) << p->error;
        if (!c.ok) continue;
        EXPECT_EQ(p->kind, automation::ScriptLine::Kind::Touch);
        EXPECT_EQ(p->touchPhase, c.phase);
        EXPECT_EQ(p->touchId, c.id);
        EXPECT_EQ(p->subject, c.path);
        EXPECT_DOUBLE_EQ(p->x, c.x);
        EXPECT_DOUBLE_EQ(p->y, c.y);
    }
}

}  // namespace

namespace {

// Reads every line of `text` with the driver's bounded reader.
std::vector<std::pair<std::string, std::size_t>> readAll(const std::string& text) {
    std::stringbuf in(text);
    std::vector<std::pair<std::string, std::size_t>> out;
    std::string line;
    while (auto bytes = automation::readScriptLine(in, line)) out.emplace_back(line, *bytes);
    return out;
}

TEST(ScriptLineBounds, KeepsAtMostTheLimitOfALineAndRefusesALongerOne) {
    using automation::kMaxScriptLineBytes;
    const std::string atLimit = "text " + std::string(kMaxScriptLineBytes - 5, 'a');
    const std::string over = "click " + std::string(3 * kMaxScriptLineBytes, 'b');
    const auto lines = readAll("frames 1\n" + atLimit + "\n" + over + "\nquit");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::make_pair(std::string("frames 1"), std::size_t{8}));
    EXPECT_EQ(lines[1].second, kMaxScriptLineBytes);
    EXPECT_EQ(lines[1].first, atLimit);
    EXPECT_EQ(lines[2].second, over.size());
    EXPECT_EQ(lines[2].first.size(), kMaxScriptLineBytes) << "only the start is kept";
    EXPECT_EQ(lines[3].first, "quit") << "a last line without a newline is a line";

    // A line at the limit parses as usual; a longer one is an error, even one
    // that starts like a comment, and its text is not echoed.
    auto ok = automation::parseScriptLine(lines[1].first, 2, lines[1].second);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->error, "");
    for (const std::string& start : {over, "#" + over}) {
        auto refused = automation::parseScriptLine(std::string_view(start).substr(0, kMaxScriptLineBytes), 3,
                                                   start.size());
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->error, "the line is " + std::to_string(start.size()) +
                                      " bytes long; a line may be at most 65536 bytes");
        EXPECT_LE(refused->result.dump().size(), 100u) << refused->result.dump().substr(0, 200);
    }
}

}  // namespace
