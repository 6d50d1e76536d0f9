// A level's moving props, water, ramp zones and switches.
//
// Every prop stands in a "frame" object facing along the route (its x
// across the road, y up, z along it), so a prop's axis and size read in
// road terms; the moving part is a child of the frame, so the movers work
// in their parent's space as they should. Moving parts are drawn one by one
// (not batched) and collide through static colliders that follow them.
#include "content/scenes/gameplay/mover_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/effects/wheel_particles.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/bicycle_sound.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"
#include "world/enable_when_all_enable.hpp"
#include "world/hide_object.hpp"
#include "world/message_on_enable.hpp"
#include "world/moveable_path_controller.hpp"
#include "world/movement_handler.hpp"
#include "world/pendulum_handler.hpp"
#include "world/rotation_handler.hpp"
#include "world/scale_up_down.hpp"
#include "world/switch_pad.hpp"
#include "world/texture_video.hpp"
#include "world/vehicle_movement_for_ramp.hpp"
#include "world/water_splash_on.hpp"
#include "world/water_spray.hpp"

namespace content::gameplay {
namespace {

namespace palette {
// Builds the parts of a level that move or react, and the spray that a vehicle throws up.
// buildMovers makes the movers first and remembers the gates by id, then adds water and ramp
// zones, and last the switches, whose lamps are wired to those gates. A mover is made in two
// layers: a still frame placed on the route and a body inside it, which gets the drawn parts,
// usually the collider, and the motion component. Lighting a gate's last lamp activates an opener
// object, which tells the gate to hide. addWaterSpray stands apart and works on a finished
// vehicle.
constexpr eng::Vec4 wood{0.45f, 0.30f, 0.18f, 1};
constexpr eng::Vec4 darkWood{0.33f, 0.22f, 0.13f, 1};
constexpr eng::Vec4 steel{0.42f, 0.44f, 0.47f, 1};
constexpr eng::Vec4 blade{0.78f, 0.8f, 0.83f, 1};
constexpr eng::Vec4 rope{0.7f, 0.62f, 0.45f, 1};
constexpr eng::Vec4 ice{0.72f, 0.88f, 0.96f, 0.9f};
constexpr eng::Vec4 rock{0.48f, 0.47f, 0.45f, 1};
constexpr eng::Vec4 orange{0.96f, 0.62f, 0.13f, 1};
constexpr eng::Vec4 white{0.94f, 0.94f, 0.92f, 1};
constexpr eng::Vec4 water{0.20f, 0.45f, 0.60f, 0.8f};
constexpr eng::Vec4 lampOff{0.35f, 0.08f, 0.06f, 1};
constexpr eng::Vec4 lampOn{0.3f, 0.95f, 0.35f, 1};
constexpr eng::Vec4 spray{0.85f, 0.93f, 1.0f, 0.75f};
}  // namespace palette

// The ripple pictures the water surface plays (assets/textures/water_N.png).
constexpr int kWaterFrames = 4;
constexpr float kWaterFramesPerSecond = 6.0f;
constexpr int kSprayDropsPerEmitter = 8;

// On a platform that carries the vehicle: while it does, the vehicle's tyres
// roll on its planks and sound like wood.
class DeckSound : public eng::Behaviour<DeckSound> {
public:
    static constexpr std::string_view kTypeName = "DeckSound";
    eng::Ref<game::MoveablePathController> deck;
    eng::Ref<game::GamePlayController> gpController;

