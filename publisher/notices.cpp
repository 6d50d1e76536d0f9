/*
 * Decides which notices the player sees, spawns them in the scene and closes them again.
 * DecideNotices() weighs the settings held by AdInitializer against counters in the saved store
 * and leaves its answers in two AdInitializer flags. The update() of a check component finds its
 * flag raised, lowers it and spawns a copy of its template. The handler on that copy fills in the
 * text at start and ends through close(). The information notice skips the decision, as its check
 * reads the settings flag directly.
 */
#include "publisher/notices.hpp"

#include <fmt/format.h>

#include <charconv>
#include <climits>

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

namespace {

constexpr const char* kBoolText[] = {"False", "True"};

// A copy of `original` beside it, active, kept in `instance`.
void spawn(eng::Engine& engine, const eng::Ref<eng::SceneObject>& original,
           eng::Ref<eng::SceneObject>& instance) {
    if (!original) return;
    eng::SceneObject& copy = engine.instantiate(*original, original->parent());
    // "UpdateDialogueTemplate" spawns "UpdateDialogue".
    std::string name = original->name();
    constexpr std::string_view suffix = "Template";
    // The strict size test keeps a name that is just "Template" from becoming empty; a name
    // without the suffix is used unchanged.
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    copy.setName(name);
    copy.setActive(true);
    instance = &copy;
}

// Shared end of the three dialogues. The clock goes to 1 whatever it was when the dialogue opened,
// unlike the rating dialogue, which gives back the earlier value.
void close(eng::Component& handler) {
    handler.engine().clock().setTimeScale(1.0f);
    handler.object().destroy();
}

}  // namespace

