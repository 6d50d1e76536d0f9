/*
 * Finds an advertisement settings document, applies it to the handler and to the class-wide ad
 * settings, and answers which network serves an event. At start-up the text comes from the stored,
 * shipped or built-in copy; later a refresh routine may replace it with a server's answer. Both
 * paths parse the whole document before Apply changes anything, so a refused text leaves the
 * settings as they were. Apply also lays out the draw ranges that the event queries depend on.
 * Writing the stored copy is a side step whose failure does not undo what was applied.
 */
#include "publisher/advertisement_handler.hpp"

#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/base/data_file.hpp"
#include "engine/base/log.hpp"
#include "engine/base/percent_encoding.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/http_service.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/brand.hpp"
#include "publisher/built_in_ad_settings.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

namespace {

// The downloaded document is never logged (it carries the networks'
// identifiers): a summary line says what arrived.
void logReceived(std::string_view text) {
    eng::log::infof("Advertisement settings document received ({} bytes)", text.size());
}

// Indexed by a bool: false picks element 0, true element 1.
constexpr const char* kBoolText[] = {"False", "True"};

// Server answers, document contents, file names built from outside text and
// the errors quoting them reach the log only through eng::log::outside.
using eng::log::outside;
constexpr std::size_t kPathLogBytes = 1024;  // paths and addresses are logged whole unless absurdly long

// Percent-encodes everything but the unreserved characters, so the text is
// one path segment whatever it holds.
std::string pathSegment(std::string_view text) {
    return eng::percentEncode(text, eng::kUnreservedMarks);
}

std::string serverBase() {
    // An empty address stays empty instead of becoming "/", and an address that already ends in a
    // slash does not get a second one.
    std::string base = ZELKSettings::getSETTINGS_SERVER_URL();
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no readable file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Tests the input stream, not `text`: inserting an empty file sets the fail bit on `text`
    // although nothing went wrong. An empty file therefore comes back as an empty string, and the
    // parser decides what to make of it.
    if (in.bad()) {
        why = "the file could not be read";
        return std::nullopt;
    }
    return text.str();
}

// Loads a file into `xml`; on any failure `xml` is left empty.
std::optional<std::string> loadXmlFile(const std::filesystem::path& path, pugi::xml_document& xml,
                                       std::string& why) {
    auto text = readWholeFile(path, why);
    if (!text) return std::nullopt;
    try {
        AdSettingsDocument::parseXml(*text, xml);
    } catch (const AdSettingsError& e) {
        // A failed parse may have left nodes behind; clearing them keeps the caller from applying
        // half a document when it moves on to the next copy.
        xml.reset();
        why = e.what();
        return std::nullopt;
    }
    // Hands back the raw text beside the parsed tree, so that the caller can store the file
    // exactly as it was read.
    return text;
}

}  // namespace

// These limits apply to one request. The refresh may make two in turn, so with these values it can
// wait through the 20 second total twice. The size limit is 524288 bytes.
eng::net::RequestOptions AdvertisementHandler::defaultRefreshRequestOptions() {
    eng::net::RequestOptions o;
    o.connectTimeout = std::chrono::seconds(10);
    o.totalTimeout = std::chrono::seconds(20);
    o.maxResponseBytes = 512 * 1024;
    return o;
}

std::vector<AdvertisementType> AdvertisementHandler::defaultFailureStack() {
    return {AdvertisementType::Vungle, AdvertisementType::TolviAd, AdvertisementType::AppLovin,
            AdvertisementType::AdColony, AdvertisementType::Admob};
}

AdvertisementHandler::AdvertisementHandler(std::filesystem::path persistentDataPath,
                                           std::filesystem::path shippedDataPath)
    : PersistanceStoragePath(persistentDataPath.string()), shippedDataPath_(std::move(shippedDataPath)) {}

// Returns a reference, so assigning to it changes the limits for later refreshes; a refresh that
// has already copied them keeps its own.
eng::net::RequestOptions& AdvertisementHandler::RefreshRequestOptions() {
    return eng::currentService<ClassWide>().RefreshRequestOptions;
}

