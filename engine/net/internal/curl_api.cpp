/*
 * Loads libcurl at run time and exposes its functions as a table of pointers. The first curlApi()
 * call constructs the single Loaded object, which opens the library, resolves the names, checks
 * the version and initialises it, stopping at the first step that fails. The outcome is kept, so a
 * failed load is not tried again, and callers get the table only if all steps succeeded.
 */
#include "engine/net/internal/curl_api.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <type_traits>

namespace eng::net::internal {
namespace {

// The oldest libcurl that leaves a running name lookup alone when a request
// ends (CURLOPT_QUICK_EXIT); older ones would block the frame thread.
constexpr unsigned kOldestVersion = 0x075700;

struct Loaded {
    CurlApi api{};
    bool ok = false;
    std::string why;
    bool initialised = false;

    Loaded() {
        // RTLD_LOCAL: nothing else in the process sees libcurl's symbols.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            // dlerror() clears its message when read, so it is called once and the result kept.
            const char* e = dlerror();
            why = fmt::format("libcurl could not be loaded ({})", e ? e : "unknown error");
            return;
        }
        bool all = true;
        const auto find = [&](auto& slot, const char* name) {
            void* f = dlsym(lib, name);
            if (!f) all = false;
            // The slot's own type drives the cast, so each pointer gets the signature declared in
            // curl.h.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(f);
        };
        find(api.global_init, "curl_global_init");
        find(api.global_cleanup, "curl_global_cleanup");
        find(api.version_info, "curl_version_info");
        find(api.easy_init, "curl_easy_init");
        find(api.easy_setopt, "curl_easy_setopt");
        find(api.easy_getinfo, "curl_easy_getinfo");
        find(api.easy_cleanup, "curl_easy_cleanup");
        find(api.easy_strerror, "curl_easy_strerror");
        find(api.multi_init, "curl_multi_init");
        find(api.multi_cleanup, "curl_multi_cleanup");
        find(api.multi_add_handle, "curl_multi_add_handle");
        find(api.multi_remove_handle, "curl_multi_remove_handle");
        find(api.multi_perform, "curl_multi_perform");
        find(api.multi_info_read, "curl_multi_info_read");
        find(api.multi_strerror, "curl_multi_strerror");
        if (!all) {
            why = "libcurl could not be loaded (a function is missing)";
            return;
        }
        const curl_version_info_data* v = api.version_info(CURLVERSION_NOW);
        // The library found at run time can be older than the headers used for building. The
        // number packs major, minor and patch into a byte each: 7.86.0 is 0x075600 and is refused,
        // 8.5.0 is 0x080500 and passes.
        if (!v || v->version_num < kOldestVersion) {
            why = fmt::format("libcurl {} is too old: 7.87 or newer is needed",
                              v && v->version ? v->version : "?");
            return;
        }
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why = "libcurl could not be initialised";
            return;
        }
        initialised = true;
        ok = true;
    }
    ~Loaded() {
        // After an early return the table may hold null pointers, so cleanup runs only if
        // global_init succeeded.
        if (initialised) api.global_cleanup();
    }
};

}  // namespace

const CurlApi* curlApi(std::string* why) {
    static const Loaded loaded;
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace eng::net::internal
