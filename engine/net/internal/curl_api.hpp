#pragma once
// libcurl, loaded when the first web request is made rather than when the
// game starts: the library and the two dozen it needs (TLS, name lookup,
// compression) cost the start of the game about a fifth of its time, and a
// run that asks for nothing never pays it. Only its headers are built
// against; the functions are found by name in "libcurl.so.4".
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace eng::net::internal {

struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_version_info) version_info;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
};

// The library, loaded and initialised once per process (thread-safe), or
// nullptr when it cannot be: then `why` (when given) says why, the same text
// every call. It stays loaded until the process ends.
const CurlApi* curlApi(std::string* why = nullptr);

}  // namespace eng::net::internal
