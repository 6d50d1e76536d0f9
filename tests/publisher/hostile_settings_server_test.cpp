// A settings server that misbehaves changes nothing: it redirects to
// file:// or another scheme, trickles a byte a second, or answers 100 MB.
// The frames go on while it does (the request never holds a frame), the
// stored copy stays as it was, nothing of the answer is applied, and the ad
// layer still initialises with what it has. (404, 500, a server that never
// answers, malformed XML and XML of the wrong shape are in
// advertisement_refresh_test.cpp.)
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/zelk_settings.hpp"
#include "publisher_fixture.hpp"
#include "tests/support/loopback_server.hpp"

namespace game::testing {
namespace {

using namespace std::chrono_literals;

enum class Misbehaviour { RedirectToFile, RedirectToFtp, RedirectToData, Trickle, HundredMegabytes };

class HostileServer : public testsupport::LoopbackServer {
public:
    explicit HostileServer(Misbehaviour how) {
        server().Get(".*", [this, how](const httplib::Request&, httplib::Response& res) {
            switch (how) {
                case Misbehaviour::RedirectToFile:
                    res.set_redirect("file:///etc/passwd");
                    return;
                case Misbehaviour::RedirectToFtp:
                    res.set_redirect("ftp://127.0.0.1/advertisement_settings.xml");
                    return;
                case Misbehaviour::RedirectToData:
                    res.set_redirect("data:text/xml,<AdvertisementSettings/>");
                    return;
                case Misbehaviour::Trickle:
                    res.set_chunked_content_provider("application/xml",
                                                     [this](size_t, httplib::DataSink& sink) {
                                                         // One byte a second until the client gives up or the
                                                         // server stops.
                                                         for (int i = 0; i < 30 && !stopping_; ++i) {
                                                             if (!sink.write("<", 1)) return false;
                                                             for (int k = 0; k < 10 && !stopping_; ++k)
                                                                 std::this_thread::sleep_for(100ms);
                                                         }
                                                         sink.done();
                                                         return true;
                                                     });
                    return;
                case Misbehaviour::HundredMegabytes:
                    res.set_content_provider(100u * 1024 * 1024, "application/xml",
                                             [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                                 static const std::string chunk(64 * 1024, ' ');
                                                 if (stopping_) return false;
                                                 return sink.write(chunk.data(),
                                                                   std::min(length, chunk.size()));
                                             });
                    return;
            }
        });
        start();
    }
    ~HostileServer() { stopping_ = true; }
    std::string base() const { return url("/ads/"); }

private:
    std::atomic<bool> stopping_{false};
};

class HostileSettingsServer : public PublisherTest, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(HostileSettingsServer, ChangesNothingAndNoFrameWaits) {
    HostileServer server(GetParam());
    auto& h = harness();
    AdvertisementHandler::RefreshRequestOptions().totalTimeout = 600ms;
    const auto stored = h.dataDir() / "com.zelk.offroad.xml";
    const std::vector<AdvertisementEvent> before = AdvertisementHandler::GetInstance().AdEvents;
    const std::string storedBefore = readFile(stored);
    ASSERT_EQ(before.size(), 10u);

    ZELKSettings::SetSETTINGS_SERVER_URL(server.base());
    h.build([](eng::Scene& s) { s.create("Ads").add<AdInitializer>(); });
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline && AdInitializer::adFileLoadedCount() == 0) {
        h.frame();
        ++frames;
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(AdInitializer::adFileLoadedCount(), 1) << "the refresh ended within its bound";
    // The answer is awaited across frames, never inside one (the trickle
    // keeps the request open for the whole time-out while frames run).
    EXPECT_GE(frames, 2);
    if (GetParam() == Misbehaviour::Trickle) {
        EXPECT_GT(frames, 10);
    }
    EXPECT_TRUE(h.log().has("Error Retrieving Server Ads File"));
    EXPECT_FALSE(h.log().has("File write Start"));
    EXPECT_EQ(AdvertisementHandler::GetInstance().AdEvents, before);
    EXPECT_EQ(readFile(stored), storedBefore);
    EXPECT_TRUE(AdInitializer::initialized()) << "the ad layer initialises with what it has";
}

INSTANTIATE_TEST_SUITE_P(Misbehaviours, HostileSettingsServer,
                         ::testing::Values(Misbehaviour::RedirectToFile, Misbehaviour::RedirectToFtp,
                                           Misbehaviour::RedirectToData, Misbehaviour::Trickle,
                                           Misbehaviour::HundredMegabytes));

}  // namespace
}  // namespace game::testing
