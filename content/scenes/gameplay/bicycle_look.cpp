// The drawn stunt bicycle and its rider, for the gameplay scene and the garage.
#include "content/scenes/gameplay/bicycle_look.hpp"

#include <fmt/format.h>

#include "engine/render/mesh.hpp"

namespace content::gameplay {
namespace {

// A box part of the bicycle's look.
eng::SceneObject& part(eng::Scene& scene, eng::SceneObject& parent, const char* name, eng::Vec3 size,
                       eng::Vec3 at, eng::Vec4 color, eng::Vec3 euler = eng::Vec3(0.0f)) {
    eng::SceneObject& o = visual(scene, &parent, name, eng::Mesh::box(size), at, color, false);
    o.setLocalEulerAngles(euler);
    return o;
}

}  // namespace

// Groups the boxes under empty pivot objects, so that turning one pivot carries its whole group,
// and returns pointers to those pivots for others to animate. The scene holds the objects; the
// result only refers to them. The look's body colour paints the frame and the helmet, its cabin
// colour the rider's shirt and arms.
BicycleLook bicycleLook(eng::Scene& scene, eng::SceneObject& bike, const game::VehicleLook& d) {
    const eng::Vec4 frameColor = d.body, shirt = d.cabin;
    const eng::Vec4 dark{0.1f, 0.1f, 0.1f, 1}, skin{0.9f, 0.72f, 0.58f, 1}, trousers{0.15f, 0.2f, 0.35f, 1};
    BicycleLook out;

    // Frame: down tube, top tube, seat stays, fork, seat.
    eng::SceneObject& look = scene.create("Body", &bike);
    out.body = &look;
    part(scene, look, "DownTube", {0.06f, 0.06f, 0.75f}, {0, -0.05f, 0.2f}, frameColor, {35.0f, 0, 0});
    part(scene, look, "TopTube", {0.06f, 0.06f, 0.7f}, {0, 0.2f, 0.1f}, frameColor);
    part(scene, look, "SeatTube", {0.06f, 0.55f, 0.06f}, {0, 0.0f, -0.2f}, frameColor, {-15.0f, 0, 0});
    part(scene, look, "ChainStay", {0.05f, 0.05f, 0.55f}, {0, -0.25f, -0.35f}, frameColor);
    part(scene, look, "SeatStay", {0.05f, 0.05f, 0.6f}, {0, -0.0f, -0.42f}, frameColor, {-30.0f, 0, 0});
    part(scene, look, "Seat", {0.14f, 0.05f, 0.26f}, {0, 0.3f, -0.26f}, dark);

    // Handlebar with the fork below it: turns with steering.
    eng::SceneObject& bar = scene.create("Handlebar", &bike);
    out.handlebar = &bar;
    // The parts below are placed relative to this steering pivot, so one rotation swings the fork
    // and the bar together.
    bar.setLocalPosition({0.0f, 0.0f, 0.5f});
    part(scene, bar, "Fork", {0.05f, 0.6f, 0.05f}, {0, 0.05f, 0.0f}, frameColor, {-15.0f, 0, 0});
    part(scene, bar, "Bar", {0.62f, 0.05f, 0.05f}, {0, 0.38f, -0.08f}, dark);

    // Wheels: a thin tyre and a hub; the kit spins and steers the pivots.
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject& pivot = scene.create(fmt::format("Wheel{}", i), &bike);
        eng::SceneObject& t = visual(scene, &pivot, "Tyre", eng::Mesh::cylinder(d.wheelRadius, 0.06f, 18),
                                     {0, 0, 0}, dark, false);
        // Lays the cylinder's axis along the axle (x). The turn is made on the tyre and not on the
        // pivot, whose own rotation stays free for spin and steering.
        t.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // Two crossed bars make the spin visible on a plain round tyre. At 1.8 radii long, each
        // stops a tenth of the radius short of the rim at both ends: 0.63 across a wheel 0.7 wide.
        part(scene, pivot, "Spoke", {0.03f, d.wheelRadius * 1.8f, 0.03f}, {0, 0, 0},
             {0.75f, 0.75f, 0.78f, 1});
        part(scene, pivot, "Spoke", {0.03f, 0.03f, d.wheelRadius * 1.8f}, {0, 0, 0},
             {0.75f, 0.75f, 0.78f, 1});
        // No position is set on the pivot here. The index is the one in its name, and 0 is the
        // front wheel.
        out.wheels[i] = &pivot;
    }

