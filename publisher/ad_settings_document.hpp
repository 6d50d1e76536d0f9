#pragma once
// The advertisement settings document, read and checked in full.
//
// The publisher steers the app's advertising through one XML document: the
// network and share per game event, skip counts, the networks' fall-back
// order, their identifiers, the interstitial interval, icon ads and the
// texts of the update, information and privacy notices.
//
// Reading is separate from applying: AdSettingsDocument::parse() reads every
// section and checks it, and throws AdSettingsError (naming the problem) for
// a document that cannot be applied, so a bad document never leaves the ad
// layer half-updated. AdvertisementHandler applies a parsed document.
//
// Reading rules:
//  - A settings document has the root element AdvertisementSettings and at
//    least one Advertisement element: the events are what the document is
//    for, and a text of any other shape (a login page, a feed, an error
//    page, a bare root) that reached us in its place is refused like a
//    malformed one, so it never wipes the events or replaces the stored
//    copy. Every other section is optional.
//  - Sections are found by element name at any depth, in document order.
//  - Attributes named Value are taken in their XML-escaped form (an "&" in
//    the file stays "&amp;"); element texts are their decoded text content.
//  - Integers are 32-bit signed decimals, decimals 32-bit floats written with
//    a dot; surrounding blanks are allowed.
//  - A document is refused when it is not well-formed XML; when it is not
//    of that shape; when an element that is read lacks a part it needs (a
//    Name or Value attribute, or a Percentage, Value, Text,
//    InformationVersion, PrivacyURL child, or the SkipCount of an update
//    notice); when a number does not parse; when a
//    comment, text or other non-element node sits directly inside Icons,
//    Advertisement, FailureStack, AdvertisementIDs, AdvertisementID or
//    UpdateVersionDialogue; and when an event's percentages are negative or
//    sum past the largest 32-bit integer (its draw could not be made).
//  - A document is refused too when it breaks a bound (the ones below): a
//    delay outside 0 .. one day, a percentage outside 0 .. 100, a skip count
//    outside 0 .. kMaxAdSkipCount, more events, icons, failure stack entries
//    or elements than allowed, a text or attribute longer than
//    kMaxAdTextBytes, a text larger than kMaxAdDocumentBytes, or a DOCTYPE
//    (entities are never expanded, and a settings document has no use for one).
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "publisher/advertisement_event.hpp"
#include "publisher/advertisement_type.hpp"
#include "publisher/icon_ad.hpp"

namespace pugi {
class xml_document;
}

namespace game {

// Bounds of a settings document (see above).
inline constexpr float kMaxAdDelaySeconds = 86400.0f;  // one day
inline constexpr int kMaxAdPercentage = 100;
inline constexpr int kMaxAdSkipCount = 1000;
inline constexpr std::size_t kMaxAdEvents = 256;
inline constexpr std::size_t kMaxAdIcons = 64;
inline constexpr std::size_t kMaxAdFailureStack = 32;
inline constexpr std::size_t kMaxAdElements = 4096;
inline constexpr std::size_t kMaxAdTextBytes = 4096;
inline constexpr std::size_t kMaxAdDocumentBytes = 128 * 1024;

class AdSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ten network identifiers a document can carry (empty: not given).
struct AdNetworkIds {
    std::string TolviAds;
    std::string ChartboostAppID;
    std::string ChartboostAppSignature;
    std::string AdmobAdUnitBannerID;
    std::string AdmobAdUnitInterstetialID;
    std::string AdColonyAppID;
    std::string AdColonyAppZoneID;
    std::string VungleAppIDs;
    std::string VunglePlacementReferenceID;
    std::string FlurryAPI;

    bool operator==(const AdNetworkIds&) const = default;
};

struct AdSettingsDocument {
    // First ApplicationBrandName / AdShowDelay Value; empty when absent.
    std::string brandText;
    std::string delayText;
    std::optional<float> delay;  // delayText as a number, when not empty

    // The children of the first AdvertisementIcons that are read, in order.
    struct IconSetting {
        enum class Kind { DelayPerAd, Icons };
        Kind kind = Kind::DelayPerAd;
        std::string delayText;  // DelayPerAd: the Value as written
        float delay = 0.0f;
        std::vector<IconAd> icons;  // Icons: one per child
    };
    bool hasIconSection = false;
    std::vector<IconSetting> iconSettings;

    // One per Advertisement element, in document order (ranges not laid out yet).
    std::vector<AdvertisementEvent> events;

    // Child elements of all FailureStack elements together, and the stack:
    // the AdvertisementType children first, NONE for the others.
    std::size_t failureStackChildCount = 0;
    std::vector<AdvertisementType> failureStack;

    bool hasIdsSection = false;
    AdNetworkIds ids;
    std::vector<std::string> vungleIdsSeen;  // the Vungle app id of each Vungle entry, in order

    struct UpdateNotice {
        bool present = false;
        bool found = false;  // some element had a LiveVersion
        std::string versionText = "?";
        std::string skipText = "?";
        std::string text = "?";
        int skipCount = 0;
        float version = 0.0f;
    } update;

    struct TextAndExtra {
        std::string text;
        std::string extra;  // InformationVersion or PrivacyURL
    };
    bool hasInformation = false;
    std::vector<TextAndExtra> information;
    bool hasPrivacy = false;
    std::vector<TextAndExtra> privacy;

    // Parses XML text and reads it. Throws AdSettingsError.
    static AdSettingsDocument parse(std::string_view text);
    // Reads a parsed XML document (an empty one gives an empty document).
    // Throws AdSettingsError.
    static AdSettingsDocument read(const pugi::xml_document& xml);
    // Parses XML text into `xml` with the options the reader expects.
    // Throws AdSettingsError when it is not well-formed or not of the shape
    // of a settings document (checkShape).
    static void parseXml(std::string_view text, pugi::xml_document& xml);
    // Throws AdSettingsError unless the root element is named kRootName and
    // holds at least one element named kEventName, at any depth.
    static void checkShape(const pugi::xml_document& xml);

    static constexpr const char* kRootName = "AdvertisementSettings";
    static constexpr const char* kEventName = "Advertisement";
};

}  // namespace game