    void update() override {
        eng::SceneObject* vehicle = gpController ? gpController->CurrentVehicle.get() : nullptr;
        const bool on = vehicle && deck && deck->carrying();
        if (on && vehicle != marked_.get()) unmark();
        if (on) {
            mark(*vehicle, true);
            marked_ = vehicle;
        } else {
            unmark();
        }
    }
    void onDisable() override { unmark(); }

private:
    static void mark(eng::SceneObject& vehicle, bool on) {
        if (auto* s = vehicle.get<game::VehicleSound>()) s->onDeck = on;
        if (auto* s = vehicle.get<game::BicycleSound>()) s->onDeck = on;
    }
    void unmark() {
        if (eng::SceneObject* v = marked_.get()) mark(*v, false);
        marked_ = {};
    }
    eng::Ref<eng::SceneObject> marked_;
};

// What the builders below need to place things on one level's route. It holds references to the
// level and the path, so both must outlive it; buildMovers keeps the path as a local for that
// reason.
struct Place {
    const LevelData& level;
    const RoutePath& path;
    eng::Vec3 origin;
    game::GamePlayController* gp;
};

eng::Quat facing(float yaw) {
    return eng::fromEuler({0.0f, yaw, 0.0f});
}

void solidBox(eng::SceneObject& o, eng::Vec3 size, eng::Vec3 center = eng::Vec3(0.0f)) {
    o.add<eng::BoxCollider>([&](eng::BoxCollider& c) {
        c.size = size;
        c.center = center;
    });
}

eng::SceneObject& part(eng::Scene& scene, eng::SceneObject& parent, const char* name,
                       std::shared_ptr<const eng::Mesh> mesh, eng::Vec3 at, eng::Vec4 color,
                       eng::Vec3 euler = eng::Vec3(0.0f)) {
    eng::SceneObject& o = visual(scene, &parent, name, std::move(mesh), at, color, false);
    o.setLocalEulerAngles(euler);
    return o;
}

// A deck of planks on a steel frame; its top at the body's origin + size.y / 2.
void buildPlatform(eng::Scene& scene, eng::SceneObject& body, const MoverData& m) {
    const eng::Vec3 s = m.size;
    // Planks are about 1.2 m long, stretched to fill the deck, and there are at least two: a 7 m
    // deck gives 5 planks at a pitch of 1.4 m. Each is drawn at 92 percent of its pitch, which
    // leaves the slits between them.
    const int planks = std::max(2, static_cast<int>(s.z / 1.2f));
    const float pl = s.z / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i) {
        // The planks fill the upper half of the deck and stand 3 cm proud of it: with size.y 0.4
        // they run from 0.03 to 0.23, while the collider's top is at 0.2.
        part(scene, body, "Plank", eng::Mesh::box({s.x, s.y * 0.5f, pl * 0.92f}),
             {0, s.y * 0.25f + 0.03f, -s.z * 0.5f + pl * (i + 0.5f)},
             i % 2 ? palette::wood : palette::darkWood);
    }
    for (float side : {-1.0f, 1.0f})
        part(scene, body, "Girder", eng::Mesh::box({0.3f, s.y * 0.5f, s.z}),
             {side * (s.x * 0.5f - 0.15f), -s.y * 0.25f, 0}, palette::steel);
    for (float end : {-1.0f, 1.0f})
        part(scene, body, "Crossbeam", eng::Mesh::box({s.x, s.y * 0.5f, 0.3f}),
             {0, -s.y * 0.25f, end * (s.z * 0.5f - 0.15f)}, palette::steel);
    if (m.solid) solidBox(body, s);
}

// A log on two ropes, hanging `length` below the pivot (the body).
void buildLog(eng::Scene& scene, eng::SceneObject& frame, eng::SceneObject& body, const MoverData& m,
              float roadWidth) {
    const eng::Vec3 s = m.size;
    // The gantries the beam rests on stand beside the road, clear of the swing.
    const float span = std::max(roadWidth + 3.0f, 2.0f * (m.length + s.x) + 1.0f);
    // The two gantries stand 0.6 m beyond the log's ends and belong to the frame, so they stay
    // still while ropes and log swing with the body. The frame's origin is the pivot, m.height
    // above the road: at height 6 the posts run from -6, the road, to 0.3, where the crossbar
    // rests.
    for (float end : {-1.0f, 1.0f}) {
        const float z = end * (s.z * 0.5f + 0.6f);
        for (float side : {-1.0f, 1.0f})
            part(scene, frame, "Post", eng::Mesh::box({0.35f, m.height + 0.3f, 0.35f}),
                 {side * span * 0.5f, -m.height * 0.5f + 0.15f, z}, palette::darkWood);
        part(scene, frame, "Crossbar", eng::Mesh::box({span + 0.35f, 0.35f, 0.35f}), {0, 0.3f, z},
             palette::darkWood);
    }
    part(scene, frame, "Beam", eng::Mesh::box({0.3f, 0.3f, s.z + 1.6f}), {0, 0.3f, 0}, palette::darkWood);
    for (float end : {-1.0f, 1.0f})
        part(scene, body, "Rope", eng::Mesh::box({0.08f, m.length, 0.08f}),
             {0, -m.length * 0.5f, end * s.z * 0.35f}, palette::rope);
    eng::SceneObject& log = scene.create("Log", &body);
    log.setLocalPosition({0, -m.length, 0});
    // The scale applies in the cylinder's own axes, before the turn that lays it along z, so its y
    // takes the log's length. A size of 1 x 1.2 x 4 therefore becomes a scale of 1, 4, 1.2.
    part(scene, log, "Trunk", eng::Mesh::cylinder(0.5f, 1.0f, 10), {0, 0, 0}, palette::wood, {90.0f, 0, 0})
        .setLocalScale({s.x, s.z, s.y});
    // The collider sits on the log, which hangs below the pivot, so it swings along with the drawn
    // trunk.
    if (m.solid) solidBox(log, s);
}

// A saw blade (a disc about the body's x axis) standing in a slot.
void buildBlade(eng::Scene& scene, eng::SceneObject& frame, eng::SceneObject& body, const MoverData& m) {
    const eng::Vec3 s = m.size;
    const float r = std::max(s.y, s.z) * 0.5f;
    part(scene, body, "Disc", eng::Mesh::cylinder(r, s.x, 20), {0, 0, 0}, palette::blade, {0, 0, 90.0f});
    // Teeth: small wedges round the rim.
    for (int i = 0; i < 12; ++i) {
        // Twelve teeth 30 degrees apart close the circle. Each is turned by its own angle plus 45,
        // so a corner of the square block points outwards from the rim.
        const float a = glm::radians(30.0f * i);
        part(scene, body, "Tooth", eng::Mesh::box({s.x * 0.6f, r * 0.18f, r * 0.18f}),
             {0, std::cos(a) * r, std::sin(a) * r}, palette::steel, {30.0f * i + 45.0f, 0, 0});
    }
    part(scene, body, "Hub", eng::Mesh::cylinder(r * 0.2f, s.x * 1.6f, 10), {0, 0, 0}, palette::steel,
         {0, 0, 90.0f});
    // The slot's housing, and a collider that stays still while the disc spins.
    part(scene, frame, "Housing", eng::Mesh::box({s.x + 0.5f, 0.4f, s.z + 0.6f}), {0, -m.height + 0.2f, 0},
         palette::steel);
    // The box goes on the frame because on the body it would turn with the disc and its corners
    // would sweep round. It covers 85 percent of the blade's height and length.
    if (m.solid) solidBox(frame, {s.x, s.y * 0.85f, s.z * 0.85f});
}

// An ice pillar standing on the body's origin; it pulses from its foot.
void buildPillar(eng::Scene& scene, eng::SceneObject& body, const MoverData& m) {
    // Parts and collider are raised so that the foot is at the body's origin. Scaling the body
    // then makes the pillar grow upwards from the ground instead of sinking into it.
    const eng::Vec3 s = m.size;
    part(scene, body, "Ice", eng::Mesh::cylinder(0.5f, 1.0f, 6), {0, s.y * 0.5f, 0}, palette::ice)
        .setLocalScale(s);
    part(scene, body, "Cap", eng::Mesh::cylinder(0.5f, 1.0f, 6), {0, s.y + 0.1f, 0}, palette::white)
        .setLocalScale({s.x * 0.8f, 0.2f, s.z * 0.8f});
    if (m.solid) solidBox(body, s * 0.9f, {0, s.y * 0.5f, 0});
}

// The boulder is centred on the body's origin, so it turns about its middle and needs its height
// set to the centre, not the foot. The collider is 80 percent of the drawn size.
void buildRock(eng::Scene& scene, eng::SceneObject& body, const MoverData& m) {
    part(scene, body, "Boulder", eng::Mesh::sphere(0.5f, 7, 5), {0, 0, 0}, palette::rock, {12.0f, 30.0f, 0})
        .setLocalScale(m.size);
    if (m.solid) solidBox(body, m.size * 0.8f);
}

// A striped barrier with a post at each end; the HideObject removes it.
void buildGate(eng::Scene& scene, eng::SceneObject& body, const MoverData& m) {
    const eng::Vec3 s = m.size;
    for (float side : {-1.0f, 1.0f})
        part(scene, body, "Post", eng::Mesh::box({0.4f, s.y, std::max(s.z, 0.4f)}),
             {side * (s.x * 0.5f - 0.2f), s.y * 0.5f, 0}, palette::steel);
    // Stripes fill the width between the two 0.4 m posts, with at least three to a row. A gate 8 m
    // wide gets 6 stripes of 1.2 m, since (8 - 0.8) / 6 = 1.2, with centres from -3 to 3.
    const int stripes = std::max(3, static_cast<int>(s.x / 1.2f));
    const float w = (s.x - 0.8f) / static_cast<float>(stripes);
    for (float bar : {0.45f, 0.85f}) {
        for (int i = 0; i < stripes; ++i) {
            part(scene, body, "Stripe", eng::Mesh::box({w, s.y * 0.22f, s.z * 0.8f}),
                 {-s.x * 0.5f + 0.4f + w * (i + 0.5f), s.y * bar, 0},
                 (i % 2) ? palette::white : palette::orange);
        }
    }
    // The opener made in buildMovers sends its message to this same body, so the component must
    // sit here and not on the frame.
    body.add<game::HideObject>();
    if (m.solid) solidBox(body, s, {0, s.y * 0.5f, 0});
}

// A mover or a pendulum: the two go back and forth between their limits
// along the same axis, with the same fields.
template <typename Legs>
void setLegs(Legs& h, const MoverData& m) {
    h.speed = m.speed;
    h.upperLimit = m.upper;
    h.lowerLimit = m.lower;
    h.x = m.axis.x;
    h.y = m.axis.y;
    h.z = m.axis.z;
    h.movingToUpperLimit = m.toUpper;
}

void addMotion(eng::SceneObject& body, const MoverData& m) {
    switch (m.motion) {
        case MoverMotion::Move:
            body.add<game::MovementHandler>([&](game::MovementHandler& h) { setLegs(h, m); });
            break;
        case MoverMotion::Swing:
            body.add<game::PendulumHandler>([&](game::PendulumHandler& h) { setLegs(h, m); });
            break;
        case MoverMotion::Spin:
            body.add<game::RotationHandler>([&](game::RotationHandler& h) {
                h.speed = m.speed;
                h.x = m.axis.x;
                h.y = m.axis.y;
                h.z = m.axis.z;
            });
            break;
        case MoverMotion::Pulse:
            // The length field has two uses: for a log it is the rope's length, and for a pulsing
            // mover it is passed to ScaleUpDown.
            body.add<game::ScaleUpDown>([&](game::ScaleUpDown& h) {
                h.length = m.length;
                h.scalingSpeed = m.speed;
            });
            break;
        case MoverMotion::None:
            break;
    }
}

// Builds one mover; returns its moving part (the body).
eng::SceneObject& buildMover(eng::Scene& scene, eng::SceneObject& group, const Place& p, const MoverData& m,
                             int index) {
    const Frame f = frameAt(p.path, p.origin, m.at * p.path.length());
    eng::SceneObject& frame = scene.create(fmt::format("Mover{}_{}", index, moverKindName(m.kind)), &group);
    eng::Vec3 at = f.point + f.right * m.offset + eng::Vec3(0, m.height, 0);
    // A platform's height is that of its top.
    if (m.kind == MoverKind::Platform) at.y -= m.size.y * 0.5f;
    frame.setPosition(at);
    frame.setRotation(facing(f.yaw));
    eng::SceneObject& body = scene.create(m.id.empty() ? std::string("Body") : m.id, &frame);
    switch (m.kind) {
        case MoverKind::Platform:
            buildPlatform(scene, body, m);
            break;
        case MoverKind::Log:
            buildLog(scene, frame, body, m, p.level.roadWidth);
            break;
        case MoverKind::Blade:
            buildBlade(scene, frame, body, m);
            break;
        case MoverKind::Pillar:
            buildPillar(scene, body, m);
            break;
        case MoverKind::Rock:
            buildRock(scene, body, m);
            break;
        case MoverKind::Gate:
            buildGate(scene, body, m);
            break;
    }
    if (m.carries) {
        // The ride zone: the space just above the deck.
        body.add<eng::BoxCollider>([&](eng::BoxCollider& c) {
            c.isTrigger = true;
            c.size = {m.size.x, 2.5f, m.size.z};
            c.center = {0, m.size.y * 0.5f + 1.25f, 0};
        });
        auto& ride = body.add<game::MoveablePathController>(
            [&](game::MoveablePathController& c) { c.gpController = p.gp; });
        body.add<DeckSound>([&](DeckSound& d) {
            d.deck = &ride;
            d.gpController = p.gp;
        });
    }
    addMotion(body, m);
    return body;
}

// A water surface following the route from `w.from` to `w.to`, with
// ripples in metres-sized tiles, and the splash zone over it.
void buildWater(eng::Scene& scene, eng::SceneObject& group, const Place& p, const WaterData& w, int index) {
    const float from = w.from * p.path.length(), to = w.to * p.path.length();
    const float halfWidth = p.level.roadWidth * 0.5f + 1.2f;
    const Frame start = frameAt(p.path, p.origin, from);
    eng::SceneObject& surface = scene.create(fmt::format("Water{}", index), &group);
    surface.setPosition(start.point);
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = "WaterSurface";
    // Pieces are at most 3 m long so the surface follows bends: a 10 m stretch gives 4 pieces of
    // 2.5 m. The minimum of one keeps the divisions by steps valid for a stretch of no length.
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 3.0f)));
    constexpr float kTile = 4.0f;  // metres per ripple picture
    // Gives the point on cross-line i at the left edge (-1), the middle (0) or the right edge (1),
    // relative to the surface object's position. Neighbouring pieces ask for the same cross-line
    // and so meet without a crack.
    auto edge = [&](int i, float side) {
        const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const Frame f = frameAt(p.path, p.origin, d);
        return f.point + f.right * (side * halfWidth) + eng::Vec3(0, w.depth, 0) - start.point;
    };
    for (int i = 0; i < steps; ++i) {
        const eng::Vec3 a = edge(i, -1), b = edge(i, 1), c = edge(i + 1, 1), d = edge(i + 1, -1);
        const float v0 = (to - from) * static_cast<float>(i) / static_cast<float>(steps) / kTile;
        const float v1 = (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps) / kTile;
        // Texture coordinates count ripple pictures: on an 8 m road the water is 10.4 m wide, so u
        // runs to 2.6. v grows with the distance along the stretch, which keeps the pattern
        // continuous from piece to piece.
        const float u1 = 2.0f * halfWidth / kTile;
        mesh->addTriangle(a, b, c, eng::axis::up, {0, v0}, {u1, v0}, {u1, v1});
        mesh->addTriangle(a, c, d, eng::axis::up, {0, v0}, {u1, v1}, {0, v1});
    }
    mesh->computeBounds();
    surface.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(mesh, palette::water);
        r.castShadows = false;
    });
    surface.add<game::TextureVideo>([&](game::TextureVideo& v) {
        for (int i = 0; i < kWaterFrames; ++i) v.frames.push_back(fmt::format("water_{}", i));
        v.framesPerSecond = kWaterFramesPerSecond;
    });

    // The splash zone: one box over the chord of the stretch, widened by how
    // far the route bends away from it, so a curved crossing is covered.
    const Frame end = frameAt(p.path, p.origin, to);
    const eng::Vec3 chord = end.point - start.point;
    const float chordLength = std::max(0.5f, std::hypot(chord.x, chord.z));
    // The tiny x term keeps normalize from dividing by zero when start and end coincide; the zone
    // then points along +x.
    const eng::Vec3 along = glm::normalize(eng::Vec3(chord.x, 0, chord.z) + eng::Vec3(1e-6f, 0, 0));
    float bend = 0.0f;
    // The ends lie on the chord, so just the inner cross-lines are measured. Removing the part
    // along the chord leaves the sideways distance: with the chord along +z, a point at (3, 0, 5)
    // gives a bend of 3.
    for (int i = 1; i < steps; ++i) {
        const eng::Vec3 q = edge(i, 0);
        const eng::Vec3 flat{q.x, 0, q.z};
        bend = std::max(bend, glm::length(flat - along * glm::dot(flat, along)));
    }
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    // From just under the road to well above the surface, at both ends.
    const float bottom = std::min(start.point.y, end.point.y) - 0.5f;
    const float top = std::max(start.point.y, end.point.y) + w.depth + 1.5f;
    eng::Vec3 middle = (start.point + end.point) * 0.5f;
    // The averaged y is the road's middle height, not the box's. With both ends at 0 and a depth
    // of 0.3, the box runs from -0.5 to 1.8 and must be centred at 0.65.
    middle.y = (bottom + top) * 0.5f;
    eng::SceneObject& zone = triggerBox(scene, &group, fmt::format("SplashZone{}", index), middle,
                                        facing(yaw), {2.0f * (halfWidth + bend), top - bottom, chordLength});
    zone.add<game::WaterSplashOn>([&](game::WaterSplashOn& s) { s.gpController = p.gp; });
}

