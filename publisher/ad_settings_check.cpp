/*
 * Checks an ad settings document and lists what the game would refuse, ignore or replace with a
 * default, each with its line. runAdSettingsCheck reads a file and prints the findings, while
 * checkAdSettings does the same work on text in memory. Both go through a Checker, which parses
 * the XML, walks the elements once and collects problems and counts as it goes. The totals are
 * compared with their limits only after the walk, and the game's own parser runs last, when
 * nothing has been refused so far.
 */
#include "publisher/ad_settings_check.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <pugixml.hpp>
#include <sstream>

#include "publisher/ad_settings_document.hpp"
#include "publisher/advertisement_event_type.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/advertisement_type.hpp"
#include "publisher/brand.hpp"

namespace game {

namespace {

using Action = AdSettingsProblem::Action;

// Line of a byte offset into the text.
int lineOf(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end =
        text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// Accepts an int with blanks around it. from_chars takes neither leading blanks nor a plus sign,
// so both are removed first.
bool isInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up and fit an int: " +12 " passes, while "12a", "2.5",
    // "99999999999" and an empty text do not.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The counterpart of isInt for decimal values such as "2.5" or "1e2". It trims spaces and tabs but
// not line breaks.
bool isNumber(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", so isfinite is needed to turn them away. Values too
    // large for a float, such as "1e99", already fail through `ec`.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// The value of a text that isInt or isNumber accepted.
double numberOf(std::string_view s) {
    // Blanks and the plus sign are dropped again because the callers pass the original text, not
    // the trimmed one. Trailing blanks can stay, as from_chars stops at them.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r' ||
                          s.front() == '+'))
        s.remove_prefix(1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    return v;
}

// Gives short numbers for messages: 100 prints as "100", not "100.000000". %g keeps six
// significant digits, so 1234567 prints as 1.23457e+06.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Compares without regard to case by lowering both sides, so "ADMOB" and "admob" are the same name
// here.
bool knownNetwork(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::string_view n : kAdvertisementTypeNames) {
        std::string l(n);
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
        if (l == lower) return true;
    }
    return false;
}

// Holds the state of one check. Problems and counts add up over the walk and are not reset, so
// each document needs a new Checker.
class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    std::vector<AdSettingsProblem> run() {
        pugi::xml_document xml;
        // Comments, processing instructions and the DOCTYPE are not in pugixml's default set. They
        // are asked for so that onlyElements and the DOCTYPE check can see them; otherwise they
        // would vanish without a report.
        const pugi::xml_parse_result parsed =
            xml.load_buffer(text_.data(), text_.size(),
                            pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype,
                            pugi::encoding_auto);
        if (!parsed) {
            // Without a well-formed tree there is nothing to walk, so this is the only problem
            // reported.
            add(lineOf(text_, parsed.offset), std::string("not well-formed XML: ") + parsed.description(),
                Action::Refuse);
            return problems_;
        }
        const pugi::xml_node root = xml.document_element();
        if (std::string_view(root.name()) != AdSettingsDocument::kRootName)
            add(at(root), std::string("the root element is not ") + AdSettingsDocument::kRootName,
                Action::Refuse);
        // Searches at any depth, not just under the root.
        if (!xml.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "Advertisement"; }))
            add(0, "the document has no Advertisement element", Action::Refuse);
        if (text_.size() > kMaxAdDocumentBytes)
            add(0,
                "the document is " + std::to_string(text_.size()) + " bytes long, larger than " +
                    std::to_string(kMaxAdDocumentBytes),
                Action::Refuse);
        for (pugi::xml_node c : xml.children())
            if (c.type() == pugi::node_doctype)
                add(at(c), "the document has a DOCTYPE, which settings documents never have", Action::Refuse);
        // Fills events_ and elements_, so the two limit checks below have to come after it.
        walk(xml);
        if (events_ > kMaxAdEvents)
            add(0,
                "the document has " + std::to_string(events_) + " Advertisement events, more than " +
                    std::to_string(kMaxAdEvents),
                Action::Refuse);
        if (elements_ > kMaxAdElements)
            add(0, "the document has more than " + std::to_string(kMaxAdElements) + " elements",
                Action::Refuse);
        // The game's own reader has the last word: a refusal it finds that
        // the walk above did not name is listed too.
        if (std::none_of(problems_.begin(), problems_.end(),
                         [](auto& p) { return p.action == Action::Refuse; })) {
            try {
                AdSettingsDocument::parse(text_);
            } catch (const AdSettingsError& e) {
                add(0, e.what(), Action::Refuse);
            }
        }
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        return problems_;
    }

