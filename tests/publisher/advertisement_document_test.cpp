#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

using T = AdvertisementType;
using E = AdvertisementEventType;

// The skip count is passed as a finished element rather than a number, so that a test can send
// spaces or letters in it.
std::string event(const std::string& name, const std::string& candidates, const std::string& skip = "") {
    return "<Advertisement Name=\"" + name + "\">" + skip + candidates + "</Advertisement>";
}
// The percentage is text, which lets the refusal cases send values such as "half" or "2147483648"
// that an int could not carry.
std::string candidate(const std::string& network, const std::string& percentage) {
    return "<AdvertisementType Name=\"" + network + "\"><Percentage>" + percentage +
           "</Percentage></AdvertisementType>";
}

// A settings document with one event ahead of `body`: every document of
// the format holds at least one event.
std::string settings(const std::string& body) {
    // The added GameStart entry takes index 0 of the event table. Tests that look at the table by
    // position build their text with document() instead.
    return document(event("GameStart", candidate("Admob", "100")) + body);
}

// Reduces an event to each candidate's network and the upper end of its range, in document order.
// The ends are running sums, so they also show the shares: 50, 75, 100 means 50, 25 and 25.
std::vector<std::pair<T, int>> draws(const AdvertisementEvent& ev) {
    std::vector<std::pair<T, int>> out;
    for (const auto& a : ev.Advertisements) out.emplace_back(a.Type, a.RandomRangeEnd);
    return out;
}

// Applies documents to a handler on the harness's data folder.
class AdDocument : public PublisherTest {
protected:
    void SetUp() override {
        // The base class has to set up first, because the handler below takes its data folder from
        // the harness.
        PublisherTest::SetUp();
        auto& h = harness();
        handler = std::make_shared<AdvertisementHandler>(h.dataDir(), repoAssets());
        // The file the handler writes after it has applied a document. Tests read it to see
        // whether a write took place.
        stored = h.dataDir() / "com.zelk.offroad.xml";
    }

    // Gives the handler's answer: true for an applied document, false for a refused one. After the
    // call the log holds the lines of this document alone.
    bool apply(const std::string& text) {
        harness().log().clear();
        return handler->ReadFileFromXMLData(text);
    }

    std::shared_ptr<AdvertisementHandler> handler;
    std::filesystem::path stored;
};

// The empty document a run starts with when no copy could be read.
TEST_F(AdDocument, EmptyDocumentKeepsIdentifiersAndNoticesAndGivesTheDefaultStack) {
    // Marks the privacy notice with values that no document here sets, so that any reset by either
    // of the two loads would be seen.
    AdInitializer::ShouldShowPrivacyDialogue() = true;
    AdInitializer::PrivacyDialogueText() = "earlier";
    // Puts a known text in the stored file and one event in the table. The empty load must then
    // clear the table but leave the file as it is.
    ASSERT_TRUE(apply(settings("")));
    harness().log().clear();
    handler->LoadAdsSettingsFromXMLDocument(pugi::xml_document{});
    // Events and failure stack are rebuilt by each load, the stack from a default order if the
    // document has none. Identifiers and notices are only ever overwritten, so an empty document
    // leaves them alone.
    EXPECT_TRUE(handler->AdEvents.empty());
    EXPECT_EQ(handler->FailureStack,
              (std::vector<T>{T::Vungle, T::TolviAd, T::AppLovin, T::AdColony, T::Admob}));
    EXPECT_EQ(ZELKSettings::getAD_UNIT_ID_ANDROID(), "ca-app-pub-7301948265173049/4182736590");
    EXPECT_EQ(ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand::ZELK);
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue());
    EXPECT_EQ(AdInitializer::PrivacyDialogueText(), "earlier");
    EXPECT_TRUE(harness().log().has("Using Hard Coded Ads 0"));
    EXPECT_TRUE(harness().log().has("No Brand Passed In XML"));
    // Loading from a parsed document does not write; only the path that starts from text stores a
    // copy.
    EXPECT_FALSE(harness().log().has("File write Start"));
    EXPECT_EQ(readFile(stored), settings(""));
}