// The box spans the road plus 1 m on each side, from the surface to 6 m up. The flag from the data
// is passed on as it is, so a zone can turn the ramp settings on or off.
void buildRampZone(eng::Scene& scene, eng::SceneObject& group, const Place& p, const RampZoneData& z,
                   int index) {
    const Frame f = frameAt(p.path, p.origin, z.at * p.path.length());
    eng::SceneObject& zone =
        triggerBox(scene, &group, fmt::format("RampZone{}", index), f.point + eng::Vec3(0, 3.0f, 0),
                   facing(f.yaw), {p.level.roadWidth + 2.0f, 6.0f, 3.0f});
    zone.add<game::VehicleMovementForRamp>([&](game::VehicleMovementForRamp& v) {
        v.gpController = p.gp;
        v.isRampSettings = z.ramp;
    });
}

// A pad across the road and a lamp beside it; returns the lit lamp.
eng::SceneObject& buildSwitch(eng::Scene& scene, eng::SceneObject& group, const Place& p, const SwitchData& s,
                              int index) {
    const Frame f = frameAt(p.path, p.origin, s.at * p.path.length());
    // The pad's origin is 1 m above the road, so local heights of its parts count from there: the
    // plate at -0.97 lies on the road, and the arrow's top comes 1.5 cm above the plate's, which
    // keeps it visible.
    eng::SceneObject& pad = triggerBox(scene, &group, fmt::format("Switch{}", index),
                                       f.point + f.right * s.offset + eng::Vec3(0, 1.0f, 0), facing(f.yaw),
                                       {s.width, 2.0f, 3.0f});
    part(scene, pad, "Plate", eng::Mesh::box({s.width, 0.06f, 3.0f}), {0, -0.97f, 0}, palette::orange);
    part(scene, pad, "Arrow", eng::Mesh::box({s.width * 0.3f, 0.07f, 1.6f}), {0, -0.96f, 0}, palette::white);
    const float postX = s.width * 0.5f + 0.8f;
    part(scene, pad, "LampPost", eng::Mesh::box({0.2f, 2.4f, 0.2f}), {postX, 0.2f, 0}, palette::steel);
    eng::SceneObject& unlit =
        part(scene, pad, "LampOff", eng::Mesh::sphere(0.3f, 8, 5), {postX, 1.55f, 0}, palette::lampOff);
    // Slightly larger than the unlit lamp at the same spot, so it covers that one if both are
    // drawn.
    eng::SceneObject& lit =
        part(scene, pad, "LampOn", eng::Mesh::sphere(0.32f, 8, 5), {postX, 1.55f, 0}, palette::lampOn);
    lit.get<eng::MeshRenderer>()->material->setColor("_EmissionColor", palette::lampOn);
    // The lamp's active state is the signal that the gate's watcher checks, so it has to start
    // inactive or the switch would count as pressed from the outset.
    lit.setActive(false);
    pad.add<game::SwitchPad>([&](game::SwitchPad& sp) {
        sp.lit = &lit;
        sp.unlit = &unlit;
    });
    return lit;
}

}  // namespace