private:
    int at(pugi::xml_node n) const { return lineOf(text_, n.offset_debug()); }
    void add(int line, std::string message, Action action) {
        problems_.push_back({line, std::move(message), action});
    }
    // Reports a missing attribute. It does not stop the caller, so checks on the value test for
    // the attribute again to avoid a second problem for the same gap.
    void need(pugi::xml_node n, const char* attribute) {
        if (!n.attribute(attribute))
            add(at(n), std::string(n.name()) + " has no " + attribute + " attribute", Action::Refuse);
    }
    // Blank text between elements is not reported, because pugixml leaves it out of the tree by
    // default; indentation is therefore fine.
    void onlyElements(pugi::xml_node n) {
        for (pugi::xml_node c : n.children())
            if (c.type() != pugi::node_element)
                add(at(c), std::string("a comment or text directly inside ") + n.name(), Action::Refuse);
    }

    // Visits the tree depth first, checking an element before its children. Only elements are
    // counted.
    void walk(pugi::xml_node n) {
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            ++elements_;
            element(c);
            walk(c);
        }
    }

    // A number of `n` out of its range names the element and the range.
    void range(pugi::xml_node n, const std::string& what, double value, double low, double high) {
        // Both ends belong to the range: with 0 to 100, the values 0 and 100 pass and 101 is
        // refused.
        if (value < low || value > high)
            add(at(n),
                what + " " + numberText(value) + " is out of range (" + numberText(low) + " to " +
                    numberText(high) + ")",
                Action::Refuse);
    }

    // Texts and attributes of a few KB at most.
    void lengths(pugi::xml_node n) {
        // Lengths are measured on the parsed value, so "&amp;" counts as one byte. A value of
        // exactly kMaxAdTextBytes is still accepted.
        for (pugi::xml_attribute a : n.attributes())
            if (std::strlen(a.value()) > kMaxAdTextBytes)
                add(at(n),
                    std::string(n.name()) + " " + a.name() + " is " + std::to_string(std::strlen(a.value())) +
                        " bytes long, longer than " + std::to_string(kMaxAdTextBytes),
                    Action::Refuse);
        // Each piece of text or CDATA directly under the element is measured by itself; nested
        // elements get their own call from walk.
        for (pugi::xml_node c : n.children())
            if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) &&
                std::strlen(c.value()) > kMaxAdTextBytes)
                add(at(c),
                    std::string("the text of ") + n.name() + " is " + std::to_string(std::strlen(c.value())) +
                        " bytes long, longer than " + std::to_string(kMaxAdTextBytes),
                    Action::Refuse);
    }

    // Picks the checks by element name alone, wherever the element stands. A name not listed here
    // gets only the length check.
    void element(pugi::xml_node n) {
        const std::string_view name = n.name();
        lengths(n);
        if (name == "Advertisement") {
            ++events_;
            need(n, "Name");
            onlyElements(n);
            // Default is what marks a name no game event has. The event is harmless but never
            // asked for, hence Ignore and not Refuse.
            if (n.attribute("Name") &&
                adEventTypeFromName(n.attribute("Name").value()) == AdvertisementEventType::Default)
                add(at(n),
                    std::string("event \"") + n.attribute("Name").value() +
                        "\" is no game event; nothing asks for it",
                    Action::Ignore);
            // SkipCount may be missing from an event; if present it must be a whole number within
            // range. The update notice further down requires one.
            if (pugi::xml_node skip = n.child("SkipCount"); skip && !isInt(skip.text().get()))
                add(at(skip), "SkipCount is not a whole number", Action::Refuse);
            else if (skip)
                range(skip, "SkipCount", numberOf(skip.text().get()), 0, kMaxAdSkipCount);
            if (!n.child("AdvertisementType"))
                add(at(n), "the event has no AdvertisementType; it never shows an ad", Action::Ignore);
            for (pugi::xml_node t : n.children("AdvertisementType")) {
                need(t, "Name");
                if (t.attribute("Name") && !knownNetwork(t.attribute("Name").value()))
                    add(at(t),
                        std::string("network \"") + t.attribute("Name").value() +
                            "\" is unknown; Admob is used",
                        Action::FallBack);
                // Missing, not whole and out of range exclude each other, so a Percentage yields
                // one problem at most. Each is judged alone; the sum over an event's networks is
                // not checked.
                pugi::xml_node p = t.child("Percentage");
                if (!p)
                    add(at(t), "AdvertisementType has no Percentage", Action::Refuse);
                else if (!isInt(p.text().get()))
                    add(at(p), "Percentage is not a whole number", Action::Refuse);
                else
                    range(p, "Percentage", numberOf(p.text().get()), 0, kMaxAdPercentage);
            }
        } else if (name == "FailureStack") {
            onlyElements(n);
            for (pugi::xml_node c : n.children()) {
                if (c.type() != pugi::node_element) continue;
                if (std::string_view(c.name()) != "AdvertisementType") {
                    add(at(c),
                        std::string(c.name()) + " in FailureStack is kept as NONE, which ends the walk",
                        Action::Ignore);
                    // Skips the Name checks, which make sense only for an AdvertisementType entry.
                    continue;
                }
                need(c, "Name");
                if (c.attribute("Name") && !knownNetwork(c.attribute("Name").value()))
                    add(at(c),
                        std::string("network \"") + c.attribute("Name").value() +
                            "\" is unknown; Admob is used",
                        Action::FallBack);
            }
        } else if (name == "AdShowDelay" || name == "DelayPerAd") {
            need(n, "Value");
            // Fractions are allowed for delays, so "2.5" passes here although it would fail as a
            // SkipCount.
            if (n.attribute("Value") && !isNumber(n.attribute("Value").value()))
                add(at(n), std::string(name) + " Value is not a number", Action::Refuse);
            else if (n.attribute("Value"))
                range(n, std::string(name) + " Value", numberOf(n.attribute("Value").value()), 0,
                      kMaxAdDelaySeconds);
        } else if (name == "ApplicationBrandName") {
            need(n, "Value");
            if (n.attribute("Value") && !brandFromName(n.attribute("Value").value()))
                add(at(n),
                    std::string("brand \"") + n.attribute("Value").value() +
                        "\" is unknown; brand 12 is used",
                    Action::FallBack);
        } else if (name == "AdvertisementIDs" || name == "AdvertisementID" || name == "Icons" ||
                   name == "UpdateVersionDialogue") {
            onlyElements(n);
            if (name == "AdvertisementID") {
                need(n, "Name");
                // Matched exactly, unlike knownNetwork: "admob" is reported here although it
                // passes as a network name in an event. AppLovin is not in this list, so an ID
                // under that name is reported as ignored.
                static constexpr std::string_view known[] = {"TolviAd",  "Chartboost", "Admob",
                                                             "AdColony", "Vungle",     "Flurry"};
                const std::string_view id = n.attribute("Name").value();
                if (n.attribute("Name") &&
                    std::find(std::begin(known), std::end(known), id) == std::end(known))
                    add(at(n), "AdvertisementID \"" + std::string(id) + "\" names no network (case counts)",
                        Action::Ignore);
            }
            if (name == "UpdateVersionDialogue") {
                if (!n.child("SkipCount")) add(at(n), "the update notice has no SkipCount", Action::Refuse);
                if (pugi::xml_node skip = n.child("SkipCount"); skip && isInt(skip.text().get()))
                    range(skip, "the update notice's SkipCount", numberOf(skip.text().get()), 0,
                          kMaxAdSkipCount);
                if (!n.child("Text")) add(at(n), "the update notice has no Text", Action::Refuse);
                // A missing LiveVersion only keeps the notice from showing, but one that is
                // present without a numeric Value makes the document refused.
                if (pugi::xml_node v = n.child("LiveVersion")) {
                    need(v, "Value");
                    if (v.attribute("Value") && !isNumber(v.attribute("Value").value()))
                        add(at(v), "LiveVersion Value is not a number", Action::Refuse);
                } else {
                    add(at(n), "the update notice has no LiveVersion; it is never shown", Action::Ignore);
                }
            }
        } else if (name == "AdvertisementIDName") {
            // Name is an attribute here while Value is a child element, so the two need different
            // tests.
            need(n, "Name");
            if (!n.child("Value")) add(at(n), "AdvertisementIDName has no Value", Action::Refuse);
        } else if (name == "InformationDialogue") {
            if (!n.child("Text")) add(at(n), "the information notice has no Text", Action::Refuse);
            if (!n.child("InformationVersion"))
                add(at(n), "the information notice has no InformationVersion", Action::Refuse);
        } else if (name == "PrivacyDialogue") {
            if (!n.child("Text")) add(at(n), "the privacy notice has no Text", Action::Refuse);
            if (!n.child("PrivacyURL")) add(at(n), "the privacy notice has no PrivacyURL", Action::Refuse);
        }
    }

    // Only a view: the caller's text has to outlive the Checker, because line numbers are counted
    // in it during the whole run.
    std::string_view text_;
    std::vector<AdSettingsProblem> problems_;
    std::size_t events_ = 0;
    std::size_t elements_ = 0;
};

}  // namespace

