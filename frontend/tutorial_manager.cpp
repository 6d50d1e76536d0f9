/*
 * Walks the player through the hints one at a time. Scheduling a step records its index and starts
 * a delay, the delayed call shows the hint, and a matching completion report hides it and
 * schedules the next. The current index is the state these calls share.
 */
#include "frontend/tutorial_manager.hpp"

#include "engine/core/scene_object.hpp"

namespace game {
namespace {

void setActive(const eng::Ref<eng::SceneObject>& ref, bool on) {
    if (eng::SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void TutorialManager::start() {
    CurrentHelpToShowShownIndex = 0;
    setActive(TutorialUIParent, true);
    for (const TutorialHelp& step : Tutorial) {
        setActive(step.HelpGO, false);
        setActive(step.GoOnCompletion, false);
        setActive(step.ControlGO, false);
    }
    ScheduleHelpWithIndex(0);
}

// An index outside the list is ignored, which is how the sequence ends and how an empty list is
// handled.
void TutorialManager::ScheduleHelpWithIndex(int ind) {
    if (ind < 0 || ind >= static_cast<int>(Tutorial.size())) return;
    CurrentHelpToShowShownIndex = ind;
    // The delayed call carries no step number; ShowHelp takes it from the index set just above.
    invoke("ShowHelp", Tutorial[static_cast<size_t>(ind)].Delay);
}

void TutorialManager::ShowHelp() {
    const int i = CurrentHelpToShowShownIndex;
    if (i < 0 || i >= static_cast<int>(Tutorial.size())) return;
    setActive(Tutorial[static_cast<size_t>(i)].HelpGO, true);
}

bool TutorialManager::currentHelpShown() const {
    const int i = CurrentHelpToShowShownIndex;
    if (finished_ || i < 0 || i >= static_cast<int>(Tutorial.size())) return false;
    const eng::SceneObject* hint = Tutorial[static_cast<size_t>(i)].HelpGO.get();
    // Tests the whole hierarchy, so a hint under a hidden parent does not count as shown.
    return hint && hint->activeInHierarchy();
}

// With four steps and step 1 current, a report of 1 moves on to step 2, while a report of 3
// removes the widgets but leaves the index at 1.
void TutorialManager::TutorialHelpDidCompleted(int ind) {
    const int count = static_cast<int>(Tutorial.size());
    if (ind == count - 1) AllHelpDone();
    if (ind != CurrentHelpToShowShownIndex || ind < 0 || ind >= count) return;
    const TutorialHelp& step = Tutorial[static_cast<size_t>(ind)];
    setActive(step.HelpGO, false);
    setActive(step.GoOnCompletion, true);
    ++CurrentHelpToShowShownIndex;
    // After the last step the index equals the list size, so this call does nothing.
    ScheduleHelpWithIndex(CurrentHelpToShowShownIndex);
}

void TutorialManager::AllHelpDone() {
    if (eng::SceneObject* ui = TutorialUIParent.get()) ui->destroy();
    finished_ = true;
}

void TutorialCompleteTests::report(int step) {
    if (TutorialManager* m = Manager.get()) m->TutorialHelpDidCompleted(step);
}

void TutorialCompleteTests::DriveCarPressed() {
    report(0);
}

void TutorialCompleteTests::RacePressed() {
    report(1);
}

void TutorialCompleteTests::BrakePressed() {
    report(2);
}

void TutorialCompleteTests::ControlCarPressed() {
    report(3);
}

// Does not call the manager's operation of the same name.
void TutorialCompleteTests::AllHelpDone() {
    destroy();
}

}  // namespace game
