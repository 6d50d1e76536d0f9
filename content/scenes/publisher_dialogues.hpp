#pragma once
// The publisher's features in the scenes: the rating prompt, the three
// notices, the watch-video button and the icon ad.
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {
class Engine;
}

namespace content {

// Points the ad layer's hooks at the rating prompt (rating events), the
// notice decision and the icon ad spawner. Run once per engine, before the
// first scene (installServices does).
void installPublisherFeatures(eng::Engine& engine);

// The main menu's publisher parts: the run's RatingSystem (a canvas of its
// own that survives scene changes, holding the rating dialogue's
// template), the notices' check components and dialogues, and the
// watch-video button on `canvas`.
void buildPublisherDialogues(eng::Scene& scene, eng::SceneObject& canvas);

// An icon ad: a canvas with the icon button in the bottom-left corner
// (moved to the scene's "IconAdPosition" object when there is one).
eng::SceneObject& buildIconAd(eng::Scene& scene);

}  // namespace content
