#pragma once
// Asynchronous HTTP GET requests on libcurl's multi interface. The client runs
// no threads: every transfer advances only inside poll(), which the engine
// calls once per frame at frame start, and never blocks.
//
// Semantics the game relies on:
//  - get() returns at once. Only http and https addresses are fetched (the
//    scheme is compared case-insensitively); any other address gives a request
//    that is already done and failed ("unsupported scheme").
//  - Requests finish only inside poll() (or at once, as above), never from
//    another thread and never during get().
//  - cancelAll() and destroying the client finish every running request as
//    failed ("cancelled"); request objects may outlive the client.
//  - Every request has a connect time-out, a total time-out and a body size
//    limit (RequestOptions), so a slow or hostile server cannot stall or flood
//    the game. The connect time-out covers the name lookup, and poll(),
//    cancel() and destroying the client never wait for a lookup that is still
//    running (it finishes on libcurl's resolver thread, unobserved).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/net/request_options.hpp"
#include "engine/net/web_request.hpp"

namespace eng::net {

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<WebRequest> get(std::string url, RequestOptions options = {});

    // Advances every running transfer without blocking and finishes the ones
    // that completed.
    void poll();

    void cancelAll();

    // Number of requests still running.
    std::size_t pending() const { return running_.size(); }

private:
    friend class WebRequest;

    // Detaches a running request from the multi handle and frees its easy
    // handle; the caller finishes the request. Returns the client's reference
    // so the request stays alive until it is finished.
    std::shared_ptr<WebRequest> release(WebRequest& request);

    // libcurl's write callback: collects the body and enforces the size limit.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

    // Loads libcurl and makes the multi handle on the first request; false
    // (and why) when there is no libcurl to load.
    bool ready(std::string& why);

    void* multi_ = nullptr;  // the libcurl multi handle, made on the first request
    bool warned_ = false;
    std::unordered_map<WebRequest*, std::shared_ptr<WebRequest>> running_;
};

}  // namespace eng::net