AdvertisementHandler& AdvertisementHandler::GetInstance() {
    eng::Engine& engine = eng::Engine::get();
    std::shared_ptr<AdvertisementHandler>& instance = eng::serviceOf<ClassWide>(engine).instance;
    if (!instance) {
        eng::log::info("Creating Ads Handler Instance");
        // The instance is stored before the start-up read. If that read throws, the handler stays
        // in place, so a later call returns it without reading again or throwing, and
        // StartUpFailed() tells the two cases apart.
        instance = std::make_shared<AdvertisementHandler>(engine.app().persistentDataPath(),
                                                          engine.app().shippedDataPath());
        instance->startUpRead();
    }
    eng::log::info("returning instance");
    return *instance;
}

// ------------------------------------------------------------------ locations

bool AdvertisementHandler::packageIdIsFileName() const {
    // Keeps the id from leaving the data folder or being cut short in a path. The test for ".." is
    // a plain substring search, so "a..b" is rejected too, while single dots as in "a.b.c" pass.
    const std::string id = ZELKSettings::getANDROID_PACKAGE();
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id.find("..") == std::string::npos && id.find('\0') == std::string::npos;
}

std::string AdvertisementHandler::GetAdSettingsPersistanceSotorageLocalFilePath() const {
    // Joins the parts without checking them. File access should go through storedCopyPath(), which
    // does the checking.
    return PersistanceStoragePath + "/" + ZELKSettings::getANDROID_PACKAGE() + ".xml";
}

std::string AdvertisementHandler::GetAdSettingsAssetsFilePath() const {
    return shippedDataPath_.string() + "/ZELKAds/ManualXML/" + ZELKSettings::getANDROID_PACKAGE() + ".xml";
}

std::string AdvertisementHandler::GetAdSettingsServerFilePath() const {
    return serverBase() + "advertisement_settings/" + pathSegment(ZELKSettings::getANDROID_PACKAGE()) +
           ".xml";
}

std::string AdvertisementHandler::GetAdSettingsServerDefaultFilePath() const {
    return serverBase() + "advertisement_settings/Default_" +
           pathSegment(brandName(AdInitializer::ApplicationUploadBrand())) + ".xml";
}

std::string_view AdvertisementHandler::GetFileXMLData() {
    return kBuiltInAdSettingsXml;
}

std::optional<std::filesystem::path> AdvertisementHandler::storedCopyPath() const {
    // The one gate for reading, writing and moving the stored copy. Without the folder check an
    // empty folder would give "/<package id>.xml", a file in the root of the file system.
    if (!packageIdIsFileName() || PersistanceStoragePath.empty()) return std::nullopt;
    return std::filesystem::path(GetAdSettingsPersistanceSotorageLocalFilePath());
}

// ------------------------------------------------------------------ start-up