TEST_F(AdDocument, DrawRangesSharesAndCaseRules) {
    // The document repeats GamePause, spells one event and two networks in odd case, names a
    // network and an event that do not exist, and gives two identifiers whose entry or key is
    // wrong only in case.
    ASSERT_TRUE(apply(document(
        event("GamePause", candidate("Admob", "30") + candidate("NONE", "30")) +
        event("gameFAIL", candidate("ADMOB", "50") + candidate("mystery", "25") + candidate("iconad", "25"),
              "<SkipCount> 3 </SkipCount>") +
        event("GamePause", candidate("Vungle", "100")) + event("NoSuchEvent", candidate("Vungle", "1")) +
        "<AdvertisementIDs>"
        "<AdvertisementID Name=\"admob\"><AdvertisementIDName "
        "Name=\"AdmobAdUnitBannerID\"><Value>lower</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "<AdvertisementID Name=\"Admob\"><AdvertisementIDName Name=\"adMobAdUnitBannerID\"><Value>wrong "
        "key</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "</AdvertisementIDs>")));

    ASSERT_EQ(handler->AdEvents.size(), 4u);
    const auto& pause = handler->AdEvents[0];
    EXPECT_EQ(pause.DefinedName, E::GamePause);
    // The total is 30 + 30 = 60, not 100: shares are not scaled up, so the draw for this event
    // runs over 60.
    EXPECT_EQ(pause.MaximumPercentage, 60);
    EXPECT_EQ(draws(pause), (std::vector<std::pair<T, int>>{{T::Admob, 30}, {T::NONE, 60}}));
    // A range starts where the one before it ends, so there is no gap or overlap between
    // candidates.
    EXPECT_EQ(pause.Advertisements[1].RandomRangeStart, 30);
    EXPECT_EQ(pause.SkipCount, 0);

    const auto& fail = handler->AdEvents[1];
    // Event names are matched without regard to case, while RawName keeps the spelling of the
    // document. The spaces around the 3 in SkipCount are ignored.
    EXPECT_EQ(fail.DefinedName, E::GameFail);
    EXPECT_EQ(fail.RawName, "gameFAIL");
    EXPECT_EQ(fail.SkipCount, 3);
    // The unknown network keeps its share of 25 but goes to Admob, which therefore holds two
    // ranges, up to 50 and up to 75. RawType still tells the two apart.
    EXPECT_EQ(draws(fail),
              (std::vector<std::pair<T, int>>{{T::Admob, 50}, {T::Admob, 75}, {T::IconAd, 100}}));
    EXPECT_EQ(fail.Advertisements[1].RawType, "mystery");
    EXPECT_TRUE(fail.TestExistenceOfAdvertisement(T::IconAd));

    // Two entries for one event: both are kept, the first one answers.
    EXPECT_EQ(handler->AdEvents[2].DefinedName, E::GamePause);
    EXPECT_EQ(handler->GetAdvertisementEventWithType(E::GamePause), &handler->AdEvents[0]);
    // An unknown event is kept in the table as Default instead of being dropped. An event without
    // an entry, such as GameStart here, is answered with null, so callers have to test the
    // pointer.
    EXPECT_EQ(handler->AdEvents[3].DefinedName, E::Default);
    EXPECT_EQ(handler->GetAdvertisementEventWithType(E::GameStart), nullptr);

    // Identifier entries and keys are compared with case: neither counts.
    EXPECT_EQ(ZELKSettings::getAD_UNIT_ID_ANDROID(), "ca-app-pub-7301948265173049/4182736590");
    EXPECT_TRUE(harness().log().has("I Am Event Of Name gameFAIL Skip Count 3"));
}

TEST_F(AdDocument, FailureStackKeepsAStrayElementAsNone) {
    ASSERT_TRUE(
        apply(settings("<FailureStack><AdvertisementType Name=\"Chartboost\"/><Other/>"
                       "<AdvertisementType Name=\"admob\"/></FailureStack>"
                       "<FailureStack><AdvertisementType Name=\"unknown\"/></FailureStack>")));
    // Four children over both stacks give four entries. The named ones fill the list from the
    // front in document order, with the unknown name turned into Admob, and the place of the stray
    // element is left at the end as NONE.
    EXPECT_EQ(handler->FailureStack, (std::vector<T>{T::Chartboost, T::Admob, T::Admob, T::NONE}));
    const auto lines = harness().log().texts();
    auto at = std::find(lines.begin(), lines.end(), "Failure Stack Will Be");
    ASSERT_NE(at, lines.end());
    // The heading is followed by one line per entry, so the range from at + 1 up to, but not
    // including, at + 5 holds the four names.
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 5),
              (std::vector<std::string>{"Chartboost", "Admob", "Admob", "NONE"}));
}

TEST_F(AdDocument, BrandTextSelectsABrandWithoutRegardToCase) {
    // A name that matches no brand gives the value 12, written as a cast because the test has no
    // enumerator for it.
    const std::pair<const char*, Brand> cases[] = {
        {"zelk", Brand::ZELK},
        {"MUDPAW", Brand::MudPaw},
        {"SwampBoot", Brand::SwampBoot},
        {"Nobody Games", static_cast<Brand>(12)},
    };
    for (const auto& [text, brand] : cases) {
        SCOPED_TRACE(text);
        // The second brand element checks which one counts. With MUDPAW first the result is
        // MudPaw, so the ZELK behind it has no effect.
        ASSERT_TRUE(apply(settings("<ApplicationBrandName Value=\"" + std::string(text) +
                                   "\"/><ApplicationBrandName Value=\"ZELK\"/>")));
        EXPECT_EQ(ZELKSettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), brand);
        EXPECT_TRUE(harness().log().has("Setting Brand From XML " + brandName(brand)));
    }
}

