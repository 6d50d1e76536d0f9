#pragma once
// Rotating hints: a tip line that shows a random hint from its list and
// changes it every few seconds, and the same rotation for whole objects
// (pictures, animated icons). Neither repeats an entry before every entry
// was shown, and the entry on screen never follows itself, also across the
// start of a new round. Both fade through the ZAV_UIFade on their object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "ui/zav_ui_fade.hpp"

namespace eng {
class Random;
class SceneObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

// Draws an entry that was not shown yet in this round and is not `current`.
// `checked` holds one mark per entry; a mark equal to `freeBit` means "not
// shown". When every entry was shown, `freeBit` flips, which starts a new
// round without touching the marks. The caller marks the returned entry
// shown (mark := !freeBit). With fewer than two entries there is nothing
// else to draw: the result is 0 for one entry and -1 for none.
int pickUnshown(eng::Random& random, const std::vector<bool>& checked, bool& freeBit, int current);

class RandomHelp : public eng::Behaviour<RandomHelp> {
public:
    static constexpr std::string_view kTypeName = "RandomHelp";
    static constexpr float FadeOutTime = 1.0f;  // seconds from the fade-out to the next hint

    std::vector<std::string> texts;
    float DelayPerText = 5.0f;
    bool DontAnimateIfSingleObject = false;
    std::vector<bool> Checked;
    bool FreeBit = false;
    int HelpIndex = -1;

    void start() override;
    void ChangeText();
    void FadeTextIn();

    static void declareOperations(eng::Operations<RandomHelp>& ops) {
        ops.add("ChangeText", &RandomHelp::ChangeText);
        ops.add("FadeTextIn", &RandomHelp::FadeTextIn);
    }

private:
    void showNext();
    eng::Ref<eng::ui::Text> text_;
    eng::Ref<ZAV_UIFade> fader_;
};

class RandomObjects : public eng::Behaviour<RandomObjects> {
public:
    static constexpr std::string_view kTypeName = "RandomObjects";
    static constexpr float FadeOutTime = 1.5f;  // seconds from the fade-out to the next object

    std::vector<eng::Ref<eng::SceneObject>> Objects;
    float DelayPerObject = 5.0f;
    bool DontAnimateIfSingleObject = false;
    std::vector<bool> Checked;
    bool FreeBit = false;
    int ObjectIndex = -1;

    void start() override;
    void ChangeObject();
    void FadeObjectIn();

    static void declareOperations(eng::Operations<RandomObjects>& ops) {
        ops.add("ChangeObject", &RandomObjects::ChangeObject);
        ops.add("FadeObjectIn", &RandomObjects::FadeObjectIn);
    }

private:
    void showNext();
    void setShown(int index, bool on);
    eng::Ref<ZAV_UIFade> fader_;
};

}  // namespace game
