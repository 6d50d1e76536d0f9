#pragma once
// The daily reward calendar of the menu scenes: the handler that checks
// once per run whether a reward is due, and the dialogue it opens.
namespace eng {
class Scene;
class SceneObject;
}  // namespace eng

namespace content {

// The handler "DailyRewards" and its dialogue template
// "DailyRewardDialogueTemplate" (inactive) on `canvas`; a shown dialogue is
// a copy named "DailyRewardDialogue".
void buildDailyRewardDialogue(eng::Scene& scene, eng::SceneObject& canvas);

}  // namespace content