void AdvertisementHandler::startUpRead() {
    eng::log::info("Advertisement Handler Constructor");
    // Starts empty and is filled by the first copy that loads; whatever it holds after the
    // fallbacks is what gets applied.
    pugi::xml_document xml;
    const bool fileNameOk = packageIdIsFileName();
    if (!fileNameOk)
        eng::log::errorf(
            "Package id \"{}\" cannot name a file; advertisement settings are neither read nor stored",
            outside(ZELKSettings::getANDROID_PACKAGE()));

    const std::string stored = GetAdSettingsPersistanceSotorageLocalFilePath();
    eng::log::info("Trying to Read Persistance Storage " + outside(stored, kPathLogBytes));
    // Preset for the case where storedCopyPath() is empty: the condition below then stops before
    // loadXmlFile, which would otherwise fill in the reason.
    std::string why = PersistanceStoragePath.empty() ? "there is no persistent data folder"
                                                     : "the package id cannot name a file";
    if (storedCopyPath() && loadXmlFile(stored, xml, why)) {
        eng::log::info("Read File Done");
    } else {
        eng::log::infof("Stored advertisement settings not read: {}", outside(why));
        eng::log::error("No File Found At Persistance Storage... Trying To Save Assets File To Storage");
        const std::string shipped = GetAdSettingsAssetsFilePath();
        eng::log::info("Trying to Read " + outside(shipped, kPathLogBytes));
        std::optional<std::string> text;
        // Both conditions guard the built path: a bad package id must not reach the file system,
        // and an empty shipped folder would turn the path into one starting at the root.
        if (fileNameOk && !shippedDataPath_.empty()) text = loadXmlFile(shipped, xml, why);
        if (text) {
            // Stores the text as read, so the next start finds it at the first step. The result is
            // ignored because this run already has the parsed tree.
            writeStoredCopy(*text);
            eng::log::info("Read File Done");
        } else {
            eng::log::infof("Shipped advertisement settings not read: {}", outside(why));
            eng::log::error("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage");
            writeStoredCopy(GetFileXMLData());
            // The built-in text is only written, never parsed here, so this run applies an empty
            // tree.
            xml.reset();
        }
    }

    eng::log::info("Offline File With Data is :( Still Working");
    try {
        LoadAdsSettingsFromXMLDocument(xml);
    } catch (const AdSettingsError& e) {
        // Set before rethrowing, because the handler outlives the exception and callers of later
        // GetInstance() calls have no other sign of the failure.
        startUpFailed_ = true;
        eng::log::errorf("Advertisement settings document refused: {}", outside(e.what()));
        // Keep the refused copy for inspection but out of the way, so the
        // next start falls back to the shipped copy instead of failing again.
        if (auto path = storedCopyPath()) {
            std::error_code ec;
            auto aside = *path;
            // Appends to the file name itself, giving "<package id>.xml.rejected" in the same
            // folder.
            aside += ".rejected";
            // The error_code form does not throw on a failed move, which would otherwise replace
            // the AdSettingsError that the caller expects. After a failed move the refused copy
            // stays where it is and only the log line is left out.
            std::filesystem::rename(*path, aside, ec);
            if (!ec)
                eng::log::warningf("Moved the refused copy {} to {}", outside(path->string(), kPathLogBytes),
                                   outside(aside.string(), kPathLogBytes));
        }
        throw;
    }
    eng::log::info("Loading Of All Files Done");
}

// ------------------------------------------------------------------ storing

bool AdvertisementHandler::writeStoredCopy(std::string_view text) {
    auto path = storedCopyPath();
    if (!path) return false;
    // An empty string means that the folder can be written; any other text is the reason it
    // cannot.
    if (const std::string why = eng::Engine::get().dataFolderWriteProblem(); !why.empty()) {
        eng::log::warningf("Settings document not stored: {}", why);
        return false;
    }
    std::error_code ec;
    // The error is not examined here: if the folder could not be made, the replacement below fails
    // and reports its own reason.
    std::filesystem::create_directories(path->parent_path(), ec);
    if (const std::string why = eng::replaceDataFile(*path, text); !why.empty()) {
        eng::log::errorf("Could not replace {}: {}", outside(path->string(), kPathLogBytes), why);
        return false;
    }
    return true;
}

bool AdvertisementHandler::ReplaceLocalXMLFileWithFileData(std::string_view text) {
    eng::log::info("File write Start");
    if (!writeStoredCopy(text)) return false;
    eng::log::info("File written.");
    return true;
}

// ------------------------------------------------------------------ applying

bool AdvertisementHandler::ReadFileFromXMLData(std::string_view text) {
    AdSettingsDocument document;
    try {
        // Parsing goes into a local object and throws before Apply is reached, which is what keeps
        // a refused document from changing or storing anything.
        document = AdSettingsDocument::parse(text);
    } catch (const AdSettingsError& e) {
        eng::log::errorf("Advertisement settings document refused: {}", outside(e.what()));
        return false;
    }
    Apply(document);
    // The result is ignored on purpose of the return value: true means the document was applied,
    // even when it could not be stored, in which case the next start reads the older copy.
    ReplaceLocalXMLFileWithFileData(text);
    return true;
}

void AdvertisementHandler::LoadAdsSettingsFromXMLDocument(const pugi::xml_document& xml) {
    // The argument is evaluated first, so an exception from read() leaves the handler untouched.
    Apply(AdSettingsDocument::read(xml));
}

