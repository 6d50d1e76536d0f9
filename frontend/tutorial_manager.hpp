#pragma once
// The tutorial sequencer: an ordered list of steps, each with a hint shown
// some seconds after the previous step was completed. The player completes
// the current step by doing what its hint asks, which the scene reports with
// the step's number (a step's number is its position in the list); reports
// for any other step are ignored, except that a report naming the last step
// removes every tutorial widget at once. Completing the last step removes
// them too.
//
// TutorialCompleteTests holds the four report operations of the driving
// tutorial: DriveCarPressed, RacePressed, BrakePressed and ControlCarPressed
// report the first, second, third and fourth step (numbers 0 .. 3).
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class SceneObject;
}

namespace game {

struct TutorialHelp {
    eng::Ref<eng::SceneObject> HelpGO;          // the step's hint
    eng::Ref<eng::SceneObject> ControlGO;       // optional: a control of the step, hidden at the start
    eng::Ref<eng::SceneObject> GoOnCompletion;  // optional: shown when the step is completed
    float Delay = 0.0f;                         // seconds from scheduling the step to showing its hint
};

class TutorialManager : public eng::Behaviour<TutorialManager> {
public:
    static constexpr std::string_view kTypeName = "TutorialManager";

    std::vector<TutorialHelp> Tutorial;
    int CurrentHelpToShowShownIndex = 0;
    eng::Ref<eng::SceneObject> TutorialUIParent;

    void start() override;
    void ScheduleHelpWithIndex(int ind);
    void ShowHelp();
    void TutorialHelpDidCompleted(int ind);
    void AllHelpDone();

    // True once the last step was completed (or reported) and the widgets removed.
    bool finished() const { return finished_; }
    // True while the current step's hint is on screen.
    bool currentHelpShown() const;

    static void declareOperations(eng::Operations<TutorialManager>& ops) {
        ops.add("ScheduleHelpWithIndex", &TutorialManager::ScheduleHelpWithIndex);
        ops.add("ShowHelp", &TutorialManager::ShowHelp);
        ops.add("TutorialHelpDidCompleted", &TutorialManager::TutorialHelpDidCompleted);
        ops.add("AllHelpDone", &TutorialManager::AllHelpDone);
    }

private:
    bool finished_ = false;
};

class TutorialCompleteTests : public eng::Behaviour<TutorialCompleteTests> {
public:
    static constexpr std::string_view kTypeName = "TutorialCompleteTests";

    eng::Ref<TutorialManager> Manager;

    void DriveCarPressed();
    void RacePressed();
    void BrakePressed();
    void ControlCarPressed();
    void AllHelpDone();

    static void declareOperations(eng::Operations<TutorialCompleteTests>& ops) {
        ops.add("DriveCarPressed", &TutorialCompleteTests::DriveCarPressed);
        ops.add("RacePressed", &TutorialCompleteTests::RacePressed);
        ops.add("BrakePressed", &TutorialCompleteTests::BrakePressed);
        ops.add("ControlCarPressed", &TutorialCompleteTests::ControlCarPressed);
        ops.add("AllHelpDone", &TutorialCompleteTests::AllHelpDone);
    }

private:
    void report(int step);
};

}  // namespace game
