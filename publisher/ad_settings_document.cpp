/*
 * Turns advertisement settings XML into an AdSettingsDocument, or throws one AdSettingsError
 * naming the first problem met. parse() runs parseXml(), which bounds the size, parses and checks
 * the shape, and then read(), which walks the tree once to sort the sections into groups and hands
 * each group to its own reader. The readers fill one local document that is returned only at the
 * end, so a refusal in a late section discards what earlier ones stored. They lean on small
 * helpers that fetch a text or attribute, bound its length, convert it and check its range. Node
 * handles refer to the pugi document, which must therefore outlive the reading.
 */
#include "publisher/ad_settings_document.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>
#include <type_traits>
#include <unordered_map>

namespace game {

namespace {

using pugi::xml_node;

// Being noreturn, it lets callers test a value, refuse, and then use the value straight away, as
// intOf() does with *v. A version that returned would make those dereferences read an empty
// optional.
[[noreturn]] void refuse(const std::string& why) {
    throw AdSettingsError(why);
}

// Returns a narrower view of the same characters and copies nothing, so the result lives no longer
// than the text passed in. A text of blanks alone becomes empty.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Drops one leading "+" (accepted like the usual parsers do); a second sign is refused.
bool dropPlus(std::string_view& s) {
    // No sign to drop is a success too, even for empty text; callers test for emptiness
    // themselves.
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    // Needed because from_chars takes a leading "-" but no "+": without this test "+-5" would pass
    // as -5. A lone "+" gives true with nothing left, which the callers' empty() test then turns
    // down.
    return s.empty() || (s.front() != '+' && s.front() != '-');
}

// Gives nullopt for empty, malformed or overflowing text and leaves the message to the caller, who
// knows which part was being read. " +12 " gives 12.
std::optional<std::int32_t> toInt(std::string_view s) {
    s = trimmed(s);
    if (!dropPlus(s) || s.empty()) return std::nullopt;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be compared too: "12px" and "3.5" fail here. "2147483648" fails through ec, being one
    // past the largest 32-bit value.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> toFloat(std::string_view s) {
    s = trimmed(s);
    if (!dropPlus(s) || s.empty()) return std::nullopt;
    float v = 0.0f;
    // from_chars ignores the locale, so the decimal separator is a dot on any device. The general
    // format also takes exponents: "1e3" is 1000.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // "inf" and "nan" parse successfully, hence the isfinite test. inRange() depends on it: a NaN
    // compares false with both limits and would slip through.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The attribute as it would be written back into the file.
std::string escapedForm(std::string_view decoded) {
    // pugixml has already decoded the attribute, so this encodes it again: "?a=1&amp;b=2" in the
    // file arrives as "?a=1&b=2" and leaves as it was written. The match is not always exact,
    // since an apostrophe written as an entity comes back as a plain character.
    std::string out;
    out.reserve(decoded.size());
    for (char c : decoded) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The decoded text of every text and CDATA node below `node`, in order
// (walked without recursion: documents come from outside).
std::string textContentOf(xml_node node) {
    // Shortcut for the usual element holding a single piece of text; the general walk below would
    // give the same result.
    xml_node only = node.first_child();
    if (only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
        return only.value();
    // Depth-first walk using parent links instead of a stack. <Text>a<b>c</b>d</Text> gives "acd";
    // comments and processing instructions add nothing. An element without children, or a null
    // node, gives an empty string.
    std::string out;
    xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node && !n.next_sibling()) n = n.parent();
        // Climbing back to the starting node means its subtree is finished. Going on to
        // next_sibling() from there would collect text from outside the element.
        if (n == node) break;
        n = n.next_sibling();
    }
    return out;
}

// Exactly kMaxAdTextBytes is still accepted. The size counts bytes, not characters, so non-ASCII
// text reaches the limit sooner.
std::string bounded(std::string text, std::string_view where) {
    if (text.size() > kMaxAdTextBytes)
        refuse(std::string(where) + " is " + std::to_string(text.size()) + " bytes long, longer than " +
               std::to_string(kMaxAdTextBytes));
    return text;
}

// The text of `node`, at most kMaxAdTextBytes long.
std::string textContent(xml_node node) {
    return bounded(textContentOf(node), std::string("the text of ") + node.name());
}

// The name stays decoded, unlike a Value attribute, because it is compared with plain names. An
// empty Name passes; only a missing one is refused.
std::string nameAttribute(xml_node element, std::string_view where) {
    pugi::xml_attribute a = element.attribute("Name");
    if (!a) refuse(std::string(where) + " lacks the attribute Name");
    return bounded(a.value(), std::string(where) + " Name");
}

std::string valueAttribute(xml_node element, std::string_view where) {
    pugi::xml_attribute a = element.attribute("Value");
    if (!a) refuse(std::string(where) + " lacks the attribute Value");
    // The limit applies to the escaped form: 1000 ampersands count as 5000 bytes and are refused,
    // though the decoded text has only 1000.
    return bounded(escapedForm(a.value()), std::string(where) + " Value");
}

// Both limits are inside the range. The value comes back unchanged, never clamped, so callers can
// check and assign in one expression.
template <typename T>
T inRange(T value, T low, T high, std::string_view where) {
    if (value < low || value > high) {
        auto text = [](T v) {
            // "%g" keeps the message short: the delay limit prints as 86400, where to_string would
            // give 86400.000000.
            if constexpr (std::is_floating_point_v<T>) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
                return std::string(buf);
            } else {
                return std::to_string(v);
            }
        };
        refuse(std::string(where) + " " + text(value) + " is out of range (" + text(low) + " to " +
               text(high) + ")");
    }
    return value;
}

// Only presence is required. An empty <Text/> passes and its text is the empty string.
xml_node requiredChild(xml_node element, const char* child, std::string_view where) {
    xml_node c = element.child(child);
    if (!c) refuse(std::string(where) + " lacks the child " + child);
    return c;
}

std::int32_t intOf(std::string_view text, std::string_view where) {
    auto v = toInt(text);
    if (!v) refuse(std::string(where) + " is not an integer: " + quoted(text));
    return *v;
}

float floatOf(std::string_view text, std::string_view where) {
    auto v = toFloat(text);
    if (!v) refuse(std::string(where) + " is not a number: " + quoted(text));
    return *v;
}

// Zero and exactly one day are both accepted; a negative delay is refused rather than raised to
// zero.
float delayOf(std::string_view text, std::string_view where) {
    return inRange(floatOf(text, where), 0.0f, kMaxAdDelaySeconds, where);
}

// Only elements may sit directly inside the structural sections.
void requireOnlyElements(xml_node element, std::string_view where) {
    // Indentation does not trip this check: with the options parseXml() uses, pugixml creates no
    // node for text made of whitespace alone.
    for (xml_node c : element.children()) {
        if (c.type() == pugi::node_element) continue;
        const char* kind = c.type() == pugi::node_comment ? "a comment"
                           : (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                               ? "text"
                               : "a non-element node";
        refuse(std::string(where) + " holds " + kind + " among its children");
    }
}

// The first element named `name` below `node` (not `node` itself).
xml_node firstDescendant(xml_node node, const char* name) {
    // Searches depth first and gives a null node when nothing matches, so the result can be tested
    // directly in an if. The name must match whole: "AdvertisementIDs" is not "Advertisement".
    return node.find_node(
        [name](xml_node n) { return n.type() == pugi::node_element && std::string_view(n.name()) == name; });
}

// Every element of the document, grouped by the section names the reader
// looks for, each group in document order.
struct Sections {
    std::vector<xml_node> brand, delay, icons, ads, failure, ids, update, information, privacy;
    std::size_t elements = 0;

    // A single walk serves all the readers. Nesting does not matter: an Advertisement inside
    // another Advertisement is collected as an event of its own.
    explicit Sections(const pugi::xml_document& xml) {
        using Group = std::vector<xml_node> Sections::*;
        // Maps a name to the member vector that collects it, so a new section needs a vector, a
        // row here and a reader called from read(). The views point at string literals, which
        // outlive the static map.
        static const std::unordered_map<std::string_view, Group> wanted = {
            {"ApplicationBrandName", &Sections::brand},   {"AdShowDelay", &Sections::delay},
            {"AdvertisementIcons", &Sections::icons},     {"Advertisement", &Sections::ads},
            {"FailureStack", &Sections::failure},         {"AdvertisementIDs", &Sections::ids},
            {"UpdateVersionDialogue", &Sections::update}, {"InformationDialogue", &Sections::information},
            {"PrivacyDialogue", &Sections::privacy},
        };
        struct Walker : pugi::xml_tree_walker {
            Sections* self = nullptr;
            bool for_each(xml_node& n) override {
                if (n.type() != pugi::node_element) return true;
                // Returning false ends the walk at element 4097, so the cost stays bounded however
                // large the tree is. The excess left in the count is what triggers the refusal
                // after the walk.
                if (++self->elements > kMaxAdElements) return false;  // refused below
                auto it = wanted.find(n.name());
                if (it != wanted.end()) (self->*(it->second)).push_back(n);
                return true;
            }
        } walker;
        walker.self = this;
        // traverse() is not a const member, while the document is const here. An xml_node is only
        // a handle, so this copy refers to the same tree.
        xml_node root = xml;
        root.traverse(walker);
        if (elements > kMaxAdElements)
            refuse("the document has more than " + std::to_string(kMaxAdElements) + " elements");
    }
};

struct IdKey {
    const char* network;
    const char* key;
    std::string AdNetworkIds::*field;
};

// One row per identifier that is read; a field of AdNetworkIds without a row stays empty. Rows
// sharing a network are all applied for each entry of that network.
constexpr IdKey kIdKeys[] = {
    {"TolviAd", "TolviAds", &AdNetworkIds::TolviAds},
    {"Chartboost", "AppID", &AdNetworkIds::ChartboostAppID},
    {"Chartboost", "AppSignature", &AdNetworkIds::ChartboostAppSignature},
    {"Admob", "AdmobAdUnitBannerID", &AdNetworkIds::AdmobAdUnitBannerID},
    {"Admob", "AdmobAdUnitInterstetialID", &AdNetworkIds::AdmobAdUnitInterstetialID},
    {"AdColony", "AdColonyAppID", &AdNetworkIds::AdColonyAppID},
    {"AdColony", "AdColonyAppZoneID", &AdNetworkIds::AdColonyAppZoneID},
    {"Vungle", "VungleAppIDs", &AdNetworkIds::VungleAppIDs},
    {"Vungle", "VunglePlacementReferenceID", &AdNetworkIds::VunglePlacementReferenceID},
    {"Flurry", "FlurryAPI", &AdNetworkIds::FlurryAPI},
};

// Settings are appended in document order and repeats are kept, so whoever applies them can follow
// the same sequence. The section flag is set even when nothing inside is recognised.
void readIcons(xml_node section, AdSettingsDocument& doc) {
    doc.hasIconSection = true;
    for (xml_node child : section.children()) {
        if (child.type() != pugi::node_element) continue;  // other children are ignored
        const std::string_view name = child.name();
        if (name == "DelayPerAd") {
            AdSettingsDocument::IconSetting s;
            s.kind = AdSettingsDocument::IconSetting::Kind::DelayPerAd;
            s.delayText = valueAttribute(child, "DelayPerAd");
            // An empty Value is refused here, since it does not parse as a number; an empty
            // AdShowDelay is let through in read().
            s.delay = delayOf(s.delayText, "DelayPerAd");
            doc.iconSettings.push_back(std::move(s));
        } else if (name == "Icons") {
            requireOnlyElements(child, "Icons");
            AdSettingsDocument::IconSetting s;
            s.kind = AdSettingsDocument::IconSetting::Kind::Icons;
            // Each child element makes one entry whatever its name, even if it holds neither part,
            // so the number of entries equals the number of children.
            for (xml_node icon : child.children()) {
                // Tested before adding, so 64 icons pass and a 65th is refused. The count starts
                // again for each Icons element.
                if (s.icons.size() == kMaxAdIcons)
                    refuse("Icons holds more than " + std::to_string(kMaxAdIcons) + " icons");
                IconAd ad;
                // The search starts below the child, so a Value on the child itself is not read.
                // An absent element leaves the field as it was; one that is present but lacks
                // Value refuses the document.
                if (xml_node e = firstDescendant(icon, "Icon")) ad.IconURL = valueAttribute(e, "Icon");
                if (xml_node e = firstDescendant(icon, "PlayStoreURL"))
                    ad.PlayStoreURL = valueAttribute(e, "PlayStoreURL");
                s.icons.push_back(std::move(ad));
            }
            doc.iconSettings.push_back(std::move(s));
        }
    }
}

AdvertisementEvent readEvent(xml_node element) {
    requireOnlyElements(element, "Advertisement");
    AdvertisementEvent ev;
    ev.RawName = nameAttribute(element, "Advertisement");
    ev.DefinedName = adEventTypeFromName(ev.RawName);
    // Error texts are built only when a document is refused.
    const auto where = [&ev](const std::string& rest) {
        return "Advertisement " + quoted(ev.RawName) + " " + rest;
    };
    // Optional: without it the event keeps its default count. When present it must hold a number,
    // so an empty element is refused.
    if (xml_node skip = element.child("SkipCount")) {
        const std::string text = textContent(skip);
        auto v = toInt(text);
        if (!v) refuse(where("SkipCount is not an integer: " + quoted(text)));
        ev.SkipCount = inRange(*v, 0, kMaxAdSkipCount, where("SkipCount"));
    }
    // Shares need not total 100: an event with 50 and 20 is accepted.
    std::int64_t sum = 0;
    for (xml_node c : element.children("AdvertisementType")) {
        AdvertisementInfo info;
        pugi::xml_attribute name = c.attribute("Name");
        if (!name) refuse(where("AdvertisementType lacks the attribute Name"));
        info.RawType = name.value();
        info.Type = adTypeFromName(info.RawType);
        xml_node percentage = c.child("Percentage");
        if (!percentage) refuse(where(quoted(info.RawType) + " lacks the child Percentage"));
        const std::string text = textContent(percentage);
        auto v = toInt(text);
        if (!v) refuse(where(quoted(info.RawType) + " Percentage is not an integer: " + quoted(text)));
        // Tested ahead of the range check so that a negative share gets its own message.
        if (*v < 0) refuse(where(quoted(info.RawType) + " Percentage is negative"));
        info.Percentage = inRange(*v, 0, kMaxAdPercentage, where(quoted(info.RawType) + " Percentage"));
        sum += info.Percentage;
        if (sum > std::numeric_limits<std::int32_t>::max())
            refuse(where("percentages add up past 2147483647"));
        ev.Advertisements.push_back(std::move(info));
    }
    return ev;
}

void readFailureStacks(const std::vector<xml_node>& stacks, AdSettingsDocument& doc) {
    // Checks the shape of the stacks before reading entries, so a stray comment in the second
    // stack is reported ahead of a bad entry in the first.
    for (xml_node stack : stacks) requireOnlyElements(stack, "FailureStack");
    for (xml_node stack : stacks) {
        for (xml_node c : stack.children()) {
            // Counts across all stacks together, and counts children of any name: two stacks of 20
            // children exceed the limit of 32.
            ++doc.failureStackChildCount;
            if (doc.failureStackChildCount > kMaxAdFailureStack)
                refuse("FailureStack holds more than " + std::to_string(kMaxAdFailureStack) + " entries");
            if (std::string_view(c.name()) == "AdvertisementType")
                doc.failureStack.push_back(
                    adTypeFromName(nameAttribute(c, "FailureStack AdvertisementType")));
        }
    }
    // Pads at the end, not in place. For the children AdvertisementType X, Other,
    // AdvertisementType Y the count is 3 and the stack becomes X, Y, NONE.
    doc.failureStack.resize(doc.failureStackChildCount, AdvertisementType::NONE);
}

// The Value text of the first AdvertisementIDName child named `key`.
std::optional<std::string> valueForKey(xml_node entry, std::string_view key) {
    // The first match wins and later duplicates are ignored. nullopt means that no child has this
    // name, while an empty Value gives an empty string.
    for (xml_node n : entry.children("AdvertisementIDName")) {
        if (std::string_view(n.attribute("Name").value()) == key) return textContent(n.child("Value"));
    }
    return std::nullopt;
}

void readIds(const std::vector<xml_node>& sections, AdSettingsDocument& doc) {
    doc.hasIdsSection = !sections.empty();
    for (xml_node section : sections) {
        requireOnlyElements(section, "AdvertisementIDs");
        for (xml_node entry : section.children("AdvertisementID")) {
            requireOnlyElements(entry, "AdvertisementID");
            const std::string network = nameAttribute(entry, "AdvertisementID");
            // Checks each name and value before any field is set, also for networks and keys that
            // kIdKeys does not list. valueForKey() relies on this: a missing Value would otherwise
            // read as empty text.
            for (xml_node n : entry.children("AdvertisementIDName")) {
                pugi::xml_attribute key = n.attribute("Name");
                if (!key)
                    refuse("AdvertisementID " + quoted(network) +
                           " AdvertisementIDName lacks the attribute Name");
                if (!n.child("Value"))
                    refuse("AdvertisementID " + quoted(network) + " " + quoted(key.value()) +
                           " lacks the child Value");
            }
            // Names are compared exactly: "admob" is not the Admob entry.
            for (const IdKey& k : kIdKeys) {
                if (network != k.network) continue;
                // Assigned even when the key is absent, so a later entry for a network replaces
                // the earlier one whole. If the first gives both of a network's keys and the
                // second only one, the other ends up empty.
                doc.ids.*k.field = valueForKey(entry, k.key).value_or("");
            }
            // Must follow the loop above, which has just stored this entry's id; an entry without
            // one records an empty string.
            if (network == "Vungle") doc.vungleIdsSeen.push_back(doc.ids.VungleAppIDs);
        }
    }
}

// Later notices overwrite the skip count and text, but the version only when they carry
// LiveVersion. After a notice with version 2.5 and a second without, the second's text stands
// beside 2.5 and found stays true.
void readUpdateNotices(const std::vector<xml_node>& notices, AdSettingsDocument& doc) {
    auto& u = doc.update;
    u.present = !notices.empty();
    for (xml_node n : notices) {
        requireOnlyElements(n, "UpdateVersionDialogue");
        u.skipText = textContent(requiredChild(n, "SkipCount", "UpdateVersionDialogue"));
        u.skipCount = inRange(intOf(u.skipText, "UpdateVersionDialogue SkipCount"), 0, kMaxAdSkipCount,
                              "UpdateVersionDialogue SkipCount");
        u.text = textContent(requiredChild(n, "Text", "UpdateVersionDialogue"));
        if (xml_node live = n.child("LiveVersion")) {
            u.found = true;
            u.versionText = valueAttribute(live, "LiveVersion");
            // Any finite number is accepted; unlike delays and skip counts, the version has no
            // range.
            u.version = floatOf(u.versionText, "LiveVersion");
        }
    }
}

// Keeps one entry per notice instead of merging them, and both children are required. Comments or
// loose text between the children are tolerated here, as requireOnlyElements() is not applied.
std::vector<AdSettingsDocument::TextAndExtra> readNotices(const std::vector<xml_node>& notices,
                                                          const char* section, const char* extra) {
    std::vector<AdSettingsDocument::TextAndExtra> out;
    for (xml_node n : notices) {
        AdSettingsDocument::TextAndExtra t;
        t.text = textContent(requiredChild(n, "Text", section));
        t.extra = textContent(requiredChild(n, extra, section));
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace

void AdSettingsDocument::parseXml(std::string_view text, pugi::xml_document& xml) {
    // Comes before parsing, so an oversized text costs no parsing work or memory for a tree.
    if (text.size() > kMaxAdDocumentBytes)
        refuse("the document is " + std::to_string(text.size()) + " bytes long, larger than " +
               std::to_string(kMaxAdDocumentBytes));
    // Comments and processing instructions are kept so that a stray one
    // inside a section is noticed; a DOCTYPE is kept to be refused (its
    // entities are never expanded).
    const unsigned options =
        pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
    // load_buffer works on its own copy, so `text` may be released while `xml` is still in use. It
    // takes an explicit length and needs no terminating zero.
    pugi::xml_parse_result r = xml.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!r)
        refuse("not well-formed XML: " + std::string(r.description()) + " at offset " +
               std::to_string(r.offset));
    // pugixml accepts several top-level elements, so they are counted here. Comments and
    // processing instructions beside the root are allowed.
    int roots = 0;
    for (xml_node c : xml.children()) {
        if (c.type() == pugi::node_element) ++roots;
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            refuse("not well-formed XML: text outside the root element");
    }
    if (roots != 1) refuse("not well-formed XML: more than one root element");
    // Runs before the DOCTYPE test, so an HTML page is reported by its wrong root element, which
    // says more about what arrived than its DOCTYPE would.
    checkShape(xml);
    for (xml_node c : xml.children())
        if (c.type() == pugi::node_doctype)
            refuse("the document has a DOCTYPE, which settings documents never have");
}

void AdSettingsDocument::checkShape(const pugi::xml_document& xml) {
    const xml_node root = xml.document_element();
    if (!root) refuse("not a settings document: it has no root element");
    if (std::string_view(root.name()) != kRootName)
        refuse("not a settings document: the root element is " + quoted(root.name()) + ", not " +
               quoted(kRootName));
    // The event may sit at any depth, but the root itself does not count as one.
    if (!firstDescendant(root, kEventName))
        refuse(std::string("not a settings document: it holds no ") + kEventName + " element");
}

// The tree is local and gone on return, so read() has to copy out whatever it keeps.
AdSettingsDocument AdSettingsDocument::parse(std::string_view text) {
    pugi::xml_document xml;
    parseXml(text, xml);
    return read(xml);
}

AdSettingsDocument AdSettingsDocument::read(const pugi::xml_document& xml) {
    AdSettingsDocument doc;
    // parse() has already made this check by now; it is repeated because read() can also be called
    // directly with a tree from elsewhere.
    if (xml.document_element()) checkShape(xml);  // an empty document is "no document": nothing to check
    const Sections s(xml);

    // Only the first brand, delay and icon sections are looked at, so a mistake in a later
    // duplicate does not refuse the document.
    if (!s.brand.empty()) doc.brandText = valueAttribute(s.brand.front(), "ApplicationBrandName");
    if (!s.delay.empty()) {
        doc.delayText = valueAttribute(s.delay.front(), "AdShowDelay");
        // An empty Value leaves the delay unset. A Value of blanks is not empty, so it goes to
        // delayOf() and is refused.
        if (!doc.delayText.empty()) doc.delay = delayOf(doc.delayText, "AdShowDelay");
    }
    if (!s.icons.empty()) readIcons(s.icons.front(), doc);

    // Checked before any event is read, which also keeps the reserve below within the limit.
    if (s.ads.size() > kMaxAdEvents)
        refuse("the document has " + std::to_string(s.ads.size()) + " Advertisement events, more than " +
               std::to_string(kMaxAdEvents));
    doc.events.reserve(s.ads.size());
    for (xml_node a : s.ads) doc.events.push_back(readEvent(a));

    readFailureStacks(s.failure, doc);
    readIds(s.ids, doc);
    readUpdateNotices(s.update, doc);

    doc.hasInformation = !s.information.empty();
    doc.information = readNotices(s.information, "InformationDialogue", "InformationVersion");
    doc.hasPrivacy = !s.privacy.empty();
    doc.privacy = readNotices(s.privacy, "PrivacyDialogue", "PrivacyURL");
    return doc;
}

}  // namespace game
