/*
 * Runs a real HTTP client against a server in the same process and checks how requests end:
 * success flag, status, error text and body. The tests drive the transfers from their own thread,
 * either through pollUntilDone() or by calling poll() by hand before a cancel. A replacement for
 * getaddrinfo() applies to the whole program and lets one test keep name lookups blocked. Its gate
 * is shared state, so the test that closes it opens it again at the end.
 */
#include "engine/net/http_client.hpp"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/loopback_server.hpp"

// A resolver that gets no answer: name lookups of "*.stalled-lookup.test" in
// this program block while holdStalledLookups(true) is in force (at most 5 s)
// and then fail; every other name goes to the C library's getaddrinfo.
// libcurl looks names up on its own threads through this function.
namespace {
std::mutex lookupMutex;
std::condition_variable lookupReleased;
// Guarded by lookupMutex. It starts as false, which is the blocking state.
bool lookupsReleased = false;
// The number of lookups inside the wait at this moment, not a running total. It is atomic because
// the test reads it without taking the mutex.
std::atomic<int> stalledLookups{0};

void holdStalledLookups(bool hold) {
    {
        // The flag changes under the mutex, so a waiter cannot miss the change between testing it
        // and going to sleep. The notification follows after the unlock, so woken threads do not
        // run straight into a held lock.
        std::lock_guard lock(lookupMutex);
        lookupsReleased = !hold;
    }
    lookupReleased.notify_all();
}
}  // namespace

// C linkage and the exact library signature let the dynamic linker bind calls to this definition
// ahead of the C library's.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT searches the objects after this one and so finds the library's function; a plain
    // call by name would recurse. The static is initialised once, even when several lookup threads
    // arrive together.
    static const auto real = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    // A null node is legal for getaddrinfo() but must not reach string_view, so it is tested
    // first.
    if (node == nullptr || !std::string_view(node).ends_with(".stalled-lookup.test"))
        return real(node, service, hints, result);
    // Counted before the wait, so the test can see that a lookup has begun while it is still
    // blocked.
    ++stalledLookups;
    {
        std::unique_lock lock(lookupMutex);
        // The condition is tested before sleeping, so a lookup that arrives after the release does
        // not wait. The time bound frees the thread even if a test stops early without releasing
        // it.
        lookupReleased.wait_for(lock, std::chrono::seconds(5), [] { return lookupsReleased; });
    }
    --stalledLookups;
    // Reports a temporary failure; the result pointer is left unset, so there is nothing for the
    // caller to free.
    return EAI_AGAIN;
}

namespace eng::net {
namespace {

using namespace std::chrono_literals;

// Yields 4 * 256 = 1024 bytes. They include zeros and values that are not valid text, so a body
// cut at a zero or converted as text would differ.
std::vector<uint8_t> everyByteValue() {
    std::vector<uint8_t> bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// A real HTTP server on 127.0.0.1 with a port picked by the system, answering
// on its own thread.
class LoopbackServer : public testsupport::LoopbackServer {
public:
    LoopbackServer() {
        httplib::Server& s = server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello track", "text/plain");
        });
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            const auto bytes = everyByteValue();
            // The length is passed explicitly because the data contains zero bytes.
            res.set_content(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "image/png");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // The same amount sent in chunks, so no Content-Length warns ahead.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 16 * 4096 = 65536 bytes in one call, so the offset is not needed. A failed
            // write, as when the client drops the connection at its size limit, ends the response
            // by returning false.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                const std::string chunk(4096, 'y');
                for (int i = 0; i < 16; ++i)
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                sink.done();
                return true;
            });
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/redirect-to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:1/file");
        });
        // Never answers while the test runs; released when the server stops.
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The 20 s limit exceeds the 10 s of pollUntilDone(), so the late answer cannot arrive
            // within one polling loop.
            std::unique_lock lock(mutex());
            stallUntilStopped(lock, 20s);
            res.set_content("too late", "text/plain");
        });
        // Comes last, so that the routes are in place before the server thread takes requests.
        start();
    }
};

