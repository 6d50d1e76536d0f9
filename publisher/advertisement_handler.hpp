#pragma once
// Owner of the advertisement settings document for the run.
//
// GetInstance() creates the one handler of the current engine (class-wide
// state, one per engine: ClassWide) on first use, which reads the copy
// kept on the device ("<persistent data>/<package id>.xml"), falling back
// to the shipped copy ("<shipped data>/ZELKAds/ManualXML/<package id>.xml",
// then stored in its place) and then to the built-in document (stored for
// the next start; this run starts with no events), and applies it.
//
// LoadAdvertisementSettingsOnline() is the online refresh, run once per run
// as a routine on the ad layer's component: it fetches
// "<server>advertisement_settings/<package id>.xml", or failing that
// "<server>advertisement_settings/Default_<brand name>.xml", applies the
// answer, stores it, and ends in AdInitializer::AdFileDidLoaded(). With no
// server address configured the game stays offline and the refresh ends at
// once (next frame). Requests have a total time-out and a size limit.
//
// Rules that keep bad input out:
//  - A text that is not a settings document at all (not well-formed, or not
//    of a settings document's shape: a login page, a feed, a bare root) is
//    no document: at start-up the next copy in the chain is read instead,
//    and from the server it is refused as below.
//  - A document that cannot be applied (see AdSettingsDocument) is refused
//    whole: nothing of it is applied or stored, the reason is logged, and
//    from the server AdFileDidLoaded is not called. A stored copy refused at
//    start-up makes the first GetInstance() throw AdSettingsError (the ad
//    layer then logs "Error Initializing Ads"); the copy is moved aside
//    (".rejected") so the next start reads the shipped copy again.
//  - The package id and brand name are percent-encoded as URL path segments;
//    a package id holding "/", "\" or ".." is never used as a file name
//    (nothing is read from or written to the data folders for it).
//  - The stored copy is replaced atomically (written beside, then renamed).
//  - Text from the document, the server or the data folders reaches the log
//    only through eng::log::outside (escaped, cut to a bounded length).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_service.hpp"
#include "engine/core/routine.hpp"
#include "engine/net/request_options.hpp"
#include "publisher/ad_settings_document.hpp"
#include "publisher/advertisement_event.hpp"
#include "publisher/advertisement_type.hpp"

namespace pugi {
class xml_document;
}
namespace eng {
class Engine;
}

namespace game {

class AdvertisementHandler : public std::enable_shared_from_this<AdvertisementHandler> {
public:
    std::string PersistanceStoragePath;
    std::vector<AdvertisementEvent> AdEvents;
    std::vector<AdvertisementType> FailureStack;

    // The class-wide state, one per engine.
    struct ClassWide : eng::EngineService {
        std::shared_ptr<AdvertisementHandler> instance;
        eng::net::RequestOptions RefreshRequestOptions = defaultRefreshRequestOptions();
    };

    // Limits of the refresh's requests (tests shorten them), of the current
    // engine.
    static eng::net::RequestOptions& RefreshRequestOptions();
    static eng::net::RequestOptions defaultRefreshRequestOptions();

    // The failure stack used when a document gives none.
    static std::vector<AdvertisementType> defaultFailureStack();

    // The current engine's handler; the first call performs the start-up
    // read and throws AdSettingsError when the document read then cannot be
    // applied.
    static AdvertisementHandler& GetInstance();

    // True when the start-up document was refused (the run has no events).
    bool StartUpFailed() const { return startUpFailed_; }

    // The online refresh, for AdInitializer to run on its component.
    eng::Routine LoadAdvertisementSettingsOnline();

    // Parses, applies and stores a document's text; false (reason logged)
    // when it was refused, in which case nothing changed.
    bool ReadFileFromXMLData(std::string_view text);
    // Applies a parsed document. Throws AdSettingsError (nothing applied).
    void LoadAdsSettingsFromXMLDocument(const pugi::xml_document& xml);
    // Applies a document that was read and checked.
    void Apply(const AdSettingsDocument& document);
    // Replaces the stored copy with `text`; false (logged) when it could not.
    bool ReplaceLocalXMLFileWithFileData(std::string_view text);

    std::string GetAdSettingsPersistanceSotorageLocalFilePath() const;
    std::string GetAdSettingsAssetsFilePath() const;
    std::string GetAdSettingsServerFilePath() const;
    std::string GetAdSettingsServerDefaultFilePath() const;
    static std::string_view GetFileXMLData();

    static AdvertisementEventType GetAdEventType(std::string_view name) { return adEventTypeFromName(name); }
    static AdvertisementType GetAdType(std::string_view name) { return adTypeFromName(name); }

    // The first event entry answering `type`, or nullptr.
    const AdvertisementEvent* GetAdvertisementEventWithType(AdvertisementEventType type) const;
    // The network that serves this occurrence of `type` (the event's draw);
    // NONE, logged, for an event the document does not name.
    AdvertisementType GetAdTypeToShowAtAdEvent(AdvertisementEventType type);
    // True when the event's entry has an IconAd candidate.
    bool TestExistanceIconAdAtAdEvent(AdvertisementEventType type) const;
    // Runs the draw of every event once (a diagnostic aid).
    void ShowAllAds();

    // Use GetInstance(); public for std::make_shared.
    AdvertisementHandler(std::filesystem::path persistentDataPath, std::filesystem::path shippedDataPath);

private:
    static eng::Routine refresh(std::shared_ptr<AdvertisementHandler> self, eng::Engine& engine);
    void startUpRead();
    bool packageIdIsFileName() const;
    std::optional<std::filesystem::path> storedCopyPath() const;
    bool writeStoredCopy(std::string_view text);

    std::filesystem::path shippedDataPath_;
    bool startUpFailed_ = false;
};

}  // namespace game
