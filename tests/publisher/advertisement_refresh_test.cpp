#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"
#include "tests/support/loopback_server.hpp"

namespace game::testing {
namespace {

using namespace std::chrono_literals;

// The publisher's settings server on 127.0.0.1: each path answers with a
// status and body, or stalls until the server stops. Unknown paths are 404.
class SettingsServer : public testsupport::LoopbackServer {
public:
    // Tests fill this by position, so the member order matters: {200, body} leaves stall false,
    // and {200, "", true} stalls.
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;
    };

    SettingsServer() {
        // Runs on a server thread while the test pumps frames, so everything shared with the test
        // is touched under mutex().
        server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                // The answer is copied out under the lock, so the response can be filled in after
                // the lock is released. It is a unique_lock because stallUntilStopped takes the
                // lock object itself.
                std::unique_lock lock(mutex());
                // Recorded before the lookup, so requests that end in 404 or stall are counted
                // too. The target is the raw request line text, still percent-encoded, whereas
                // req.path used for the lookup is decoded.
                targets_.push_back(req.target);
                auto it = answers_.find(req.path);
                if (it == answers_.end()) {
                    answer.status = 404;
                    answer.body = "not here";
                } else {
                    answer = it->second;
                }
                // 30s is far beyond the 400ms request timeout the fixture sets, so the client
                // gives up first.
                if (answer.stall) stallUntilStopped(lock, 30s);
            }
            res.status = answer.status;
            res.set_content(answer.body, "application/xml");
        });
        // Started last, once the handler is registered, so no request can meet a server without
        // it.
        start();
    }

    // Replaces any earlier answer for the path, which lets looping tests script the same two paths
    // again for each case.
    void answer(const std::string& path, Answer a) {
        std::lock_guard lock(mutex());
        answers_[path] = std::move(a);
    }
    // Returns a copy taken under the lock, since a server thread may append while the caller
    // compares.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex());
        return targets_;
    }
    std::string base() const { return url("/ads/"); }

private:
    std::map<std::string, Answer> answers_;
    std::vector<std::string> targets_;
};

// The refresh asks for the document named after the package first and turns to the brand default
// only if that fetch fails.
const std::string kPackagePath = "/ads/advertisement_settings/com.zelk.offroad.xml";
const std::string kDefaultPath = "/ads/advertisement_settings/Default_ZELK.xml";

// The smallest document the tests apply: one event with one network at 100 percent. The delay of
// 15 gives tests a value outside the event list to check.
std::string oneEvent(const std::string& name, const std::string& network) {
    return document(
        "<Advertisement Name=\"" + name + "\"><AdvertisementType Name=\"" + network +
        "\"><Percentage>100</Percentage></AdvertisementType></Advertisement><AdShowDelay Value=\"15\"/>");
}

class AdRefresh : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        auto& h = harness();
        stored = h.dataDir() / "com.zelk.offroad.xml";
        // Keeps stalled answers cheap: even two timeouts in a row, about 800ms, end well inside
        // the 5s bound of runRefresh.
        AdvertisementHandler::RefreshRequestOptions().totalTimeout = 400ms;
    }

    // Starts the ad layer against the server and runs frames (in real time)
    // until the refresh has ended or a bound passes.
    void runRefresh(std::chrono::milliseconds bound = 5s) {
        // Must come before the frames run: with no server address the refresh ends at once and
        // sends no request.
        ZELKSettings::SetSETTINGS_SERVER_URL(server.base());
        auto& h = harness();
        h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline && !routineEnded()) {
            h.frame();
            // Timeouts and the server thread run on real time, so the loop has to let time pass
            // between frames. If the bound expires the loop just ends, and the test's own
            // expectations report the failure instead of a hang.
            std::this_thread::sleep_for(2ms);
        }
        h.frames(2);
    }

    // No instance yet counts as not ended; otherwise the loop in runRefresh would stop before the
    // first frame had started the component.
    bool routineEnded() {
        // Started once the component's start ran; ended once its routine is gone.
        AdInitializer* ads = AdInitializer::intance();
        return ads && !ads->isRoutineRunning("LoadAdvertisementSettingsOnline");
    }

    // A reference into the live handler, so its contents change with a refresh. The first call of
    // a run also creates the handler, which reads the start-up copy.
    const std::vector<AdvertisementEvent>& events() { return AdvertisementHandler::GetInstance().AdEvents; }

    // One server per test, since gtest builds a new fixture for each. Inside a looping test its
    // answers and recorded targets carry over from case to case.
    SettingsServer server;
    std::filesystem::path stored;
};

