#pragma once
// The publisher's three notices, put in front of the player by the
// advertisement settings document: the update notice (asks players of an
// older version to update, on one start in skip count + 1, only while the
// live version is newer), the privacy notice (once per installation) and
// the information notice (every start while the document carries it).
//
// DecideNotices() runs once per run when the ad layer initialises its
// networks (installNoticeHook sets the ad layer's hook). The check
// components poll the decision every frame and spawn their dialogue once
// per raised flag; the handlers on the dialogues write the notice's text
// and close (game clock back to 1, the dialogue destroyed).
//
// Versions are compared as dotted numbers, component by component, so the
// live version "1.10" is newer than an installed "1.9" and "1.4" equals
// "1.4.0". A version that is not dotted digits ("1.x", empty) cannot be
// compared: no update notice is shown and a warning says why.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"

namespace eng {
class Engine;
}

namespace game {

// The components of a dotted version ("1.10" -> {1, 10}); nothing for text
// that is not dotted digits.
std::optional<std::vector<long long>> parseVersion(std::string_view text);
// -1, 0 or 1 as `a` is older than, the same as or newer than `b`; nothing
// when either cannot be read.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

// The decision of the run: skip count, version compare, privacy once.
void DecideNotices();
void installNoticeHook(eng::Engine& engine);

// --- check components: spawn the notice's dialogue when its flag is up

class UpdateDialogueShowTest : public eng::Behaviour<UpdateDialogueShowTest> {
public:
    static constexpr std::string_view kTypeName = "UpdateDialogueShowTest";
    eng::Ref<eng::SceneObject> UpdateDialogue;
    eng::Ref<eng::SceneObject> UpdateDialogueInstance;
    void update() override;
};

class PrivacyPolicyCheck : public eng::Behaviour<PrivacyPolicyCheck> {
public:
    static constexpr std::string_view kTypeName = "PrivacyPolicyCheck";
    eng::Ref<eng::SceneObject> PrivacyDialogue;
    eng::Ref<eng::SceneObject> PrivacyDialogueInstance;
    void update() override;
};

class InformationDialogueCheck : public eng::Behaviour<InformationDialogueCheck> {
public:
    static constexpr std::string_view kTypeName = "InformationDialogueCheck";
    eng::Ref<eng::SceneObject> InformationDialogue;
    eng::Ref<eng::SceneObject> InformationDialogueInstance;
    void update() override;
};

// --- handlers on the dialogues

class UpdateDialogueHandler : public eng::Behaviour<UpdateDialogueHandler> {
public:
    static constexpr std::string_view kTypeName = "UpdateDialogueHandler";
    eng::Ref<eng::ui::Text> UpdateText;
    void start() override;
    void UpdateButtonPress();
    void NotNowButtonPressed();
    void Done();
    static void declareOperations(eng::Operations<UpdateDialogueHandler>& ops);
};

class PrivacyPolicyHandler : public eng::Behaviour<PrivacyPolicyHandler> {
public:
    static constexpr std::string_view kTypeName = "PrivacyPolicyHandler";
    eng::Ref<eng::ui::Text> Text;
    void start() override;
    void PrivacyButtonPress();
    void Done();
    static void declareOperations(eng::Operations<PrivacyPolicyHandler>& ops);
};

class InformationDialogueHandler : public eng::Behaviour<InformationDialogueHandler> {
public:
    static constexpr std::string_view kTypeName = "InformationDialogueHandler";
    eng::Ref<eng::ui::Text> Text;
    void start() override;
    void DoneInformation();
    static void declareOperations(eng::Operations<InformationDialogueHandler>& ops);
};

}  // namespace game