// Two kinds of data behave differently here. Events and the failure stack are replaced on every
// call, so a document without events clears the earlier ones. Icons, identifiers, brand, delay and
// notices change only where the document supplies them, and otherwise keep what an earlier
// document or the defaults set.
void AdvertisementHandler::Apply(const AdSettingsDocument& d) {
    namespace log = eng::log;

    // Icons.
    if (d.hasIconSection) {
        log::info("Using Ads From XML");
        // Settings are applied in list order, so the last delay and the last icon list win; icon
        // lists replace one another and are not merged.
        for (const auto& s : d.iconSettings) {
            if (s.kind == AdSettingsDocument::IconSetting::Kind::DelayPerAd) {
                log::info("Delay " + outside(s.delayText));
                AdInitializer::DelayPerIconAd() = s.delay;
            } else {
                AdInitializer::Icons() = s.icons;
                for (const IconAd& icon : s.icons) {
                    log::info("Icon " + outside(icon.IconURL));
                    log::info("URL " + outside(icon.PlayStoreURL));
                }
            }
        }
    }

    // Events.
    AdEvents = d.events;
    for (const AdvertisementEvent& ev : AdEvents)
        log::info("I Am Event Of Name " + outside(ev.RawName) + " Skip Count " +
                  std::to_string(ev.SkipCount));

    // Failure stack.
    if (d.failureStackChildCount == 0) {
        // The test counts child elements, not usable entries: a section that has children but
        // yields an empty list leaves the stack empty instead of choosing the default.
        FailureStack = defaultFailureStack();
    } else {
        log::info("Reading Failure Stack From Online File");
        FailureStack = d.failureStack;
    }

    // Identifiers.
    log::info("Trying To Read Ad Ids");
    if (!d.hasIdsSection) {
        log::info("Using Hard Coded Ads 0");
    } else {
        log::info("Using Ads From XML");
        for (const std::string& id : d.vungleIdsSeen)
            log::info("Setting Vungle App ID |" + eng::log::masked(id) + "|");
    }
    const AdNetworkIds& ids = d.ids;
    // An empty identifier means "not given" and never erases a value. If the start-up document set
    // one and the refreshed document omits it, the first stays in force.
    if (!ids.TolviAds.empty()) ZELKSettings::SetTOLVI_ADS_ANDROID(ids.TolviAds);
    if (!ids.ChartboostAppID.empty()) ChartboostSettings::AndroidAppID() = ids.ChartboostAppID;
    if (!ids.ChartboostAppSignature.empty())
        ChartboostSettings::AndroidAppSignature() = ids.ChartboostAppSignature;
    if (!ids.AdmobAdUnitBannerID.empty()) ZELKSettings::SetAD_UNIT_ID_ANDROID(ids.AdmobAdUnitBannerID);
    if (!ids.AdmobAdUnitInterstetialID.empty())
        ZELKSettings::SetAD_UNIT_ID_INTERSTETIAL_ANDROID(ids.AdmobAdUnitInterstetialID);
    if (!ids.AdColonyAppID.empty()) ZELKSettings::SetADCOLONY_APP_ID_ANDROID(ids.AdColonyAppID);
    if (!ids.AdColonyAppZoneID.empty()) ZELKSettings::SetADCOLONY_APP_ZONE_ID_ANDROID(ids.AdColonyAppZoneID);
    if (!ids.VungleAppIDs.empty()) ZELKSettings::SetVUNGLE_APP_ID_ANDROID(ids.VungleAppIDs);
    if (!ids.VunglePlacementReferenceID.empty())
        ZELKSettings::SetVUNGLE_PLACEMENT_REFERENCE_ID_ANDROID(ids.VunglePlacementReferenceID);
    if (!ids.FlurryAPI.empty()) ZELKSettings::SetFLURRY_API_ANDROID(ids.FlurryAPI);

    // Brand and delay. A brand name nobody has selects brand 12.
    if (!d.brandText.empty()) {
        const Brand brand = brandFromName(d.brandText).value_or(static_cast<Brand>(12));
        log::info("Setting Brand From XML " + brandName(brand));
        ZELKSettings::SetAPPLICATION_UPLOAD_BRAND_ANDROID(brand);
    } else {
        log::info("No Brand Passed In XML");
    }
    // Tests whether a delay was given, not its value, so a delay of 0 is still applied.
    if (d.delay) ZELKSettings::SetAD_SHOW_DELAY(*d.delay);

    // Update notice.
    if (d.update.present) {
        const auto& u = d.update;
        log::info("Using UpdateDialogue From XML");
        log::info(std::string("Update Dialue Values Are ") + kBoolText[u.found] + " | " +
                  outside(u.versionText) + " | " + outside(u.skipText) + " | " + outside(u.text));
        // A section can be present without being found; then its values are logged and the
        // dialogue settings stay as they were. Nothing in this method sets a dialogue flag back to
        // false, so a notice turned on at start-up stays on after a refresh that lacks it.
        if (u.found) {
            log::info("Setting Ad Initializer ");
            AdInitializer::ShouldShowUpdateDialogue() = true;
            AdInitializer::UpdateDialogueSkipCount() = u.skipCount;
            AdInitializer::UpdateDialogueText() = u.text;
            AdInitializer::UpdateDialogueVersion() = u.version;
            eng::currentService<AdInitializer::ClassWide>().UpdateDialogueVersionText = u.versionText;
        }
    }

    // Information notice.
    if (d.hasInformation) {
        log::info("Using Information Dialogue From XML");
        for (const auto& n : d.information)
            log::info("Privacy Dialue Values Are " + outside(n.text) + " | " + outside(n.extra));
        AdInitializer::ShouldShowInformationDialogue() = true;
        // The last entry wins. back() needs a non-empty list, so hasInformation may be true only
        // when at least one entry was read; the privacy list below relies on the same rule.
        AdInitializer::InformationDialogueText() = d.information.back().text;
    }

    // Privacy notice.
    if (d.hasPrivacy) {
        log::info("Using Privacy Dialogue From XML");
        for (const auto& n : d.privacy)
            log::info("Privacy Dialue Values Are " + outside(n.text) + " | " + outside(n.extra));
        AdInitializer::ShouldShowPrivacyDialogue() = true;
        AdInitializer::PrivacyDialogueText() = d.privacy.back().text;
        AdInitializer::PrivacyDialogueURL() = d.privacy.back().extra;
    }

    // Must come after AdEvents is assigned, since it works on the handler's own copies. Any code
    // that later changes percentages or candidates has to repeat this step, or draws will use old
    // limits.
    for (AdvertisementEvent& ev : AdEvents) ev.RefreshAdvertisementRandomRangeLimits();

    log::info("Failure Stack Will Be");
    for (AdvertisementType t : FailureStack) log::info(toString(t));
    // Identifiers and signatures are secrets: masked.
    log::info(log::masked(ids.TolviAds) + " | " + log::masked(ids.ChartboostAppID) + " | " +
              log::masked(ids.ChartboostAppSignature) + " | " + log::masked(ids.AdmobAdUnitBannerID) + " | " +
              log::masked(ids.AdmobAdUnitInterstetialID) + " | " + log::masked(ids.AdColonyAppID) + " | " +
              log::masked(ids.AdColonyAppZoneID) + " | " + log::masked(ids.VungleAppIDs) + " | " +
              log::masked(ids.FlurryAPI));
}