TEST_F(AdRefresh, PackageDocumentIsAppliedAndStored) {
    server.answer(kPackagePath, {200, oneEvent("GamePause", "Vungle")});
    runRefresh();
    // The shipped copy holds ten events, so a single one shows that the server's document replaced
    // the list and was not merged into it.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].DefinedName, AdvertisementEventType::GamePause);
    EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 15.0f);
    EXPECT_EQ(readFile(stored), oneEvent("GamePause", "Vungle"));
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_TRUE(harness().log().has("Tring To Read From" + server.base() +
                                    "advertisement_settings/com.zelk.offroad.xml"));
    // One request only: a package document that arrives makes the default unnecessary.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{kPackagePath}));

    // The next start begins with the server's document.
    harness().restart();
    // One event and not the shipped ten, so this start read the stored file.
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 1u);
}

TEST_F(AdRefresh, MissingPackageDocumentFallsBackToTheBrandDefault) {
    // The package path gets no answer here and therefore returns 404, which triggers the second
    // fetch.
    server.answer(kDefaultPath, {200, oneEvent("GameFail", "AdColony")});
    runRefresh();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].Advertisements[0].Type, AdvertisementType::AdColony);
    EXPECT_EQ(readFile(stored), oneEvent("GameFail", "AdColony"));
    // Counted once for the whole refresh, not once per fetch.
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
    EXPECT_TRUE(harness().log().has(
        "No Ads File With Package Name Found  Trying To Read Default XML File With Path " + server.base() +
        "advertisement_settings/Default_ZELK.xml"));
    EXPECT_EQ(server.targets(), (std::vector<std::string>{kPackagePath, kDefaultPath}));
}

TEST_F(AdRefresh, FailedFetchesStillEndInAdFileDidLoaded) {
    struct Case {
        const char* what;
        SettingsServer::Answer package;
        SettingsServer::Answer fallback;
        const char* reason;
    };
    // 600 * 1024 is 614400 blanks, more than the fetch accepts; the size alone makes it fail.
    const std::string oversized(600 * 1024, ' ');
    // In the first case the two fetches fail differently, so "HTTP 404" can only come from the
    // package fetch; the default answers 500.
    const Case cases[] = {
        {"both missing", {404, "no"}, {500, "broken"}, "HTTP 404"},
        {"never answers", {200, "", true}, {200, "", true}, "time-out"},
        {"oversized bodies", {200, oversized}, {200, oversized}, "response larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness().restart();
        AdvertisementHandler::RefreshRequestOptions().totalTimeout = 400ms;
        // Without this, a reason logged by an earlier case could satisfy the checks of this one.
        harness().log().clear();
        server.answer(kPackagePath, c.package);
        server.answer(kDefaultPath, c.fallback);
        runRefresh();
        EXPECT_TRUE(harness().log().has("Error Retrieving Server Ads File"));
        EXPECT_TRUE(harness().log().contains(c.reason));
        EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
        EXPECT_EQ(events().size(), 10u) << "the shipped copy read at start-up stays in force";
        EXPECT_EQ(readFile(stored), readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml"));
    }
}

TEST_F(AdRefresh, OversizedPackageDocumentCountsAsMissing) {
    // Behind the padding sits a valid GamePause event. Seeing GameFail instead proves the body was
    // dropped for its size and the default fetched, as for a missing document.
    server.answer(kPackagePath, {200, std::string(600 * 1024, ' ') + oneEvent("GamePause", "Vungle")});
    server.answer(kDefaultPath, {200, oneEvent("GameFail", "AdColony")});
    runRefresh();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].DefinedName, AdvertisementEventType::GameFail);
}