// Polls the way the engine does, once per "frame", until every request is
// done or a generous bound passes.
bool pollUntilDone(HttpClient& client, const std::vector<std::shared_ptr<WebRequest>>& requests) {
    // A steady clock keeps the limit right even if the system time is changed. Running out of time
    // returns false, so a stuck request fails a test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        client.poll();
        bool all = true;
        for (const auto& request : requests) all = all && request->isDone();
        if (all) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

class HttpClientTest : public ::testing::Test {
protected:
    std::shared_ptr<WebRequest> fetch(const std::string& path, RequestOptions options = {}) {
        auto request = client.get(server.url(path), options);
        // A non-fatal check: the request is returned even when it did not finish, and the caller's
        // own checks still run.
        EXPECT_TRUE(pollUntilDone(client, {request})) << path;
        return request;
    }

    // Declared before the client and therefore destroyed after it, so transfers still running end
    // before their server goes.
    LoopbackServer server;
    HttpClient client;
};

RequestOptions small(std::size_t maxBytes) {
    RequestOptions options;
    options.maxResponseBytes = maxBytes;
    return options;
}

RequestOptions shortTimeout() {
    RequestOptions options;
    options.totalTimeout = 300ms;
    return options;
}

// One row of the table below. A status of 0 means that no response arrived.
struct Outcome {
    std::string path;
    RequestOptions options;
    bool succeeded;
    int status;
    std::string error;
    std::string body;
};

// The status is that of the last response received, even when the request fails later: a refused
// redirect keeps its 302 and an oversized body its 200. An HTTP error keeps its body, while an
// oversized one is dropped. The size limit is inclusive: 65536 bytes pass a limit of 65536.
TEST_F(HttpClientTest, OutcomeOfEachKindOfAnswer) {
    const std::vector<Outcome> cases = {
        {"/text", {}, true, 200, "", "hello track"},
        {"/missing", {}, false, 404, "HTTP 404", "no such page"},
        {"/redirect", {}, true, 200, "", "hello track"},
        {"/redirect", {.followRedirects = false}, false, 302, "HTTP 302", ""},
        {"/redirect-to-ftp", {}, false, 302, "unsupported scheme", ""},
        {"/loop", {}, false, 302, "Maximum (5) redirects followed", ""},
        {"/big", small(1024), false, 200, "response larger than 1024 bytes", ""},
        {"/big-chunked", small(1024), false, 200, "response larger than 1024 bytes", ""},
        {"/big", small(64 * 1024), true, 200, "", std::string(64 * 1024, 'x')},
        {"/stall", shortTimeout(), false, 0, "time-out", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = fetch(c.path, c.options);
        EXPECT_EQ(request->succeeded(), c.succeeded);
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->text(), c.body);
        // The address stays the requested one, also after a redirect.
        EXPECT_EQ(request->url(), server.url(c.path));
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, BinaryBodyArrivesByteForByte) {
    const auto request = fetch("/bytes");
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->bytes(), everyByteValue());
    EXPECT_EQ(request->text().size(), everyByteValue().size());
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    // Besides foreign schemes, the list has near misses: a longer scheme name, a leading space and
    // a single slash. They are refused before any transfer starts, so nothing becomes pending.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/", "javascript:alert(1)", "",
                                  "garbage", "httpx://127.0.0.1/", " http://127.0.0.1/", "http:/text"}) {
        SCOPED_TRACE(url);
        const auto request = client.get(url);
        EXPECT_TRUE(request->isDone());  // at once, without a poll
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->error(), "unsupported scheme");
    }
    EXPECT_EQ(client.pending(), 0u);

    // The scheme is not case-sensitive.
    auto upper = client.get("HTTP" + server.url("/text").substr(4));
    ASSERT_TRUE(pollUntilDone(client, {upper}));
    EXPECT_TRUE(upper->succeeded()) << upper->error();
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithCurlsMessage) {
    // A bound socket that never listens: connecting to it is refused, and no
    // one else can take the port meanwhile.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and bind() picks a free one; getsockname() then reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);

    const auto request = client.get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    EXPECT_TRUE(pollUntilDone(client, {request}));
    ::close(fd);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(request->error().empty());
    // A refusal must be reported as such and not be waited out until a time limit.
    EXPECT_NE(request->error(), "time-out");
}

