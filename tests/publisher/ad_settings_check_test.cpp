// The publisher's pre-upload check of a settings document: each problem
// with its line and what the game would do, and the exit status.
#include "publisher/ad_settings_check.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using A = AdSettingsProblem::Action;

// One faulty document with the answer expected for it. The line counts from 1 in the whole text,
// and the fragment needs to be just a part of the message, enough to pick out the right problem.
struct Case {
    const char* name;
    std::string text;
    int line;
    A action;
    const char* fragment;
};

TEST(AdSettingsCheck, EachProblemHasItsLineAndTheGamesAnswer) {
    const std::string head = "<?xml version=\"1.0\"?>\n<AdvertisementSettings>\n";  // lines 1-2
    const std::string ok =
        "<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Admob\"><Percentage>5"
        "</Percentage></AdvertisementType></Advertisement>\n";
    const std::vector<Case> cases = {
        {"malformed", head + "<Advertisement Name=\"GameFail\">\n<oops></Advertisement>\n", 4, A::Refuse,
         "not well-formed"},
        {"no name",
         head + ok +
             "<Advertisement><AdvertisementType Name=\"Admob\"><Percentage>5</Percentage>"
             "</AdvertisementType></Advertisement></AdvertisementSettings>",
         4, A::Refuse, "Advertisement has no Name attribute"},
        {"bad percentage",
         head + "<Advertisement Name=\"GameFail\">\n<AdvertisementType Name=\"Admob\">"
                "<Percentage>half</Percentage></AdvertisementType></Advertisement>"
                "</AdvertisementSettings>",
         4, A::Refuse, "Percentage is not a whole number"},
        {"unknown network",
         head + ok +
             "<FailureStack>\n<AdvertisementType Name=\"Unity\"/></FailureStack>"
             "</AdvertisementSettings>",
         5, A::FallBack, "\"Unity\" is unknown; Admob is used"},
        {"unknown event",
         head + ok +
             "<Advertisement Name=\"Lobby\"><AdvertisementType Name=\"Admob\">"
             "<Percentage>5</Percentage></AdvertisementType></Advertisement>"
             "</AdvertisementSettings>",
         4, A::Ignore, "\"Lobby\" is no game event"},
        {"unknown brand", head + ok + "<ApplicationBrandName Value=\"Nobody\"/></AdvertisementSettings>", 4,
         A::FallBack, "brand 12 is used"},
        {"comment in event",
         head + "<Advertisement Name=\"GameFail\"><!-- x --><AdvertisementType Name=\"Admob\">"
                "<Percentage>5</Percentage></AdvertisementType></Advertisement>"
                "</AdvertisementSettings>",
         3, A::Refuse, "a comment or text directly inside Advertisement"},
        {"wrong shape", "<html>\n<body/></html>", 1, A::Refuse,
         "the root element is not AdvertisementSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = checkAdSettings(c.text);
        // Searches by fragment, so a document may yield further problems without upsetting the
        // case. The iterator points into problems and is read only after the ASSERT has ruled out
        // end().
        auto it = std::find_if(problems.begin(), problems.end(), [&](const AdSettingsProblem& p) {
            return p.message.find(c.fragment) != std::string::npos;
        });
        ASSERT_NE(it, problems.end());
        EXPECT_EQ(it->line, c.line);
        EXPECT_EQ(it->action, c.action);
    }
    // Shows that head and ok raise no problem themselves, so what the cases report comes from the
    // part each of them adds.
    EXPECT_TRUE(checkAdSettings(head + ok + "</AdvertisementSettings>").empty());
}

TEST(AdSettingsCheck, NamesEachValueOutOfRangeWithItsElementAndLine) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<AdvertisementSettings>\n"
        "<AdShowDelay Value=\"-5\"/>\n"                                            // 3
        "<AdvertisementIcons><DelayPerAd Value=\"-1e9\"/></AdvertisementIcons>\n"  // 4
        "<Advertisement Name=\"GameFail\"><SkipCount>100000</SkipCount>\n"         // 5
        "<AdvertisementType Name=\"Admob\"><Percentage>1000000000</Percentage>\n"  // 6
        "</AdvertisementType></Advertisement>\n"                                   // 7
        "<UpdateVersionDialogue><SkipCount>-1</SkipCount><Text>" +
        std::string(5000, 't') +
        "</Text></UpdateVersionDialogue>\n"  // 8
        "</AdvertisementSettings>\n";
    const auto problems = checkAdSettings(text);
    // Compared in full, unlike the fragments above. Numbers appear as parsed and printed again,
    // not as typed: 1000000000 comes back as 1e+09, while 100000 keeps its digits.
    const std::vector<std::pair<int, std::string>> expected = {
        {3, "AdShowDelay Value -5 is out of range (0 to 86400)"},
        {4, "DelayPerAd Value -1e+09 is out of range (0 to 86400)"},
        {5, "SkipCount 100000 is out of range (0 to 1000)"},
        {6, "Percentage 1e+09 is out of range (0 to 100)"},
        {8, "the update notice's SkipCount -1 is out of range (0 to 1000)"},
        {8, "the text of Text is 5000 bytes long, longer than 4096"},
    };
    for (const auto& [line, message] : expected) {
        SCOPED_TRACE(message);
        auto it = std::find_if(
            problems.begin(), problems.end(),
            [&, &message = message](const AdSettingsProblem& p) { return p.message == message; });
        ASSERT_NE(it, problems.end());
        EXPECT_EQ(it->line, line);
        EXPECT_EQ(it->action, A::Refuse);
    }

    std::string many = "<?xml version=\"1.0\"?>\n<!DOCTYPE x>\n<AdvertisementSettings>";
    // 300 events go past the limit of 256. They are otherwise empty, and the superset match below
    // leaves room for whatever else is reported about them.
    for (int i = 0; i < 300; ++i) many += "<Advertisement Name=\"GameFail\"/>";
    many += "</AdvertisementSettings>";
    std::vector<std::string> messages;
    for (const auto& p : checkAdSettings(many)) messages.push_back(p.message);
    EXPECT_THAT(messages,
                ::testing::IsSupersetOf({"the document has a DOCTYPE, which settings documents never have",
                                         "the document has 300 Advertisement events, more than 256"}));
}

