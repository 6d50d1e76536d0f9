/*
 * Checks how level lists are written to XML and read back. The fixture tests go through real files
 * in a temporary folder of their own, while the text tests hand strings straight to the parser.
 * Saved files are compared as raw text as well as loaded again, so a writer and a reader that
 * agreed on a wrong format would still fail. A missing list and an empty list are different values
 * and must stay so, and bad input has to surface as LevelContainerError with a message that points
 * to the cause.
 */
#include "game/core/level_container.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each entry is a start position followed by a difficulty factor. The first one is also the
// expected result of several text cases below.
const std::vector<Level> kTwoLevels = {{{1.5f, 0.0f, -3.0f}, 2}, {{0.0f, 10.0f, 0.0f}, 0}};

// Gives each test an empty folder and removes it afterwards, so tests can save under the same file
// name without meeting each other's files.
class LevelContainerFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs that go on at the same time in separate
        // folders.
        dir =
            fs::temp_directory_path() / ("offroad_levels_" + std::to_string(::getpid()) + "_" + test->name());
        // Clears what an interrupted run may have left under the same name. The check that a
        // failed load creates nothing relies on starting from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Binary mode returns the bytes as they are on disk, with no line-end translation, so exact
    // text comparisons hold.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(LevelContainerFile, SaveThenLoadGivesBackTheSameLevels) {
    const std::vector<std::optional<std::vector<Level>>> cases = {kTwoLevels, std::vector<Level>{},
                                                                  std::nullopt};
    for (const auto& levels : cases) {
        SCOPED_TRACE(levels ? std::to_string(levels->size()) + " levels" : "null");
        LevelContainer container;
        container.Levels = levels;
        container.Save(path("levels.xml"));
        EXPECT_EQ(LevelContainer::Load(path("levels.xml")).Levels, levels);
        // An empty list still writes its element, while a null list leaves it out, and that is how
        // loading tells them apart. The search text has no closing bracket, so it matches the
        // element in its open and its self-closed form.
        EXPECT_EQ(read(path("levels.xml")).find("<Levels") != std::string::npos, levels.has_value());
    }
}

TEST_F(LevelContainerFile, WritesOneElementPerFieldWithInvariantNumbers) {
    LevelContainer container;
    container.Levels = std::vector<Level>{kTwoLevels[0]};
    container.Save(path("levels.xml"));
    // The whole file is compared, so element order, two-space indents, both namespace declarations
    // and the final newline are all part of the format. Whole floats carry no decimal point: 0.0f
    // becomes 0 and -3.0f becomes -3.
    EXPECT_EQ(read(path("levels.xml")),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<LevelContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <Levels>\n"
              "    <Level>\n"
              "      <StartPosition>\n"
              "        <x>1.5</x>\n"
              "        <y>0</y>\n"
              "        <z>-3</z>\n"
              "      </StartPosition>\n"
              "      <DifficultyFactor>2</DifficultyFactor>\n"
              "    </Level>\n"
              "  </Levels>\n"
              "</LevelContainer>\n");
}