void buildMovers(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& group) {
    const LevelData& level = state.levels[static_cast<size_t>(index)];
    if (level.movers.empty() && level.water.empty() && level.rampZones.empty() && level.switches.empty())
        return;
    const RoutePath path(level.centreLine);
    const Place p{level, path, levelOrigin(index), state.controller};

    std::map<std::string, eng::SceneObject*> gates;
    for (size_t i = 0; i < level.movers.size(); ++i) {
        eng::SceneObject& body = buildMover(scene, group, p, level.movers[i], static_cast<int>(i));
        if (level.movers[i].kind == MoverKind::Gate) gates[level.movers[i].id] = &body;
    }
    for (size_t i = 0; i < level.water.size(); ++i)
        buildWater(scene, group, p, level.water[i], static_cast<int>(i));
    for (size_t i = 0; i < level.rampZones.size(); ++i)
        buildRampZone(scene, group, p, level.rampZones[i], static_cast<int>(i));

    // Each gate that switches name opens when all of its lamps are lit.
    std::map<std::string, std::vector<eng::SceneObject*>> lamps;
    for (size_t i = 0; i < level.switches.size(); ++i)
        lamps[level.switches[i].opens].push_back(
            &buildSwitch(scene, group, p, level.switches[i], static_cast<int>(i)));
    for (const auto& entry : lamps) {
        // Named, not a structured binding: the lambda below captures them.
        const auto& id = entry.first;
        const auto& lit = entry.second;
        const auto gate = gates.find(id);
        if (gate == gates.end()) continue;  // the reader makes sure every switch names a gate
        eng::SceneObject& opener = scene.create(fmt::format("Open_{}", id), &group);
        opener.add<game::MessageOnEnable>([&](game::MessageOnEnable& m) {
            m.target = gate->second;
            m.operation = "Hide";
        });
        opener.setActive(false);
        scene
            .create(fmt::format("Switches_{}", id), &group)
            // Named in the capture: clang 14 cannot capture a structured binding.
            .add<game::EnableWhenAllEnable>([&, &switches = lit](game::EnableWhenAllEnable& e) {
                for (eng::SceneObject* l : switches) e.ToCheck.push_back(l);
                e.ToEnable.push_back(&opener);
                e.SelfDestructAfter = true;
            });
    }
}

