/*
 * Draws random entries without repeats and times their change on screen. In both components
 * start() shows a first entry at once, then a repeating call begins each fade-out and schedules a
 * second call that swaps the entry as the fade-in starts. Every draw goes through pickUnshown(),
 * which works on the component's own marks and free bit, so showNext() has to mark the result
 * before the next draw.
 */
#include "ui/random_help.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/text.hpp"

namespace game {

int pickUnshown(eng::Random& random, const std::vector<bool>& checked, bool& freeBit, int current) {
    const int n = static_cast<int>(checked.size());
    if (n < 2) return n - 1;
    int i = random.range(0, n);
    // With marks {true, true, true} and freeBit false nothing matches, so freeBit becomes true and
    // all three entries count as unshown again; only `current` stays barred.
    const bool allShown = std::none_of(checked.begin(), checked.end(), [&](bool m) { return m == freeBit; });
    if (allShown) freeBit = !freeBit;
    // At least one entry other than `current` is unshown here: `current` was
    // marked when it was shown, and after a new round begins all n are.
    while (checked[static_cast<size_t>(i)] != freeBit || i == current) i = random.range(0, n);
    return i;
}

// --- the tip line

void RandomHelp::start() {
    // FreeBit needs no reset here: if it is true, no mark matches it and the first draw flips it.
    Checked.assign(texts.size(), false);
    if (!(DontAnimateIfSingleObject && texts.size() == 1))
        invokeRepeating("ChangeText", DelayPerText, DelayPerText);
    text_ = getComponent<eng::ui::Text>();
    fader_ = getComponent<ZAV_UIFade>();
    HelpIndex = -1;
    showNext();
}

void RandomHelp::ChangeText() {
    if (auto* f = fader_.get()) f->FadeOut();
    invoke("FadeTextIn", FadeOutTime);
}

void RandomHelp::FadeTextIn() {
    if (auto* f = fader_.get()) f->FadeIn();
    showNext();
}

void RandomHelp::showNext() {
    HelpIndex = pickUnshown(engine().random(), Checked, FreeBit, HelpIndex);
    if (HelpIndex < 0) return;
    if (auto* t = text_.get()) t->text = texts[static_cast<size_t>(HelpIndex)];
    // Uses FreeBit after the draw, because pickUnshown() may just have flipped it.
    Checked[static_cast<size_t>(HelpIndex)] = !FreeBit;
}

// --- the object rotation

void RandomObjects::start() {
    Checked.assign(Objects.size(), false);
    for (size_t i = 0; i < Objects.size(); ++i) setShown(static_cast<int>(i), false);
    if (!(DontAnimateIfSingleObject && Objects.size() == 1))
        invokeRepeating("ChangeObject", DelayPerObject, DelayPerObject);
    fader_ = getComponent<ZAV_UIFade>();
    ObjectIndex = -1;
    showNext();
}

void RandomObjects::ChangeObject() {
    if (auto* f = fader_.get()) f->FadeOut();
    invoke("FadeObjectIn", FadeOutTime);
}

void RandomObjects::FadeObjectIn() {
    if (auto* f = fader_.get()) f->FadeIn();
    // The old object is hidden first, since showNext() overwrites ObjectIndex.
    if (ObjectIndex >= 0 && ObjectIndex < static_cast<int>(Objects.size())) setShown(ObjectIndex, false);
    showNext();
}

void RandomObjects::showNext() {
    ObjectIndex = pickUnshown(engine().random(), Checked, FreeBit, ObjectIndex);
    if (ObjectIndex < 0) return;
    setShown(ObjectIndex, true);
    Checked[static_cast<size_t>(ObjectIndex)] = !FreeBit;
}

void RandomObjects::setShown(int index, bool on) {
    // An entry whose object is gone keeps its turn in the round but shows nothing.
    if (eng::SceneObject* o = Objects[static_cast<size_t>(index)].get()) o->setActive(on);
}

}  // namespace game