std::optional<std::vector<long long>> parseVersion(std::string_view text) {
    std::vector<long long> parts;
    std::size_t i = 0;
    while (true) {
        const std::size_t end = std::min(text.find('.', i), text.size());
        const std::string_view part = text.substr(i, end - i);
        // A trailing dot, as in "1.", leaves an empty last part and is refused here. Twelve digits
        // fit in a long long, and the first-character test keeps out the minus sign that
        // from_chars would accept.
        if (part.empty() || part.size() > 12 || part[0] < '0' || part[0] > '9') return std::nullopt;
        long long value = 0;
        const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit without an error, so "1x" is caught only by
        // checking that the whole part was consumed.
        if (ec != std::errc{} || p != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (end == text.size()) break;
        i = end + 1;
    }
    return parts;
}

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
    const auto va = parseVersion(a);
    const auto vb = parseVersion(b);
    if (!va || !vb) return std::nullopt;
    const std::size_t n = std::max(va->size(), vb->size());
    for (std::size_t i = 0; i < n; ++i) {
        // The shorter version is padded with zeros: "1.4.1" against "1.4" compares 1 with 0 in the
        // third place and gives 1.
        const long long x = i < va->size() ? (*va)[i] : 0;
        const long long y = i < vb->size() ? (*vb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void DecideNotices() {
    eng::Store& store = eng::Engine::get().store();
    const int32_t saved = store.getInt(keys::UpdateDialogueSkip);
    bool& show = AdInitializer::ShouldShowUpdateDialogue();
    const int skipCount = AdInitializer::UpdateDialogueSkipCount();
    // With a skip count of 2 and a saved value of 0, two starts store 1 and 2 and stay quiet; the
    // third stores 0 and goes on to the version check. The count moves before versions are
    // compared, so starts without a newer live version use it up too.
    if (show && skipCount != 0) {
        if (saved < skipCount) {
            store.setInt(keys::UpdateDialogueSkip, saved + 1);
            show = false;
        } else {
            store.setInt(keys::UpdateDialogueSkip, 0);
        }
    }

    const std::string installed = ZELKSettings::getBUNDLE_VERSION();
    const std::string live = eng::currentService<AdInitializer::ClassWide>().UpdateDialogueVersionText;
    if (show) {
        const auto order = compareVersions(live, installed);
        if (!order) {
            eng::log::warning("The update notice is not shown: the live version \"" +
                              eng::log::outside(live) + "\" or the installed version \"" +
                              eng::log::outside(installed) + "\" is not a dotted number");
        }
        // An unreadable version leaves order empty, which turns the notice off just as an equal or
        // older live version does.
        show = order && *order > 0;
    }

    // The key is written when the decision is made, not when the player answers, so later runs
    // find 1 and leave the flag alone.
    if (AdInitializer::ShouldShowPrivacyDialogue() && store.getInt(keys::PrivacyPolicy) == 0) {
        AdInitializer::WillShowPrivacyDialogue() = true;
        store.setInt(keys::PrivacyPolicy, 1);
    }

    AdInitializer::WillShowUpdateDialogueOnMainMenu() = show;
    eng::log::info(std::string("Final Show Update Dialogue Values | ") + kBoolText[show] + " | " +
                   eng::log::outside(live) + " | " + eng::log::outside(AdInitializer::UpdateDialogueText()) +
                   " | " + std::to_string(skipCount));
    eng::log::info("Current Version " + eng::log::outside(installed) + "Latest Live Version " +
                   eng::log::outside(live) + " SavedSkipCount " + std::to_string(saved));
}

void installNoticeHook(eng::Engine& engine) {
    eng::serviceOf<AdLayerHooks>(engine).decideNotices = [] { DecideNotices(); };
}

// ------------------------------------------------------------------ checks

void UpdateDialogueShowTest::update() {
    // Held by reference because lowering the flag here is what stops the next frame from spawning
    // a second dialogue.
    bool& flag = AdInitializer::WillShowUpdateDialogueOnMainMenu();
    if (!flag) return;
    flag = false;
    spawn(engine(), UpdateDialogue, UpdateDialogueInstance);
}

void PrivacyPolicyCheck::update() {
    bool& flag = AdInitializer::WillShowPrivacyDialogue();
    if (!flag) return;
    flag = false;
    spawn(engine(), PrivacyDialogue, PrivacyDialogueInstance);
}

void InformationDialogueCheck::update() {
    // This is the settings flag itself; DecideNotices() does not touch it, so no saved key limits
    // how often the notice appears.
    bool& flag = AdInitializer::ShouldShowInformationDialogue();
    if (!flag) return;
    flag = false;
    spawn(engine(), InformationDialogue, InformationDialogueInstance);
}

// ------------------------------------------------------------------ dialogues

void UpdateDialogueHandler::declareOperations(eng::Operations<UpdateDialogueHandler>& ops) {
    ops.add("UpdateButtonPress", &UpdateDialogueHandler::UpdateButtonPress);
    ops.add("NotNowButtonPressed", &UpdateDialogueHandler::NotNowButtonPressed);
    ops.add("Done", &UpdateDialogueHandler::Done);
}
void UpdateDialogueHandler::start() {
    if (UpdateText) UpdateText->text = AdInitializer::UpdateDialogueText();
}
void UpdateDialogueHandler::UpdateButtonPress() {
    AdInitializer::RateUsButtonPress();
    Done();
}
void UpdateDialogueHandler::NotNowButtonPressed() {
    Done();
}
void UpdateDialogueHandler::Done() {
    close(*this);
}

void PrivacyPolicyHandler::declareOperations(eng::Operations<PrivacyPolicyHandler>& ops) {
    ops.add("PrivacyButtonPress", &PrivacyPolicyHandler::PrivacyButtonPress);
    ops.add("Done", &PrivacyPolicyHandler::Done);
}
void PrivacyPolicyHandler::start() {
    if (Text) Text->text = AdInitializer::PrivacyDialogueText();
}
void PrivacyPolicyHandler::PrivacyButtonPress() {
    AdInitializer::PrivacyPolicyButtonPress();
    Done();
}
void PrivacyPolicyHandler::Done() {
    close(*this);
}

void InformationDialogueHandler::declareOperations(eng::Operations<InformationDialogueHandler>& ops) {
    ops.add("DoneInformation", &InformationDialogueHandler::DoneInformation);
}
void InformationDialogueHandler::start() {
    if (Text) Text->text = AdInitializer::InformationDialogueText();
}
void InformationDialogueHandler::DoneInformation() {
    close(*this);
}

}  // namespace game
