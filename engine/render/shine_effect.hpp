#pragma once
// A shine sweep over a widget: a bright band that crosses the widget's
// picture (its Image or Text on the same object), then waits, then crosses
// again while looping.
//
//  - width: the band's width as a fraction of the widget (0..1)
//  - rotation: the band's angle in degrees (0 sweeps left to right with a
//    vertical band; 135 runs the band diagonally)
//  - softness: 0 hard edges .. 1 edges fading over the whole band
//  - brightness: 0..1 strength of the band
//  - gloss: 0 the band tints with the widget's own colour .. 1 pure white
//  - duration: seconds for one crossing; loopDelay: seconds between crossings
//  - loop: start again after each pause; playing: the sweep is running
//
// The sweep runs on real (unscaled) time, so a paused game clock does not
// freeze interface highlights. The band only lights the widget's own shape.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {

class ShineEffect : public Behaviour<ShineEffect> {
public:
    static constexpr std::string_view kTypeName = "ShineEffect";

    float width = 0.25f;
    float rotation = 0.0f;
    float softness = 1.0f;
    float brightness = 1.0f;
    float gloss = 1.0f;
    float duration = 1.0f;
    float loopDelay = 0.0f;
    bool loop = true;
    bool playing = true;

    // Starts a crossing from the beginning.
    void play();
    // Stops the sweep (nothing is drawn).
    void stop();
    bool isPlaying() const { return playing; }
    // Where the band is: 0 entering .. 1 gone, or a negative value while
    // waiting between crossings or stopped.
    float location() const;
    // Seconds into the current crossing-and-pause cycle.
    float elapsed() const { return elapsed_; }

    void update() override;
    // Advances the sweep by `seconds` (the update step; tests call it too).
    void advance(float seconds);

    static void declareOperations(Operations<ShineEffect>& ops);

private:
    float elapsed_ = 0.0f;
};

}  // namespace eng