// Unlike a failed fetch, a document that arrives but does not parse ends the refresh without
// counting as loaded, and the ad layer stays uninitialized.
TEST_F(AdRefresh, MalformedDocumentIsNeitherAppliedNorStoredAndEndsTheRefresh) {
    for (const std::string& path : {kPackagePath, kDefaultPath}) {
        SCOPED_TRACE(path);
        harness().restart();
        AdvertisementHandler::RefreshRequestOptions().totalTimeout = 400ms;
        // Order matters: the next line overwrites this 404 when path is the package path. In the
        // second round it stays, so the refresh moves on and meets the broken text at the default
        // path.
        server.answer(kPackagePath, {404, ""});
        server.answer(path, {200, "<AdvertisementSettings><Advertisement Name=\"GameFail\">"});
        runRefresh();
        EXPECT_TRUE(harness().log().contains("Advertisement settings document refused: not well-formed XML"));
        EXPECT_EQ(AdInitializer::adFileLoadedCount(), 0);
        EXPECT_FALSE(AdInitializer::initialized());
        EXPECT_EQ(events().size(), 10u);
        EXPECT_EQ(readFile(stored), readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml"));
    }
}

// Well-formed XML that is no settings document, as a captive portal, a
// misconfigured server or a storage error page answers in its place.
TEST_F(AdRefresh, WrongShapeDocumentIsNeitherAppliedNorStored) {
    // A valid event placed under wrong roots, so a reader that searched for Advertisement at any
    // depth would accept those pages and fail the test.
    const std::string anEvent =
        "<Advertisement Name=\"GameStart\"><AdvertisementType Name=\"NONE\"><Percentage>100</Percentage>"
        "</AdvertisementType></Advertisement>";
    struct Case {
        const char* what;
        std::string body;
        const char* reason;
    };
    // Two kinds of refusal: a root with another name, compared by letter case, and the right root
    // without an Advertisement element. In the last case AdvertisementType and privacy elements
    // are present but do not count as events.
    const Case cases[] = {
        {"a login page",
         "<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><form action=\"/login\" "
         "method=\"post\"><input name=\"user\"/><input name=\"password\" type=\"password\"/></form></body>"
         "</html>",
         "the root element is \"html\""},
        {"an RSS feed",
         "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title><item><title>Advertisement"
         "</title><description>" +
             anEvent + "</description></item></channel></rss>",
         "the root element is \"rss\""},
        {"a storage error page",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>AccessDenied</Code><Message>Access Denied"
         "</Message></Error>",
         "the root element is \"Error\""},
        {"the document wrapped in a page",
         "<html><body><AdvertisementSettings>" + anEvent + "</AdvertisementSettings></body></html>",
         "the root element is \"html\""},
        {"the root in other letter case", "<advertisementsettings>" + anEvent + "</advertisementsettings>",
         "the root element is \"advertisementsettings\""},
        {"the right root, empty", "<AdvertisementSettings/>", "holds no Advertisement element"},
        {"the right root with blanks only", document(""), "holds no Advertisement element"},
        {"the right root without events",
         document("<FailureStack><AdvertisementType Name=\"Admob\"/></FailureStack><PrivacyDialogue><Text>t"
                  "</Text><PrivacyURL>u</PrivacyURL></PrivacyDialogue><AdvertisementType Name=\"Admob\">"
                  "<Percentage>100</Percentage></AdvertisementType>"),
         "holds no Advertisement element"},
    };
    const std::string shipped = readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness().restart();
        AdvertisementHandler::RefreshRequestOptions().totalTimeout = 400ms;
        server.answer(kPackagePath, {200, c.body});
        // A good default is on offer, so the unchanged events below also prove that a refused
        // package document does not lead to a fallback.
        server.answer(kDefaultPath, {200, oneEvent("GameFail", "AdColony")});
        // Must be a copy: events() refers to the live list, and comparing that with itself would
        // always succeed.
        const std::vector<AdvertisementEvent> before = events();  // the start-up read
        ASSERT_EQ(before.size(), 10u);
        ASSERT_EQ(readFile(stored), shipped);
        // Drops what the start-up read logged, so the checks below see only the refresh.
        harness().log().clear();
        runRefresh();
        EXPECT_TRUE(
            harness().log().contains("Advertisement settings document refused: not a settings document: "));
        EXPECT_TRUE(harness().log().contains(c.reason)) << "reason logged: " << c.reason;
        EXPECT_FALSE(harness().log().has("File write Start"));
        EXPECT_EQ(events(), before);
        EXPECT_EQ(readFile(stored), shipped);
        EXPECT_EQ(AdInitializer::adFileLoadedCount(), 0);
    }
}

