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
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;
    };

    SettingsServer() {
        server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::unique_lock lock(mutex());
                targets_.push_back(req.target);
                auto it = answers_.find(req.path);
                if (it == answers_.end()) {
                    answer.status = 404;
                    answer.body = "not here";
                } else {
                    answer = it->second;
                }
                if (answer.stall) stallUntilStopped(lock, 30s);
            }
            res.status = answer.status;
            res.set_content(answer.body, "application/xml");
        });
        start();
    }

    void answer(const std::string& path, Answer a) {
        std::lock_guard lock(mutex());
        answers_[path] = std::move(a);
    }
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex());
        return targets_;
    }
    std::string base() const { return url("/ads/"); }

private:
    std::map<std::string, Answer> answers_;
    std::vector<std::string> targets_;
};

const std::string kPackagePath = "/ads/advertisement_settings/com.zelk.offroad.xml";
const std::string kDefaultPath = "/ads/advertisement_settings/Default_ZELK.xml";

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
        AdvertisementHandler::RefreshRequestOptions.totalTimeout = 400ms;
    }

    // Starts the ad layer against the server and runs frames (in real time)
    // until the refresh has ended or a bound passes.
    void runRefresh(std::chrono::milliseconds bound = 5s) {
        ZELKSettings::SetSETTINGS_SERVER_URL(server.base());
        auto& h = harness();
        h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline && !routineEnded()) {
            h.frame();
            std::this_thread::sleep_for(2ms);
        }
        h.frames(2);
    }

    bool routineEnded() {
        // Started once the component's start ran; ended once its routine is gone.
        AdInitializer* ads = AdInitializer::intance;
        return ads && !ads->isRoutineRunning("LoadAdvertisementSettingsOnline");
    }

    const std::vector<AdvertisementEvent>& events() { return AdvertisementHandler::GetInstance().AdEvents; }

    SettingsServer server;
    std::filesystem::path stored;
};

TEST_F(AdRefresh, PackageDocumentIsAppliedAndStored) {
    server.answer(kPackagePath, {200, oneEvent("GamePause", "Vungle")});
    runRefresh();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].DefinedName, AdvertisementEventType::GamePause);
    EXPECT_FLOAT_EQ(ZELKSettings::getAD_SHOW_DELAY(), 15.0f);
    EXPECT_EQ(readFile(stored), oneEvent("GamePause", "Vungle"));
    EXPECT_EQ(AdInitializer::adFileLoadedCount, 1);
    EXPECT_TRUE(harness().log().has("Tring To Read From" + server.base() +
                                    "advertisement_settings/com.zelk.offroad.xml"));
    EXPECT_EQ(server.targets(), (std::vector<std::string>{kPackagePath}));

    // The next start begins with the server's document.
    resetPublisherState();
    harness().restart();
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents.size(), 1u);
}

TEST_F(AdRefresh, MissingPackageDocumentFallsBackToTheBrandDefault) {
    server.answer(kDefaultPath, {200, oneEvent("GameFail", "AdColony")});
    runRefresh();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].Advertisements[0].Type, AdvertisementType::AdColony);
    EXPECT_EQ(readFile(stored), oneEvent("GameFail", "AdColony"));
    EXPECT_EQ(AdInitializer::adFileLoadedCount, 1);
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
    const std::string oversized(600 * 1024, ' ');
    const Case cases[] = {
        {"both missing", {404, "no"}, {500, "broken"}, "HTTP 404"},
        {"never answers", {200, "", true}, {200, "", true}, "time-out"},
        {"oversized bodies", {200, oversized}, {200, oversized}, "response larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetPublisherState();
        AdvertisementHandler::RefreshRequestOptions.totalTimeout = 400ms;
        harness().restart();
        harness().log().clear();
        server.answer(kPackagePath, c.package);
        server.answer(kDefaultPath, c.fallback);
        runRefresh();
        EXPECT_TRUE(harness().log().has("Error Retrieving Server Ads File"));
        EXPECT_TRUE(harness().log().contains(c.reason));
        EXPECT_EQ(AdInitializer::adFileLoadedCount, 1);
        EXPECT_EQ(events().size(), 10u) << "the shipped copy read at start-up stays in force";
        EXPECT_EQ(readFile(stored), readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml"));
    }
}

TEST_F(AdRefresh, OversizedPackageDocumentCountsAsMissing) {
    server.answer(kPackagePath, {200, std::string(600 * 1024, ' ') + oneEvent("GamePause", "Vungle")});
    server.answer(kDefaultPath, {200, oneEvent("GameFail", "AdColony")});
    runRefresh();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].DefinedName, AdvertisementEventType::GameFail);
}

TEST_F(AdRefresh, MalformedDocumentIsNeitherAppliedNorStoredAndEndsTheRefresh) {
    for (const std::string& path : {kPackagePath, kDefaultPath}) {
        SCOPED_TRACE(path);
        resetPublisherState();
        AdvertisementHandler::RefreshRequestOptions.totalTimeout = 400ms;
        harness().restart();
        server.answer(kPackagePath, {404, ""});
        server.answer(path, {200, "<AdvertisementSettings><Advertisement Name=\"GameFail\">"});
        runRefresh();
        EXPECT_TRUE(harness().log().contains("Advertisement settings document refused: not well-formed XML"));
        EXPECT_EQ(AdInitializer::adFileLoadedCount, 0);
        EXPECT_FALSE(AdInitializer::initialized);
        EXPECT_EQ(events().size(), 10u);
        EXPECT_EQ(readFile(stored), readFile(repoAssets() / "ZELKAds/ManualXML/com.zelk.offroad.xml"));
    }
}

TEST_F(AdRefresh, PackageIdAndBrandNameArePercentEncodedPathSegments) {
    ZELKSettings::SetANDROID_PACKAGE("com.zelk offroad?x=1#y");
    runRefresh();
    const auto targets = server.targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], "/ads/advertisement_settings/com.zelk%20offroad%3Fx%3D1%23y.xml");
    EXPECT_EQ(targets[1], kDefaultPath);
    EXPECT_EQ(AdInitializer::adFileLoadedCount, 1);
}

}  // namespace
}  // namespace game::testing
