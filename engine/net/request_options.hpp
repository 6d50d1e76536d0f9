#pragma once
// Limits for one web request. The defaults suit the small documents and
// pictures the game downloads; callers only change them in tests or for
// unusually large resources.
#include <chrono>
#include <cstddef>

namespace eng::net {

struct RequestOptions {
    // Longest wait for the connection (name lookup, TCP and TLS handshakes).
    std::chrono::milliseconds connectTimeout{10'000};
    // Longest time the whole transfer may take, connecting included.
    std::chrono::milliseconds totalTimeout{30'000};
    // Largest body accepted. A response announcing more (Content-Length) or
    // delivering more is aborted and reported as
    // "response larger than N bytes".
    std::size_t maxResponseBytes = 4 * 1024 * 1024;
    // Whether 3xx answers are followed. Redirects lead to http and https
    // addresses only, and at most maxRedirects of them are followed.
    bool followRedirects = true;
    int maxRedirects = 5;
};

}  // namespace eng::net