// A server cannot put lines of its own into the log, nor flood it.
TEST_F(AdRefresh, ServerTextCannotForgeOrFloodLogLines) {
    const std::string forged = "\n[error] forged";
    const std::string body = document(
        "<Advertisement Name=\"GamePause&#10;[error] forged\"><AdvertisementType Name=\"Vungle\">"
        "<Percentage>100</Percentage></AdvertisementType></Advertisement>"
        "<PrivacyDialogue><Text>Read this" +
        forged + "&#13;" + forged + "\x1b[2J</Text><PrivacyURL>https://p.example/" + forged +
        "</PrivacyURL></PrivacyDialogue>"
        "<AdvertisementIDs><AdvertisementID Name=\"Vungle\"><AdvertisementIDName "
        "Name=\"VungleAppIDs\"><Value>" +
        std::string(4000, 'v') + forged +
        "</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>");
    server.answer(kPackagePath, {200, body});
    runRefresh();
    ASSERT_EQ(events().size(), 1u) << "the document is applied";
    EXPECT_EQ(AdInitializer::PrivacyDialogueText(), "Read this" + forged + "\r" + forged + "\x1b[2J");
    EXPECT_EQ(readFile(stored), body);

    const auto lines = harness().log().texts();
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("[error] forged")) << line;
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
        EXPECT_LE(line.size(), 2500u) << "a line of " << line.size() << " bytes";
    }
    EXPECT_TRUE(harness().log().contains("Privacy Dialue Values Are Read this\\x0A[error] forged\\x0D"));
    EXPECT_TRUE(harness().log().contains("\\x1B[2J"));
    // The body itself is never logged: a summary line names its size.
    EXPECT_TRUE(harness().log().has("Advertisement settings document received (" +
                                    std::to_string(body.size()) + " bytes)"));
    EXPECT_FALSE(harness().log().contains("vvvvvvvv"));
}

TEST_F(AdRefresh, PackageIdAndBrandNameArePercentEncodedPathSegments) {
    // Each of these characters would change the request if sent raw: "?" would start a query and
    // "#" a fragment. Encoded, the blank becomes %20, "?" %3F, "=" %3D and "#" %23.
    ZELKSettings::SetANDROID_PACKAGE("com.zelk offroad?x=1#y");
    runRefresh();
    const auto targets = server.targets();
    // Neither path has an answer, so both documents are asked for, and the refresh still counts as
    // ended below.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "/ads/advertisement_settings/com.zelk%20offroad%3Fx%3D1%23y.xml");
    EXPECT_EQ(targets[1], kDefaultPath);
    EXPECT_EQ(AdInitializer::adFileLoadedCount(), 1);
}

}  // namespace
}  // namespace game::testing