TEST_F(LevelContainerFile, AwkwardFloatsSurviveExactly) {
    struct Case {
        float value;
        std::string text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Each text is a short decimal that still reads back as the same float: 0.1f is written as 0.1
    // and not as 0.100000001. The smallest subnormal is about 1.4e-45, and 1e-45 is near enough to
    // round back to it.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {FLT_MAX, "3.4028235e+38"},
        {-0.0f, "-0"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {1.0f / 3.0f, "0.33333334"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LevelContainer container;
        container.Levels = std::vector<Level>{{{c.value, 0.0f, 0.0f}, 0}};
        container.Save(path("levels.xml"));
        EXPECT_THAT(read(path("levels.xml")), HasSubstr("<x>" + c.text + "</x>"));
        const float back = LevelContainer::Load(path("levels.xml")).Levels->at(0).StartPosition.x;
        // Bits are compared because -0.0f == 0.0f is true, so a plain comparison would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value));
    }

    // NaN stands outside the table because its text carries no payload bits. Only being NaN can be
    // required after loading, not an identical bit pattern.
    LevelContainer container;
    container.Levels = std::vector<Level>{{{std::nanf(""), 0.0f, 0.0f}, 0}};
    container.Save(path("levels.xml"));
    EXPECT_THAT(read(path("levels.xml")), HasSubstr("<x>NaN</x>"));
    EXPECT_TRUE(std::isnan(LevelContainer::Load(path("levels.xml")).Levels->at(0).StartPosition.x));
}

TEST(LevelContainerText, ReadsWhatOtherWritersProduce) {
    struct Case {
        const char* name;
        std::string xml;
        std::optional<std::vector<Level>> levels;
    };
    const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const std::string xsd = " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    // The same level as kTwoLevels[0], written without blanks or line breaks between the elements.
    const std::string level15 =
        "<Level><StartPosition><x>1.5</x><y>0</y><z>-3</z></StartPosition>"
        "<DifficultyFactor>2</DifficultyFactor></Level>";
    // The reader is lenient about structure. Unknown elements are skipped without parsing their
    // text, so abc inside Extra or w does no harm and Other does not count as a level. Missing
    // fields become 0, so an empty Level element is still a level. Numbers may have blanks around
    // them, a plus sign or an exponent: -3E0 on a line of its own reads as -3.
    const std::vector<Case> cases = {
        {"no namespaces", "<LevelContainer><Levels>" + level15 + "</Levels></LevelContainer>",
         std::vector<Level>{kTwoLevels[0]}},
        {"namespaces",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><LevelContainer" + xsi + xsd + "><Levels>" + level15 +
             "</Levels></LevelContainer>",
         std::vector<Level>{kTwoLevels[0]}},
        {"byte order mark", "\xEF\xBB\xBF<LevelContainer><Levels/></LevelContainer>", std::vector<Level>{}},
        {"no Levels", "<LevelContainer" + xsi + "/>", std::nullopt},
        {"unknown elements and attributes",
         "<LevelContainer><Name>x</Name><Levels><Other/><Level id=\"7\"><Extra>abc</Extra>"
         "<StartPosition><w>abc</w><x>1.5</x><y>0</y><z>-3</z></StartPosition>"
         "<DifficultyFactor>2</DifficultyFactor></Level></Levels></LevelContainer>",
         std::vector<Level>{kTwoLevels[0]}},
        {"missing fields",
         "<LevelContainer><Levels><Level/><Level><StartPosition><y>10</y></StartPosition></Level>"
         "<Level><DifficultyFactor>-4</DifficultyFactor></Level></Levels></LevelContainer>",
         std::vector<Level>{{}, {{0.0f, 10.0f, 0.0f}, 0}, {{0.0f, 0.0f, 0.0f}, -4}}},
        {"other order, blanks, signs and exponents",
         "<LevelContainer><Levels><Level><DifficultyFactor> +2 </DifficultyFactor>"
         "<StartPosition><z>\n-3E0\n</z><x>+1.5</x><y>0.0</y></StartPosition></Level></Levels>"
         "</LevelContainer>",
         std::vector<Level>{kTwoLevels[0]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelContainer::LoadFromText(c.xml).Levels, c.levels);
    }
}

TEST(LevelContainerText, BadDocumentsThrowAClearError) {
    struct Case {
        std::string xml;
        std::string message;
    };
    // Wraps the text in an otherwise valid document, so the number is the only thing that can be
    // refused.
    auto withX = [](const std::string& x) {
        return "<LevelContainer><Levels><Level><StartPosition><x>" + x +
               "</x></StartPosition></Level></Levels></LevelContainer>";
    };
    // Each message is a fragment that the error text must contain, mostly the name of the element
    // at fault. An element that is present but empty is an error, although a missing one reads as
    // 0. Hex digits, a decimal comma and a second point are refused. 2147483648 is one more than a
    // 32-bit int can hold, and 2.5 is refused because the difficulty factor is a whole number.
    const std::vector<Case> cases = {
        {"<Levels><Level/></Levels>", "<Levels>"},
        {"<LevelContainer><Levels></LevelContainer>", "offset"},
        {"", "No document element"},
        {"not xml at all", "No document element"},
        {withX("abc"), "Bad number in <x>: \"abc\""},
        {withX(""), "<x>"},
        {withX("1.5.2"), "<x>"},
        {withX("0x10"), "<x>"},
        {withX("1,5"), "<x>"},
        {"<LevelContainer><Levels><Level><DifficultyFactor>2147483648</DifficultyFactor></Level></Levels>"
         "</LevelContainer>",
         "<DifficultyFactor>"},
        {"<LevelContainer><Levels><Level><DifficultyFactor>2.5</DifficultyFactor></Level></Levels>"
         "</LevelContainer>",
         "<DifficultyFactor>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            LevelContainer::LoadFromText(c.xml);
            // Reached only when nothing was thrown. It marks the case as failed and lets the loop
            // go on to the remaining documents.
            ADD_FAILURE() << "no error";
        } catch (const LevelContainerError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST_F(LevelContainerFile, LoadFailuresNameThePathAndCreateNothing) {
    // The second path lacks its folder as well, so the emptiness check below also covers a load
    // that would create folders.
    for (const std::string& missing : {path("absent.xml"), path("no_folder/absent.xml")}) {
        SCOPED_TRACE(missing);
        try {
            LevelContainer::Load(missing);
            ADD_FAILURE() << "no error";
        } catch (const LevelContainerError& error) {
            EXPECT_THAT(error.what(), HasSubstr("not found"));
            EXPECT_THAT(error.what(), HasSubstr(missing));
        }
    }
    EXPECT_TRUE(fs::is_empty(dir));

    // A folder exists as a path but is no document, and it must give the same error type as a
    // missing file.
    EXPECT_THROW(LevelContainer::Load(dir.string()), LevelContainerError);

    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path("broken.xml")) << "<LevelContainer><Levels>";
    try {
        LevelContainer::Load(path("broken.xml"));
        ADD_FAILURE() << "no error";
    } catch (const LevelContainerError& error) {
        EXPECT_THAT(error.what(), HasSubstr(path("broken.xml")));
    }
}

TEST_F(LevelContainerFile, SaveTruncatesAndReportsFailedWrites) {
    // Leaves more than 20000 bytes for the short save to replace. A save that did not truncate
    // would keep the old tail, which the size limit and the reload would both show.
    std::ofstream(path("levels.xml"))
        << std::string(10000, ' ') << "<LevelContainer><Levels>" << std::string(10000, ' ');
    LevelContainer container;
    container.Levels = std::vector<Level>{};
    container.Save(path("levels.xml"));
    EXPECT_LT(read(path("levels.xml")).size(), 200u);
    EXPECT_EQ(LevelContainer::Load(path("levels.xml")).Levels, std::vector<Level>{});

    // Saving does not create folders: a path into a missing one throws and leaves the disk as it
    // was.
    EXPECT_THROW(container.Save(path("no_folder/levels.xml")), LevelContainerError);
    EXPECT_FALSE(fs::exists(dir / "no_folder"));
    EXPECT_THROW(container.Save(dir.string()), LevelContainerError);
}

}  // namespace
}  // namespace game