std::string_view toString(AdSettingsProblem::Action action) {
    switch (action) {
        case Action::Refuse:
            return "refuse";
        case Action::Ignore:
            return "ignore";
        case Action::FallBack:
            return "fall back";
    }
    // Reached only by a value outside the enum, which is then reported as the strictest action.
    return "refuse";
}

std::vector<AdSettingsProblem> checkAdSettings(std::string_view text) {
    return Checker(text).run();
}

// Returns 2 when the file cannot be read, 1 when the game would refuse the document and 0
// otherwise. Problems marked ignore or fall back are printed but leave the result at 0.
int runAdSettingsCheck(const std::string& path, std::ostream& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        out << path << ": cannot read the file\n";
        return 2;
    }
    // The game refuses a server answer larger than its refresh accepts.
    const std::size_t limit = AdvertisementHandler::defaultRefreshRequestOptions().maxResponseBytes;
    // Compared before the content is read, so an oversized file is never loaded. A file of exactly
    // the limit goes on to the full check.
    if (size > limit) {
        out << path << ":0: refuse: larger than " << limit << " bytes, the most the game downloads\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto problems = checkAdSettings(text.str());
    bool refused = false;
    for (const auto& p : problems) {
        // One refusal among the problems decides the verdict, and the loop still prints the rest.
        refused = refused || p.action == Action::Refuse;
        out << path << ":" << p.line << ": " << toString(p.action) << ": " << p.message << "\n";
    }
    out << path << ": "
        << (refused ? "the game would refuse this document and keep the copy it has"
                    : "the game would apply this document whole")
        << " (" << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << ")\n";
    return refused ? 1 : 0;
}

}  // namespace game