TEST_F(AdDocument, IdentifiersDelayAndLaterEntriesOverride) {
    ASSERT_TRUE(apply(settings(
        "<AdShowDelay Value=\"45.5\"/><AdShowDelay Value=\"99\"/>"
        "<AdvertisementIDs>"
        "<AdvertisementID Name=\"Vungle\"><AdvertisementIDName "
        "Name=\"VungleAppIDs\"><Value>v1-vungle-aa</Value>"
        "</AdvertisementIDName><AdvertisementIDName Name=\"VunglePlacementReferenceID\"><Value>p-one</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "<AdvertisementID Name=\"Chartboost\"><AdvertisementIDName Name=\"AppID\"><Value>cb-app-id</Value>"
        "</AdvertisementIDName><AdvertisementIDName Name=\"AppSignature\"><Value>cb-signature</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "<AdvertisementID Name=\"Flurry\"><AdvertisementIDName Name=\"FlurryAPI\"><Value>FLURRYKEY</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "</AdvertisementIDs>"
        "<AdvertisementIDs>"
        "<AdvertisementID Name=\"Vungle\"><AdvertisementIDName "
        "Name=\"VungleAppIDs\"><Value>v2-vungle-bb</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "<AdvertisementID Name=\"SomeNetwork\"><AdvertisementIDName Name=\"TolviAds\"><Value>ignored</Value>"
        "</AdvertisementIDName></AdvertisementID>"
        "</AdvertisementIDs>")));
    EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 45.5f);
    EXPECT_EQ(ZELKSettings::getVUNGLE_APP_ID_ANDROID(), "v2-vungle-bb");
    // The later Vungle entry has no placement key, so no placement value is written.
    EXPECT_EQ(ZELKSettings::getVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(), "OFFROAD_INTERSTITIAL-4821937");
    EXPECT_EQ(ChartboostSettings::AndroidAppID(), "cb-app-id");
    EXPECT_EQ(ChartboostSettings::AndroidAppSignature(), "cb-signature");
    EXPECT_EQ(ZELKSettings::getFLURRY_API_ANDROID(), "FLURRYKEY");
    EXPECT_EQ(ZELKSettings::getTOLVI_ADS_ANDROID(), "3917264");
    EXPECT_EQ(ZELKSettings::getFLURRY_API_IOS(), "H3P8V2L6D9S4J7F1Y5GC");
    const auto& log = harness().log();
    // Identifiers and signatures are logged masked, never whole.
    EXPECT_TRUE(log.has("Setting Vungle App ID |v1\u2026aa|"));
    EXPECT_TRUE(log.has("Setting Vungle App ID |v2\u2026bb|"));
    EXPECT_TRUE(log.has(" | cb\u2026id | cb\u2026re |  |  |  |  | v2\u2026bb | FL\u2026EY"));
    for (const char* secret : {"v1-vungle-aa", "v2-vungle-bb", "cb-app-id", "cb-signature", "FLURRYKEY"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST_F(AdDocument, NoticesAndIcons) {
    // A recognisable icon is put in beforehand, to tell a list that was left alone from one that
    // was emptied.
    AdInitializer::Icons() = {{"keep.png", "keep-url"}};
    // The unknown element and the loose text directly under AdvertisementIcons are passed over.
    // That tolerance does not reach further down: a comment inside Icons makes the whole document
    // refused.
    ASSERT_TRUE(apply(settings(
        "<AdvertisementIcons><DelayPerAd Value=\"7.5\"/><Whatever/>some text</AdvertisementIcons>"
        "<UpdateVersionDialogue><SkipCount>3</SkipCount><Text>Update?</Text></UpdateVersionDialogue>"
        "<InformationDialogue><Text>First</Text><InformationVersion>1</InformationVersion></"
        "InformationDialogue>"
        "<InformationDialogue><Text>Second</Text><InformationVersion>2</InformationVersion></"
        "InformationDialogue>"
        "<PrivacyDialogue><Text>We &amp; you</Text><PrivacyURL>https://p.example/?a=1&amp;b=2</PrivacyURL>"
        "</PrivacyDialogue>")));
    // Icons without an Icons child: only the interval changes.
    EXPECT_FLOAT_EQ(AdInitializer::DelayPerIconAd(), 7.5f);
    EXPECT_EQ(AdInitializer::Icons(), (std::vector<IconAd>{{"keep.png", "keep-url"}}));
    // An update notice without LiveVersion sets nothing, though it is read.
    EXPECT_FALSE(AdInitializer::ShouldShowUpdateDialogue());
    EXPECT_EQ(AdInitializer::UpdateDialogueText(), "");
    // The question mark stands for the version that was not given. The values are read and logged,
    // but the line that reports their transfer must be absent.
    EXPECT_TRUE(harness().log().has("Update Dialue Values Are False | ? | 3 | Update?"));
    EXPECT_FALSE(harness().log().has("Setting Ad Initializer "));

    EXPECT_TRUE(AdInitializer::ShouldShowInformationDialogue());
    // Both information notices are applied in turn, so the second one's text remains.
    EXPECT_EQ(AdInitializer::InformationDialogueText(), "Second");
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue());
    EXPECT_EQ(AdInitializer::PrivacyDialogueText(), "We & you");  // element text is decoded
    EXPECT_EQ(AdInitializer::PrivacyDialogueURL(), "https://p.example/?a=1&b=2");

    // Runs on top of the first document, so a value that this one does not set still has its
    // earlier content.
    ASSERT_TRUE(apply(settings(
        "<AdvertisementIcons><Icons><A><Icon Value=\"https://i.example/1.png?s=1&amp;t=2\"/>"
        "<PlayStoreURL Value=\"https://store.example/1\"/></A><B><PlayStoreURL Value=\"u2\"/></B></Icons>"
        "</AdvertisementIcons><AdvertisementIcons><DelayPerAd Value=\"99\"/></AdvertisementIcons>"
        "<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>Old</Text><LiveVersion Value=\"1.5\"/>"
        "</UpdateVersionDialogue>"
        "<UpdateVersionDialogue><SkipCount>4</SkipCount><Text>New</Text></UpdateVersionDialogue>")));
    // Value attributes are taken in their escaped form; only the first icons section counts.
    EXPECT_EQ(AdInitializer::Icons(),
              (std::vector<IconAd>{{"https://i.example/1.png?s=1&amp;t=2", "https://store.example/1"},
                                   {"", "u2"}}));
    // The first icons section of this document has no DelayPerAd and the second, with 99, is not
    // read, so the 7.5 of the previous document is still in force.
    EXPECT_FLOAT_EQ(AdInitializer::DelayPerIconAd(), 7.5f);
    // The last notice read wins; the version found earlier is kept.
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue());
    EXPECT_EQ(AdInitializer::UpdateDialogueText(), "New");
    EXPECT_EQ(AdInitializer::UpdateDialogueSkipCount(), 4);
    EXPECT_FLOAT_EQ(AdInitializer::UpdateDialogueVersion(), 1.5f);
    EXPECT_TRUE(harness().log().has("Update Dialue Values Are True | 1.5 | 4 | New"));
}