// Three outcomes are told apart: 0 when the document is applied, 1 when something in it is
// refused, 2 when the file cannot be read. A fall-back still ends with 0, though it is listed in
// the output.
TEST(AdSettingsCheck, ExitStatusIsZeroExactlyWhenTheGameAppliesTheDocumentWhole) {
    const auto dir = std::filesystem::temp_directory_path() / "offroad-check-ad-settings";
    std::filesystem::create_directories(dir);
    // The check runs on the settings document from the repository's own assets, so an edit there
    // that the game would refuse fails this test.
    const auto shipped = repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml";
    std::ostringstream out;
    EXPECT_EQ(runAdSettingsCheck(shipped.string(), out), 0) << out.str();
    EXPECT_NE(out.str().find("would apply this document whole"), std::string::npos);

    writeFile(dir / "fallback.xml",
              document("<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Foo\">"
                       "<Percentage>5</Percentage></AdvertisementType></Advertisement>"));
    // Empties the stream before the next run; otherwise the search could find text left by the
    // previous document.
    out.str("");
    EXPECT_EQ(runAdSettingsCheck((dir / "fallback.xml").string(), out), 0) << out.str();
    // The number is the line in the complete file, so the lines that document() puts before the
    // body are counted as well.
    EXPECT_NE(out.str().find(":3: fall back: network \"Foo\""), std::string::npos) << out.str();

    writeFile(dir / "bad.xml", document("<AdShowDelay Value=\"soon\"/><Advertisement Name=\"GameFail\"/>"));
    out.str("");
    EXPECT_EQ(runAdSettingsCheck((dir / "bad.xml").string(), out), 1);
    EXPECT_NE(out.str().find("refuse: AdShowDelay Value is not a number"), std::string::npos) << out.str();

    out.str("");
    // This file is not written anywhere in the test. Its status must differ from the 1 of a
    // refused document, so that a caller can tell a wrong path from wrong content.
    EXPECT_EQ(runAdSettingsCheck((dir / "missing.xml").string(), out), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::testing