TEST_F(HttpClientTest, ANameLookupWithNoAnswerHoldsUpNeitherPollNorCancel) {
    // Closed before the requests start; otherwise a gate left open by an earlier run would let the
    // lookups fail at once.
    holdStalledLookups(true);
    RequestOptions options;
    // Far below the 5 s a lookup may block, so a time-out at this limit cannot have waited for the
    // lookup to return.
    options.connectTimeout = 200ms;
    const auto timedOut = client.get("http://first.stalled-lookup.test/", options);
    const auto cancelled = client.get("http://second.stalled-lookup.test/", options);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polling gets the transfers going. A request that times out in this loop does not lower the
    // count, because its lookup thread is still inside the wait.
    while (stalledLookups < 2 && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(stalledLookups, 2) << "both lookups started";

    cancelled->cancel();
    EXPECT_EQ(cancelled->error(), "cancelled");
    EXPECT_TRUE(pollUntilDone(client, {timedOut}));
    EXPECT_EQ(timedOut->error(), "time-out");
    // Both requests ended while their lookups were still blocked: neither
    // poll() nor cancel() waited for them.
    EXPECT_EQ(stalledLookups, 2) << "poll() or cancel() waited for a name lookup to end";
    // Lets both lookup threads finish now instead of at their 5 s bound.
    holdStalledLookups(false);
}

TEST_F(HttpClientTest, SeveralRequestsRunSideBySide) {
    const auto stalled = client.get(server.url("/stall"));
    std::vector<std::shared_ptr<WebRequest>> quick;
    for (const char* path : {"/text", "/bytes", "/missing", "/text", "/redirect"})
        quick.push_back(client.get(server.url(path)));
    // One stalled and five quick requests count as pending before the first poll.
    EXPECT_EQ(client.pending(), 6u);

    ASSERT_TRUE(pollUntilDone(client, quick));
    EXPECT_FALSE(stalled->isDone());  // a slow answer holds up no other request
    EXPECT_EQ(quick[0]->text(), "hello track");
    EXPECT_EQ(quick[1]->bytes(), everyByteValue());
    EXPECT_EQ(quick[2]->status(), 404);
    EXPECT_EQ(quick[3]->text(), "hello track");
    EXPECT_EQ(quick[4]->text(), "hello track");
    EXPECT_EQ(client.pending(), 1u);

    // Takes effect without another poll and also removes the request from the pending count.
    stalled->cancel();
    EXPECT_TRUE(stalled->isDone());
    EXPECT_EQ(stalled->error(), "cancelled");
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClientLifetime, RunningRequestsFinishAsCancelled) {
    LoopbackServer server;
    // Held outside the inner block, so the requests outlive their client and can be examined after
    // it is gone.
    std::shared_ptr<WebRequest> byCancelAll, byDestructor, done;
    {
        HttpClient client;
        done = client.get(server.url("/text"));
        ASSERT_TRUE(pollUntilDone(client, {done}));

        byCancelAll = client.get(server.url("/stall"));
        // One poll gives the transfer a chance to start, so the cancel meets a request that is
        // under way.
        client.poll();
        client.cancelAll();
        EXPECT_EQ(client.pending(), 0u);

        byDestructor = client.get(server.url("/stall"));
        client.poll();
    }  // the client goes while a transfer still runs
    for (const auto& request : {byCancelAll, byDestructor}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->error(), "cancelled");
        // The client no longer exists here, so cancelling a finished request must work without it
        // and leave the outcome as it was.
        request->cancel();  // harmless once done
        EXPECT_EQ(request->error(), "cancelled");
    }
    // A finished request keeps its outcome.
    done->cancel();
    EXPECT_TRUE(done->succeeded());
    EXPECT_EQ(done->text(), "hello track");
}

}  // namespace
}  // namespace eng::net
