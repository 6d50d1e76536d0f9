// Frame cost of the ad layer while it works in the background.
//
//  BM_FrameAdLayerIdle           a frame with the ad layer initialised (offline), nothing pending.
//  BM_FrameWhileServerHangs      a frame while the settings refresh waits on a server that accepted
//                                the connection and never answers: the request is polled, never
//                                waited for, so the figure should match the idle one.
//  BM_FrameWithTenAnalyticsEvents  a frame that logs ten analytics events (written to the JSON-lines
//                                file at the frame's end).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/base/log.hpp"
#include "engine/testing/harness.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/zelk_settings.hpp"

namespace {

using namespace std::chrono_literals;

// A TCP port on 127.0.0.1 that takes connections (the kernel's backlog) and
// never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ads/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

void startAdLayer(eng::testing::Harness& h) {
    h.build([](eng::Scene& s) { s.create("Ads").add<game::AdInitializer>(); });
    h.frames(3);
}

void BM_FrameAdLayerIdle(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    startAdLayer(h);
    for (auto _ : state) h.frame();
    state.counters["initialized"] = game::AdInitializer::initialized();
}
BENCHMARK(BM_FrameAdLayerIdle);

void BM_FrameWhileServerHangs(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    SilentPort port;
    eng::testing::Harness h;
    game::AdvertisementHandler::RefreshRequestOptions().totalTimeout = 3600s;
    game::ZELKSettings::SetSETTINGS_SERVER_URL(port.base());
    startAdLayer(h);
    for (auto _ : state) h.frame();
    // Still waiting at the end: every measured frame ran with the request open.
    state.counters["refresh_pending"] = game::AdInitializer::adFileLoadedCount() == 0;
}
BENCHMARK(BM_FrameWhileServerHangs);

void BM_FrameWithTenAnalyticsEvents(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::HarnessOptions options;
    options.fileStore = true;
    eng::testing::Harness h(options);
    startAdLayer(h);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) game::AdInitializer::LogFlurryEvent("BenchEvent");
        h.frame();
    }
}
BENCHMARK(BM_FrameWithTenAnalyticsEvents);

}  // namespace
