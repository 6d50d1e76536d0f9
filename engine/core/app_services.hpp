#pragma once
// Application services: data folders, opening a web address, quitting,
// vibration, keeping the screen awake. The headless implementation logs
// what it cannot do; the windowed app replaces the parts a desktop can do.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class AppServices {
public:
    virtual ~AppServices() = default;

    // Folder for files the game writes (saved progress, downloaded documents).
    const std::filesystem::path& persistentDataPath() const { return dataDir_; }
    void setPersistentDataPath(std::filesystem::path p) { dataDir_ = std::move(p); }
    // Folder of the data shipped with the game (assets/).
    const std::filesystem::path& shippedDataPath() const { return shippedDir_; }
    void setShippedDataPath(std::filesystem::path p) { shippedDir_ = std::move(p); }

    // Opens a web address in the system browser. Only http:// and https://
    // addresses are opened, never through a shell; others are refused with
    // a warning. Returns whether it was handed on.
    bool openUrl(std::string_view url);
    static bool isWebAddress(std::string_view url);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void vibrate();
    void setKeepAwake(bool keepAwake);
    bool keepAwake() const { return keepAwake_; }

    // The last address handed on (tests and automation read it).
    const std::string& lastOpenedUrl() const { return lastUrl_; }

    // Platform default: $XDG_DATA_HOME/offroad, else ~/.local/share/offroad.
    static std::filesystem::path defaultPersistentDataPath();

protected:
    // Platform hooks; the headless defaults log.
    virtual void platformOpenUrl(const std::string& url);
    virtual void platformVibrate();
    virtual void platformKeepAwake(bool keepAwake);

private:
    std::filesystem::path dataDir_;
    std::filesystem::path shippedDir_;
    std::string lastUrl_;
    bool quitRequested_ = false;
    bool keepAwake_ = false;
};

}  // namespace eng
