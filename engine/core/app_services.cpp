/*
 * Checks and forwards requests to the platform through virtual hooks, whose versions here log or
 * do nothing. The public methods keep the state that callers read back, such as the last address
 * and the keep-awake flag, and set it before calling the hook.
 */
#include "engine/core/app_services.hpp"

#include <cctype>
#include <cstdlib>

#include "engine/base/log.hpp"

namespace eng {

bool AppServices::isWebAddress(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    // No control characters or spaces: the address goes to the platform as it is.
    for (char ch : url) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
        // signed and failing this test.
        if (static_cast<unsigned char>(ch) < 0x21 || ch == 0x7f) return false;
    }
    return true;
}

bool AppServices::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        log::warningf("Refused to open \"{}\": only http and https addresses are opened", log::outside(url));
        return false;
    }
    lastUrl_ = std::string(url);
    platformOpenUrl(lastUrl_);
    return true;
}

void AppServices::vibrate() {
    platformVibrate();
}

void AppServices::setKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    platformKeepAwake(keepAwake);
}

void AppServices::platformOpenUrl(const std::string& url) {
    log::infof("Open URL: {}", log::outside(url, 1000));
}

void AppServices::platformVibrate() {
    log::info("Vibrate (no vibration device)");
}

void AppServices::platformKeepAwake(bool keepAwake) {}

std::filesystem::path AppServices::defaultPersistentDataPath() {
    // A variable that is set but empty counts as unset, so the result never becomes the bare
    // relative path "offroad".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "offroad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "offroad";
    return std::filesystem::current_path() / "offroad-data";
}

}  // namespace eng