// Needs the vehicle's wheels to be set up already, as the emitter positions are read from them
// once, here. A car controller is looked for first, then a bicycle controller.
void addWaterSpray(eng::Scene& scene, eng::SceneObject& vehicle) {
    // A car's wheel particles throw its spray already.
    if (vehicle.get<WheelParticles>()) return;
    // Where the wheels touch the ground, in the vehicle's space.
    std::vector<eng::Vec3> emitters;
    if (const auto* car = vehicle.get<eng::CarPhysicsController>()) {
        // The drop below the mount is the radius plus half the suspension's rest length: a 0.35 m
        // wheel with a 0.3 m rest gives 0.5 m. The bicycle branch uses the radius alone.
        for (const eng::WheelSetup& w : car->wheels)
            emitters.push_back(w.position - eng::Vec3(0, w.radius + car->suspensionRestLength * 0.5f, 0));
    } else if (const auto* bike = vehicle.get<eng::bike::BicycleController>()) {
        for (const eng::bike::BikeWheel& w : {bike->frontWheel, bike->rearWheel})
            emitters.push_back(w.position - eng::Vec3(0, w.radius, 0));
    }
    // A vehicle with neither controller, or with no wheels, still gets one emitter at its origin.
    if (emitters.empty()) emitters.push_back(eng::Vec3(0.0f));
    eng::SceneObject& spray = scene.create("Spray", &vehicle);
    auto drop = eng::Mesh::box(eng::Vec3(0.2f));
    auto material = eng::Material::create("Spray", palette::spray);
    std::vector<eng::Ref<eng::SceneObject>> drops;
    // Drops are dealt out to the emitters in turn: two wheels give 16 drops, the even ones at the
    // first wheel and the odd ones at the second. They share one mesh and one material, so a
    // change to that material shows on the whole spray.
    for (size_t i = 0; i < emitters.size() * kSprayDropsPerEmitter; ++i) {
        eng::SceneObject& d = scene.create("Drop", &spray);
        d.setLocalPosition(emitters[i % emitters.size()]);
        d.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.mesh = drop;
            r.material = material;
            r.castShadows = false;
        });
        drops.push_back(&d);
    }
    // Both lists are moved into the component, so this has to come after the loop that reads them.
    vehicle.add<game::WaterSpray>([&](game::WaterSpray& w) {
        w.spray = &spray;
        w.drops = std::move(drops);
        w.emitters = std::move(emitters);
    });
}

}  // namespace content::gameplay