TEST_F(AdDocument, ShippedCopyIsAppliedInTheDocumentedOrder) {
    const std::string shipped = readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml");
    ASSERT_TRUE(apply(shipped));
    EXPECT_EQ(handler->AdEvents.size(), 10u);
    EXPECT_EQ(AdInitializer::Icons().size(), 3u);
    EXPECT_TRUE(AdInitializer::ShouldShowPrivacyDialogue());
    const std::vector<std::string> expectedOrder = {
        "Using Ads From XML",
        "Delay 5",
        "Icon https://cdn.zelk-games.example/icons/mud-racer.png",
        "I Am Event Of Name GameStart Skip Count 0",
        "Reading Failure Stack From Online File",
        "Trying To Read Ad Ids",
        "Using Ads From XML",
        "Setting Vungle App ID |5f\u20263d|",
        "Setting Brand From XML ZELK",
        "Using UpdateDialogue From XML",
        "Setting Ad Initializer ",
        "Using Privacy Dialogue From XML",
        "Failure Stack Will Be",
        "Vungle",
        "File write Start",
        "File written.",
    };
    const auto lines = harness().log().texts();
    auto at = lines.begin();
    for (const auto& expected : expectedOrder) {
        at = std::find(at, lines.end(), expected);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << expected;
        ++at;
    }
    EXPECT_EQ(readFile(stored), shipped);
}