const AdvertisementEvent* AdvertisementHandler::GetAdvertisementEventWithType(
    AdvertisementEventType type) const {
    // With duplicate entries the first in document order answers and the others are never reached.
    // The pointer refers into AdEvents and holds only until the next Apply, so it should not be
    // kept across a refresh.
    for (const AdvertisementEvent& ev : AdEvents)
        if (ev.DefinedName == type) return &ev;
    return nullptr;
}

AdvertisementType AdvertisementHandler::GetAdTypeToShowAtAdEvent(AdvertisementEventType type) {
    eng::log::info("Get Ad Type " + toString(type));
    const AdvertisementEvent* ev = GetAdvertisementEventWithType(type);
    if (!ev) {
        eng::log::info("No Ad Event With Type " + toString(type) + " Added. Please Ad One(If Required)");
        return AdvertisementType::NONE;
    }
    eng::Engine& engine = eng::Engine::get();
    // Each call counts as an occurrence and can advance the saved skip counter, so ask once per
    // event and keep the answer instead of calling again to check it.
    return ev->GetRandomAdTypeShownThisTime(engine.store(), engine.random());
}

bool AdvertisementHandler::TestExistanceIconAdAtAdEvent(AdvertisementEventType type) const {
    const AdvertisementEvent* ev = GetAdvertisementEventWithType(type);
    // Looks only at the candidate list, without a draw, so it can be called freely without moving
    // the skip counter. An event that is not in the document gives false.
    return ev && ev->TestExistenceOfAdvertisement(AdvertisementType::IconAd);
}

