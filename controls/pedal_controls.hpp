#pragma once
// pedalControls: the component on the bicycle's crank, the object named
// "bicycle_pedals".
//
// Pedalling, every physics step: while the hub's pedal input is above 0 the
// crank and the two pedals turn by the bicycle's speed x 0.25 degrees, the
// momentum `energy` builds up by 0.01 to 10, the centre-of-mass marker sways
// sideways with the crank (|qx| / 25 - 0.02) and the rider figure leans with
// it. Without pedal input the crank coasts down: it turns by
// (speed - (10 - energy)) x 0.25 while `energy` drains by 0.1 a step. The
// rider figure shifts sideways by steering / 10 in both cases.
//
// Stunts are timed sequences of forces and torques on `stuntBike`'s rigid
// body plus a rider pose (see the Stunt* operations). The back flip and the
// 180 degree turn hold `stuntIsOn`, which the bicycle kit reads through
// StuntState: while it is up the kit counts no crash from the tilt. Keys,
// tested every frame: Space bunny hop, N back flip, M 180 turn, B shifted
// hop, Slash flag hold, 2 wheelie pose.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/vehicles/bicycle/stunt_state.hpp"

namespace eng {
class RigidBody;
}
namespace eng::bike {
class ControlHub;
class RiderAnimation;
}  // namespace eng::bike

namespace controls {

class pedalControls : public eng::Behaviour<pedalControls, eng::bike::StuntState> {
public:
    static constexpr std::string_view kTypeName = "pedalControls";

    pedalControls() = default;
    pedalControls(const pedalControls& other);
    ~pedalControls() override;

    eng::Ref<eng::bike::RiderAnimation> linkToRider;
    eng::Ref<eng::SceneObject> pedalLeft, pedalRight;
    eng::Ref<eng::SceneObject> ctrlHub;
    eng::Ref<eng::bike::ControlHub> outsideControls;
    float energy = 0.0f;
    eng::Ref<eng::SceneObject> CoM;
    eng::Ref<eng::SceneObject> veloMan;
    eng::Ref<eng::SceneObject> stuntBike;
    bool stuntIsOn = false;
    bool inStunt = false;
    // The bicycle's spin is held below this many degrees per second after
    // every physics step. The flip's and the turn's torques are far larger
    // than any bicycle needs to reach it within one step, so each of their
    // torque steps brings the spin about its axis straight to this cap
    // (the torque's direction): the flip turns over in about a second
    // instead of in one step, and a spin that fast never flings the bicycle
    // off the ground.
    float maxSpin = 400.0f;

    bool stuntActive() const override { return stuntIsOn; }

    // One pedalling step with the kit's speed `s` (km/h), the hub's pedal and
    // steering input.
    void pedalStep(float s, float pedal, float steer);

    eng::Routine StuntBunnyHope();
    eng::Routine StuntBackFlip360();
    eng::Routine StuntTurnLeft180();
    eng::Routine StuntBunnyShiftRight();
    eng::Routine StuntHoldForOneSecond();
    void StuntManual();
    void StartBunnyHope();
    void StartStuntBackFlip360();
    void StartStuntTurnLeft180();
    void StartStuntBunnyShiftRight();
    void StartStuntHoldForOneSecond();
    void StartStuntManual();

    static void declareOperations(eng::Operations<pedalControls>& ops);

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;

private:
    void findLinks();
    void riderStunt(const char* name);
    // The start of a flip: the rider's `pose`, the stunt flags up (no crash
    // counted from the tilt) and the centre-of-mass marker at y = 0.
    void beginFlip(const char* pose);
    // Starts a stunt's routine under its own name and, when `logged`, says
    // so in the log ("StuntBunnyHope is Called.").
    void startStunt(const char* name, eng::Routine stunt, bool logged = true);
    eng::RigidBody* body() const;
    void torqueAboutCrankRight(float amount);
    void spinUp(const eng::Vec3& worldAxis, float torque);
    void capSpin();

    bool linked_ = false;
    int postHook_ = 0;
};

}  // namespace controls