// Every kind of document that cannot be applied is refused whole.
TEST_F(AdDocument, RefusedDocumentsChangeNothing) {
    const std::string good = event("GameStart", candidate("Admob", "100"));
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not XML", "this is not xml", "not well-formed XML"},
        {"empty text", "", "not well-formed XML"},
        {"unclosed element", document("<Advertisement Name=\"GameFail\">"), "not well-formed XML"},
        {"two roots", "<A/><B/>", "more than one root element"},
        {"event without Name", document("<Advertisement>" + candidate("Admob", "1") + "</Advertisement>"),
         "Advertisement lacks the attribute Name"},
        {"candidate without Name",
         document(event("GameFail", "<AdvertisementType><Percentage>5</Percentage></AdvertisementType>")),
         "AdvertisementType lacks the attribute Name"},
        {"candidate without Percentage", document(event("GameFail", "<AdvertisementType Name=\"Admob\"/>")),
         "lacks the child Percentage"},
        {"percentage not a number", document(event("GameFail", candidate("Admob", "half"))),
         "is not an integer"},
        {"percentage past 32 bits", document(event("GameFail", candidate("Admob", "2147483648"))),
         "is not an integer"},
        {"negative percentage", document(event("GameFail", candidate("Admob", "-5"))), "is negative"},
        // Bounds: every number in its range, a few hundred events, texts of a few KB.
        {"percentage past 100", document(event("GameFail", candidate("Admob", "101"))),
         "Advertisement \"GameFail\" \"Admob\" Percentage 101 is out of range (0 to 100)"},
        {"percentage of 1e9", document(event("GameFail", candidate("Admob", "1000000000"))),
         "Percentage 1000000000 is out of range (0 to 100)"},
        {"negative show delay", document("<AdShowDelay Value=\"-5\"/>"),
         "AdShowDelay -5 is out of range (0 to 86400)"},
        {"show delay past a day", document("<AdShowDelay Value=\"86401\"/>"),
         "AdShowDelay 86401 is out of range (0 to 86400)"},
        {"negative icon delay",
         document("<AdvertisementIcons><DelayPerAd Value=\"-1e9\"/></AdvertisementIcons>"),
         "DelayPerAd -1e+09 is out of range (0 to 86400)"},
        {"skip count of 1e9",
         document(event("GameFail", candidate("Admob", "1"), "<SkipCount>1000000000</SkipCount>")),
         "Advertisement \"GameFail\" SkipCount 1000000000 is out of range (0 to 1000)"},
        {"negative update skip count",
         document("<UpdateVersionDialogue><SkipCount>-1</SkipCount><Text>t</Text></UpdateVersionDialogue>"),
         "UpdateVersionDialogue SkipCount -1 is out of range (0 to 1000)"},
        {"too many events",
         [] {
             std::string events;
             for (int i = 0; i < 257; ++i) events += event("GameFail", candidate("Admob", "1"));
             return document(events);
         }(),
         "the document has 258 Advertisement events, more than 256"},
        {"a 5000-byte text",
         document("<PrivacyDialogue><Text>" + std::string(5000, 't') +
                  "</Text><PrivacyURL>u</PrivacyURL></PrivacyDialogue>"),
         "the text of Text is 5000 bytes long, longer than 4096"},
        {"a 5000-byte value", document("<ApplicationBrandName Value=\"" + std::string(5000, 'b') + "\"/>"),
         "ApplicationBrandName Value is 5000 bytes long, longer than 4096"},
        {"a document past 128 KB", document("<!--" + std::string(130 * 1024, 'x') + "-->"),
         "bytes long, larger than 131072"},
        {"a DOCTYPE",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE AdvertisementSettings [<!ENTITY e \"x\">]>\n"
         "<AdvertisementSettings>" +
             event("GameFail", candidate("Admob", "1")) + "</AdvertisementSettings>",
         "the document has a DOCTYPE"},
        {"skip count not a number",
         document(event("GameFail", candidate("Admob", "1"), "<SkipCount>x</SkipCount>")),
         "SkipCount is not an integer"},
        {"comment in an event", document(event("GameFail", "<!-- note -->" + candidate("Admob", "1"))),
         "Advertisement holds a comment"},
        {"text in a failure stack",
         document("<FailureStack>Admob<AdvertisementType Name=\"Admob\"/></FailureStack>"),
         "FailureStack holds text"},
        {"failure entry without Name", document("<FailureStack><AdvertisementType/></FailureStack>"),
         "FailureStack AdvertisementType lacks the attribute Name"},
        {"comment in the ids", document("<AdvertisementIDs><!-- x --></AdvertisementIDs>"),
         "AdvertisementIDs holds a comment"},
        {"text in an id entry",
         document("<AdvertisementIDs><AdvertisementID Name=\"Admob\">x</AdvertisementID>"
                  "</AdvertisementIDs>"),
         "AdvertisementID holds text"},
        {"id entry without Name", document("<AdvertisementIDs><AdvertisementID/></AdvertisementIDs>"),
         "AdvertisementID lacks the attribute Name"},
        {"id key without Value",
         document("<AdvertisementIDs><AdvertisementID Name=\"Other\"><AdvertisementIDName Name=\"AppID\"/>"
                  "</AdvertisementID></AdvertisementIDs>"),
         "lacks the child Value"},
        {"brand without Value", document("<ApplicationBrandName/>"),
         "ApplicationBrandName lacks the attribute Value"},
        {"delay without Value", document("<AdShowDelay/>"), "AdShowDelay lacks the attribute Value"},
        {"delay not a number", document("<AdShowDelay Value=\"1,5\"/>"), "AdShowDelay is not a number"},
        {"icon delay without Value", document("<AdvertisementIcons><DelayPerAd/></AdvertisementIcons>"),
         "DelayPerAd lacks the attribute Value"},
        {"comment in Icons", document("<AdvertisementIcons><Icons><!-- x --></Icons></AdvertisementIcons>"),
         "Icons holds a comment"},
        {"icon without Value",
         document("<AdvertisementIcons><Icons><I><Icon/></I></Icons></AdvertisementIcons>"),
         "Icon lacks the attribute Value"},
        {"update without SkipCount",
         document("<UpdateVersionDialogue><Text>t</Text></UpdateVersionDialogue>"),
         "lacks the child SkipCount"},
        {"update without Text",
         document("<UpdateVersionDialogue><SkipCount>1</SkipCount></UpdateVersionDialogue>"),
         "lacks the child Text"},
        {"update version not a number",
         document("<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion Value=\"new\"/>"
                  "</UpdateVersionDialogue>"),
         "LiveVersion is not a number"},
        {"stray text in an update",
         document("<UpdateVersionDialogue>x<SkipCount>1</SkipCount><Text>t</Text>"
                  "</UpdateVersionDialogue>"),
         "UpdateVersionDialogue holds text"},
        {"information without InformationVersion",
         document("<InformationDialogue><Text>t</Text></InformationDialogue>"),
         "lacks the child InformationVersion"},
        {"privacy without PrivacyURL", document("<PrivacyDialogue><Text>t</Text></PrivacyDialogue>"),
         "lacks the child PrivacyURL"},
    };

    ASSERT_TRUE(apply(document(good)));
    const std::string storedBefore = readFile(stored);
    const auto eventsBefore = handler->AdEvents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good event ahead of the fault must not reach the event table either.
        std::string text = c.text;
        const auto root = text.find("<AdvertisementSettings>");
        if (root != std::string::npos) text.insert(root + 23, event("GameFail", candidate("Vungle", "100")));
        EXPECT_FALSE(apply(text));
        EXPECT_EQ(handler->AdEvents, eventsBefore);
        EXPECT_EQ(readFile(stored), storedBefore);
        EXPECT_TRUE(harness().log().contains("Advertisement settings document refused"));
        EXPECT_TRUE(harness().log().contains(c.reason)) << "reason logged: " << c.reason;
        EXPECT_FALSE(harness().log().has("File write Start"));
    }
}

}  // namespace
}  // namespace game::testing
