// The publisher's pre-upload check of a settings document: each problem
// with its line and what the game would do, and the exit status.
#include "publisher/ad_settings_check.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using A = AdSettingsProblem::Action;

// One faulty document and the problem it must produce. The line counts from 1 over the whole text,
// head included. The text is a string because it is put together at run time, while the other two
// members point at literals.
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
        // The problem is looked up by its message, so a case still passes if its document has
        // further problems besides the one it is about.
        auto it = std::find_if(problems.begin(), problems.end(), [&](const AdSettingsProblem& p) {
            return p.message.find(c.fragment) != std::string::npos;
        });
        ASSERT_NE(it, problems.end());
        EXPECT_EQ(it->line, c.line);
        EXPECT_EQ(it->action, c.action);
    }
    // The building blocks on their own raise no problem, so what the cases find comes from their
    // own additions.
    EXPECT_TRUE(checkAdSettings(head + ok + "</AdvertisementSettings>").empty());
}

TEST(AdSettingsCheck, ExitStatusIsZeroExactlyWhenTheGameAppliesTheDocumentWhole) {
    const auto dir = std::filesystem::temp_directory_path() / "offroad-check-ad-settings";
    std::filesystem::create_directories(dir);
    const auto shipped = repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml";
    std::ostringstream out;
    // The status is 0 if the document would be applied, even with fallbacks, 1 if it would be
    // refused and 2 if the file cannot be read.
    EXPECT_EQ(runAdSettingsCheck(shipped.string(), out), 0) << out.str();
    EXPECT_NE(out.str().find("would apply this document whole"), std::string::npos);

    writeFile(dir / "fallback.xml",
              document("<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Foo\">"
                       "<Percentage>5</Percentage></AdvertisementType></Advertisement>"));
    // The stream collects the output of each run. Without emptying it, text from an earlier run
    // could satisfy the next search.
    out.str("");
    EXPECT_EQ(runAdSettingsCheck((dir / "fallback.xml").string(), out), 0) << out.str();
    EXPECT_NE(out.str().find(":3: fall back: network \"Foo\""), std::string::npos) << out.str();

    writeFile(dir / "bad.xml", document("<AdShowDelay Value=\"soon\"/><Advertisement Name=\"GameFail\"/>"));
    out.str("");
    EXPECT_EQ(runAdSettingsCheck((dir / "bad.xml").string(), out), 1);
    EXPECT_NE(out.str().find("refuse: AdShowDelay Value is not a number"), std::string::npos) << out.str();

    out.str("");
    // This file was never written, so there is no document to judge, and the status differs from
    // that of a refused one.
    EXPECT_EQ(runAdSettingsCheck((dir / "missing.xml").string(), out), 2);
    // The checks above are non-fatal, so the folder is removed even after one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::testing