    // The crank and its pedals.
    eng::SceneObject& crank = scene.create("bicycle_pedals", &bike);
    out.crank = &crank;
    crank.setLocalPosition({0.0f, -0.3f, -0.05f});
    part(scene, crank, "Chainring", {0.03f, 0.2f, 0.2f}, {0.06f, 0, 0}, {0.6f, 0.6f, 0.62f, 1});
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        // Both arms are centred on the crank and reach 0.17 forwards and backwards, half of their
        // 0.34 length.
        part(scene, crank, "CrankArm", {0.03f, 0.03f, 0.34f}, {side * 0.1f, 0, side * 0.0f}, dark);
        eng::SceneObject& pedal = scene.create(s == 0 ? "PedalLeft" : "PedalRight", &crank);
        // Puts the pedal at the end of its arm: the left one at z = -0.17, the right one at +0.17,
        // half a turn apart. Being an object of its own, it can be turned separately from the
        // crank.
        pedal.setLocalPosition({side * 0.16f, 0.0f, side * 0.17f});
        part(scene, pedal, "Pedal", {0.1f, 0.025f, 0.07f}, {0, 0, 0}, dark);
        out.pedals[s] = &pedal;
    }

    // The rider: "char_anim" is the figure's root (its lean and sideways
    // shift come from pedalControls); RiderPose moves the limbs below it.
    eng::SceneObject& rider = scene.create("char_anim", &bike);
    out.rider = &rider;
    // Just above the saddle, whose top is at 0.3 + 0.025 = 0.325, so the figure's root works as
    // the hip.
    rider.setLocalPosition({0.0f, 0.35f, -0.22f});
    eng::SceneObject& torso = scene.create("Torso", &rider);
    out.torso = &torso;
    // The chest starts almost at the torso's origin (0.3 - 0.275 = 0.025), so a lean bends the
    // rider at the hip and takes head, helmet and arms along.
    part(scene, torso, "Chest", {0.34f, 0.55f, 0.2f}, {0, 0.3f, 0}, shirt);
    part(scene, torso, "Head", {0.2f, 0.22f, 0.22f}, {0, 0.7f, 0.02f}, skin);
    part(scene, torso, "Helmet", {0.23f, 0.1f, 0.27f}, {0, 0.84f, 0.0f}, frameColor);
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        eng::SceneObject& arm = scene.create(s == 0 ? "ArmLeft" : "ArmRight", &torso);
        arm.setLocalPosition({side * 0.21f, 0.52f, 0.0f});
        // The centre lies half the arm's length below the pivot, which puts the pivot at the
        // shoulder end; with a centred box the arm would turn about its middle.
        part(scene, arm, "Arm", {0.09f, 0.5f, 0.09f}, {0, -0.25f, 0}, shirt);
        out.arms[s] = &arm;
        // Hung from the rider's root and not from the torso, so leaning the upper body leaves the
        // legs where they are.
        eng::SceneObject& leg = scene.create(s == 0 ? "LegLeft" : "LegRight", &rider);
        leg.setLocalPosition({side * 0.1f, 0.0f, 0.0f});
        part(scene, leg, "Thigh", {0.12f, 0.12f, 0.42f}, {0, 0, 0.21f}, trousers);
        // The thigh runs from the hip to z = 0.42 and the shin hangs down from about there. The
        // knee has no pivot, so the leg swings from the hip as one bent piece.
        part(scene, leg, "Shin", {0.1f, 0.45f, 0.1f}, {0, -0.2f, 0.4f}, trousers);
        out.legs[s] = &leg;
    }
    return out;
}

}  // namespace content::gameplay
