#pragma once
// One asynchronous HTTP GET, created by HttpClient::get() and advanced by
// HttpClient::poll() on the engine's main thread.
//
// Semantics the game relies on:
//  - isDone() turns true exactly once and stays true; the outcome never
//    changes afterwards. Routines wait for it with `co_await eng::WaitFor{req}`.
//  - succeeded() is true only when the transfer completed AND the HTTP status
//    is 2xx. Anything else is a failure with a human-readable error():
//      "unsupported scheme"           the address is not http:// or https://
//                                     (checked before anything is sent, so the
//                                     request is done at once), or a redirect
//                                     led to another scheme
//      "time-out"                     the connect or total time-out passed
//      "response larger than N bytes" the body exceeded the size limit
//      "HTTP 404" (etc.)              the server answered with a non-2xx status
//      "cancelled"                    cancel() was called or the client died
//      anything else                  libcurl's own description
//  - status() is the last HTTP status received, or 0 when none was.
//  - The body of a completed transfer is readable whatever its status (a 404
//    page, for instance). After a transport failure (time-out, size limit,
//    connection error, cancel) the body is empty: a partial body is never
//    handed out.
//  - text() and bytes() are the same body, as a string or as raw bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/pollable.hpp"

namespace eng::net {

class HttpClient;

class WebRequest : public eng::Pollable {
public:
    explicit WebRequest(std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const override { return done_; }
    bool succeeded() const { return done_ && succeeded_; }
    int status() const { return status_; }
    const std::string& error() const { return error_; }
    const std::string& text() const { return body_; }
    std::vector<uint8_t> bytes() const { return {body_.begin(), body_.end()}; }
    const std::string& url() const { return url_; }

    // Stops the transfer if it is still running; it finishes as failed
    // ("cancelled"). Does nothing once the request is done.
    void cancel();

private:
    friend class HttpClient;

    // Marks the request done with its outcome. A failure of the transfer
    // itself (keepBody false) drops whatever part of the body had arrived.
    void finish(bool succeeded, int status, std::string error, bool keepBody);

    std::string url_;
    bool done_ = false;
    bool succeeded_ = false;
    int status_ = 0;
    std::string error_;
    std::string body_;

    // Transfer state, owned by the client while the request runs.
    HttpClient* client_ = nullptr;
    void* easy_ = nullptr;  // the libcurl easy handle
    std::size_t maxBytes_ = 0;
    bool tooLarge_ = false;
    std::vector<char> curlError_;
};

}  // namespace eng::net