void AdvertisementHandler::ShowAllAds() {
    eng::Engine& engine = eng::Engine::get();
    for (const AdvertisementEvent& ev : AdEvents) {
        // These are real draws: they advance or reset the saved skip counters and so shift when
        // the next ads appear.
        const AdvertisementType t = ev.GetRandomAdTypeShownThisTime(engine.store(), engine.random());
        eng::log::info(eng::log::outside(ev.RawName) + " gives " + toString(t));
    }
}

// ------------------------------------------------------------------ refresh

eng::Routine AdvertisementHandler::LoadAdvertisementSettingsOnline() {
    // The shared pointer goes into the routine's frame and keeps the handler alive while requests
    // are pending. It requires a handler owned by a shared_ptr, as GetInstance() creates it. The
    // engine is held only by reference and must outlive the routine.
    return refresh(shared_from_this(), eng::Engine::get());
}

eng::Routine AdvertisementHandler::refresh(std::shared_ptr<AdvertisementHandler> self, eng::Engine& engine) {
    eng::log::info("Requesting For Online File");
    if (ZELKSettings::getSETTINGS_SERVER_URL().empty()) {
        eng::log::info("No settings server configured; keeping the advertisement settings read at start-up");
        // Waiting a frame keeps the completion call from running in the same frame in which the
        // refresh was started.
        co_await eng::NextFrame{};
        AdInitializer::AdFileDidLoaded();
        co_return;
    }

    const std::string url = self->GetAdSettingsServerFilePath();
    // Copied once, so both requests run under the same limits even if the class-wide ones change
    // while the routine is suspended.
    const eng::net::RequestOptions options = eng::serviceOf<ClassWide>(engine).RefreshRequestOptions;
    auto request = eng::net::webGet(engine, url, options);
    co_await eng::WaitFor{request};
    if (request->succeeded()) {
        eng::log::info("Tring To Read From" + outside(url, kPathLogBytes));
        logReceived(request->text());
        // A document that arrived but was refused ends the refresh here: the default document is
        // tried only after a failed request, and AdFileDidLoaded() is not called.
        if (!self->ReadFileFromXMLData(request->text())) co_return;
    } else {
        eng::log::warningf("Advertisement settings request {} failed: {}", outside(url, kPathLogBytes),
                           outside(request->error()));
        const std::string fallbackUrl = self->GetAdSettingsServerDefaultFilePath();
        eng::log::info("No Ads File With Package Name Found  Trying To Read Default XML File With Path " +
                       outside(fallbackUrl, kPathLogBytes));
        auto fallback = eng::net::webGet(engine, fallbackUrl, options);
        co_await eng::WaitFor{fallback};
        if (fallback->succeeded()) {
            logReceived(fallback->text());
            if (!self->ReadFileFromXMLData(fallback->text())) co_return;
        } else {
            eng::log::warningf("Advertisement settings request {} failed: {}",
                               outside(fallbackUrl, kPathLogBytes), outside(fallback->error()));
            eng::log::error("Error Retrieving Server Ads File");
        }
    }
    // Also reached when both requests failed; the ad layer then goes on with the settings read at
    // start-up.
    AdInitializer::AdFileDidLoaded();
}

}  // namespace game
