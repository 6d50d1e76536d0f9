#include "content/scenes/gameplay/car_models.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {
namespace {

using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using game::CarShape;

constexpr float kPi = 3.14159265f;

const Vec4 kDark{0.11f, 0.11f, 0.12f, 1};
const Vec4 kTyre{0.07f, 0.07f, 0.075f, 1};
const Vec4 kRim{0.78f, 0.79f, 0.8f, 1};
const Vec4 kGlass{0.14f, 0.2f, 0.27f, 1};
const Vec4 kChrome{0.62f, 0.64f, 0.66f, 1};
const Vec4 kLens{1.0f, 0.96f, 0.78f, 1};
const Vec4 kTail{0.85f, 0.1f, 0.08f, 1};
const Vec4 kSeat{0.22f, 0.22f, 0.24f, 1};
const Vec4 kSpring{0.96f, 0.62f, 0.13f, 1};

Vec4 shade(Vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// ---- mesh building: boxes at any orientation, beams, plates and prisms

// A box with centre c and half-axes ex, ey, ez.
void obox(Mesh& m, Vec3 c, Vec3 ex, Vec3 ey, Vec3 ez) {
    auto p = [&](float sx, float sy, float sz) { return c + sx * ex + sy * ey + sz * ez; };
    m.addQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), ex);
    m.addQuad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), -ex);
    m.addQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), ey);
    m.addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), -ey);
    m.addQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), ez);
    m.addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), -ez);
}

void box(Mesh& m, Vec3 c, Vec3 size) {
    obox(m, c, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, size.z * 0.5f});
}

// A square tube of thickness t from a to b.
void beam(Mesh& m, Vec3 a, Vec3 b, float t) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-4f) return;
    const Vec3 dn = d / len;
    const Vec3 ref = std::fabs(dn.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 ex = glm::normalize(glm::cross(ref, dn)) * (t * 0.5f);
    const Vec3 ey = glm::normalize(glm::cross(dn, ex)) * (t * 0.5f);
    obox(m, (a + b) * 0.5f, ex, ey, d * 0.5f);
}

// A flat plate `width` wide along x, from a to b (both on the same x), t thick.
void plate(Mesh& m, Vec3 a, Vec3 b, float width, float t) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-4f) return;
    const Vec3 ey = glm::normalize(glm::cross(d / len, Vec3(1, 0, 0))) * (t * 0.5f);
    obox(m, (a + b) * 0.5f, {width * 0.5f, 0, 0}, ey, d * 0.5f);
}

// A one-sided pane `width` wide along x from a to b, facing `outward`:
// glass seen from outside, and nothing from the driver's seat.
void pane(Mesh& m, Vec3 a, Vec3 b, float width, Vec3 outward) {
    const Vec3 x(width * 0.5f, 0, 0);
    m.addQuad(a - x, a + x, b + x, b - x, outward);
}

// A convex side profile (points as (z, y), in order around it) extruded
// along x from x0 to x1.
void prism(Mesh& m, const std::vector<Vec2>& zy, float x0, float x1) {
    const size_t n = zy.size();
    if (n < 3) return;
    Vec2 centre(0.0f);
    for (const Vec2& p : zy) centre += p;
    centre /= float(n);
    auto at = [](float x, Vec2 p) { return Vec3(x, p.y, p.x); };
    for (size_t i = 1; i + 1 < n; ++i) {
        m.addTriangle(at(x0, zy[0]), at(x0, zy[i]), at(x0, zy[i + 1]), {-1, 0, 0});
        m.addTriangle(at(x1, zy[0]), at(x1, zy[i]), at(x1, zy[i + 1]), {1, 0, 0});
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = zy[i], b = zy[(i + 1) % n];
        const Vec2 e = b - a;
        Vec2 out(e.y, -e.x);
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0.0f) out = -out;
        m.addQuad(at(x0, a), at(x1, a), at(x1, b), at(x0, b), Vec3(0, out.y, out.x));
    }
}

// A regular polygon of `sides` corners on radius r in the (z, y) plane.
std::vector<Vec2> polygon(float r, int sides) {
    std::vector<Vec2> p;
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * kPi * float(k) / float(sides);
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// The meshes of one model, one per colour; drawn as one object each.
class Paint {
public:
    Mesh& operator()(const std::string& name, Vec4 color) {
        for (auto& part : parts_)
            if (part.name == name) return part.mesh;
        parts_.push_back({name, color, Mesh{}});
        parts_.back().mesh.name = name;
        return parts_.back().mesh;
    }

    // Draws every part under `parent`.
    void draw(eng::Scene& scene, eng::SceneObject& parent) {
        for (auto& part : parts_) {
            if (part.mesh.vertices.empty()) continue;
            part.mesh.computeBounds();
            eng::SceneObject& o = gameplay::visual(scene, &parent, part.name,
                                                   std::make_shared<const Mesh>(std::move(part.mesh)),
                                                   {0, 0, 0}, part.color, false);
            // Lenses and tail lights glow a little even with the lights off.
            if (part.name == "Lenses" || part.name == "TailLights")
                o.get<eng::MeshRenderer>()->material->setColor("_EmissionColor", shade(part.color, 0.35f));
        }
    }

private:
    struct Part {
        std::string name;
        Vec4 color;
        Mesh mesh;
    };
    std::deque<Part> parts_;  // keeps the meshes handed out in place as parts are added
};

// A flared wheel arch over wheel i: a top plate and two sloped ones.
void arch(Mesh& m, const game::VehicleLook& d, int i, float top) {
    const Vec3 w = carWheelPosition(d, i);
    const float r = carWheelRadius(d, i), width = carTyreWidth(d, i) + 0.14f;
    const float x = w.x + (w.x < 0.0f ? -0.03f : 0.03f);
    plate(m, {x, top, w.z - 0.5f * r}, {x, top, w.z + 0.5f * r}, width, 0.06f);
    plate(m, {x, top, w.z + 0.5f * r}, {x, top - 0.32f, w.z + 1.05f * r}, width, 0.06f);
    plate(m, {x, top, w.z - 0.5f * r}, {x, top - 0.32f, w.z - 1.05f * r}, width, 0.06f);
}

// A pickup: a long hood, a two-door cab with a two-tone roof, an open bed
// with a roll bar, flared arches, side steps and a cream side stripe.
void pickup(Paint& paint, const game::VehicleLook& d) {
    const float W = d.hull.x, H = d.hull.y, L = d.hull.z;
    Mesh& body = paint("Paint", d.body);
    Mesh& trim = paint("Trim", shade(d.body, 0.72f));
    Mesh& dark = paint("Dark", kDark);
    Mesh& glass = paint("Glass", kGlass);
    Mesh& accent = paint("Accent", d.cabin);
    Mesh& chrome = paint("Chrome", kChrome);
    Mesh& lens = paint("Lenses", kLens);
    Mesh& tail = paint("TailLights", kTail);

    prism(body,
          {{-L / 2, 0.26f},
           {L / 2 - 0.15f, 0.26f},
           {L / 2, 0.4f},
           {L / 2, 0.56f},
           {L / 2 - 0.9f, H},
           {-L / 2, H}},
          -W / 2, W / 2);
    // The cab, its windows, door pillar and roof.
    const float cw = W * 0.45f;
    prism(body, {{-0.45f, H}, {0.95f, H}, {0.35f, H + 0.72f}, {-0.42f, H + 0.72f}}, -cw, cw);
    prism(glass, {{-0.36f, H + 0.12f}, {0.75f, H + 0.12f}, {0.33f, H + 0.62f}, {-0.35f, H + 0.62f}},
          -cw - 0.01f, cw + 0.01f);
    box(body, {0, H + 0.37f, 0.12f}, {2 * cw + 0.03f, 0.5f, 0.07f});
    const Vec3 n = glm::normalize(Vec3(0, 0.6f, 0.72f));
    pane(glass, Vec3(0, H + 0.08f, 0.88f) + n * 0.012f, Vec3(0, H + 0.66f, 0.4f) + n * 0.012f, 2 * cw - 0.16f,
         n);
    pane(glass, {0, H + 0.2f, -0.455f}, {0, H + 0.6f, -0.445f}, 2 * cw - 0.2f, {0, 0, -1});
    box(accent, {0, H + 0.745f, -0.03f}, {2 * cw - 0.04f, 0.05f, 0.72f});
    // The bed: liner, walls, tailgate, roll bar.
    const float bedFront = -0.47f, bedLen = bedFront + L / 2, bedMid = (bedFront - L / 2) * 0.5f;
    box(dark, {0, H + 0.005f, bedMid}, {W - 0.16f, 0.02f, bedLen - 0.08f});
    for (float s : {-1.0f, 1.0f})
        box(body, {s * (W / 2 - 0.035f), H + 0.12f, bedMid}, {0.07f, 0.24f, bedLen});
    box(body, {0, H + 0.12f, -L / 2 + 0.035f}, {W, 0.24f, 0.07f});
    for (float s : {-1.0f, 1.0f})
        beam(chrome, {s * 0.7f, H + 0.2f, -0.62f}, {s * 0.7f, H + 0.58f, -0.62f}, 0.07f);
    beam(chrome, {-0.73f, H + 0.58f, -0.62f}, {0.73f, H + 0.58f, -0.62f}, 0.07f);
    // Arches, stripe, bumpers, grille, steps, mirrors, chassis.
    for (int i = 0; i < 4; ++i) arch(trim, d, i, 0.48f);
    box(accent, {0, 0.5f, -0.1f}, {W + 0.01f, 0.06f, L * 0.78f});
    box(dark, {0, 0.34f, L / 2 + 0.06f}, {W + 0.12f, 0.2f, 0.2f});
    box(dark, {0, 0.34f, -L / 2 - 0.05f}, {W + 0.08f, 0.18f, 0.18f});
    box(dark, {0, 0.47f, L / 2 + 0.012f}, {W * 0.36f, 0.16f, 0.03f});
    box(dark, {0, 0.2f, 0}, {W * 0.55f, 0.14f, L * 0.8f});
    for (float s : {-1.0f, 1.0f}) {
        box(dark, {s * (W / 2 + 0.03f), 0.3f, 0.2f}, {0.16f, 0.05f, 1.2f});
        box(dark, {s * (cw + 0.1f), H + 0.32f, 0.78f}, {0.12f, 0.12f, 0.06f});
        box(lens, carLampPosition(d, s), {0.34f, 0.16f, 0.05f});
        box(tail, {s * (W / 2 - 0.08f), 0.56f, -L / 2 - 0.012f}, {0.14f, 0.2f, 0.04f});
    }
}

// A buggy: an open tube frame with a roll cage over two seats and a driver,
// a short nose, side pods, the engine out in the back with its exhausts.
void buggy(Paint& paint, const game::VehicleLook& d) {
    const float L = d.hull.z;
    Mesh& body = paint("Paint", d.body);
    Mesh& trim = paint("Trim", shade(d.body, 0.72f));
    Mesh& cage = paint("Cage", d.cabin);
    Mesh& dark = paint("Dark", kDark);
    Mesh& seat = paint("Seats", kSeat);
    Mesh& engine = paint("Engine", {0.3f, 0.3f, 0.32f, 1});
    Mesh& chrome = paint("Chrome", kChrome);
    Mesh& lens = paint("Lenses", kLens);
    Mesh& tail = paint("TailLights", kTail);
    Mesh& suit = paint("Driver", {0.2f, 0.36f, 0.72f, 1});
    Mesh& helmet = paint("Helmet", {0.95f, 0.95f, 0.93f, 1});

    box(dark, {0, 0.2f, 0}, {0.95f, 0.06f, 2.4f});
    prism(body, {{0.55f, 0.18f}, {L / 2 - 0.08f, 0.26f}, {L / 2, 0.4f}, {L / 2 - 0.25f, 0.5f}, {0.6f, 0.58f}},
          -0.42f, 0.42f);
    for (float s : {-1.0f, 1.0f}) {
        box(body, {s * 0.5f, 0.32f, -0.05f}, {0.22f, 0.22f, 1.3f});
        box(seat, {s * 0.24f, 0.3f, -0.05f}, {0.42f, 0.1f, 0.45f});
        plate(seat, {s * 0.24f, 0.32f, -0.28f}, {s * 0.24f, 0.82f, -0.38f}, 0.42f, 0.08f);
    }
    // The driver: body, arms on the wheel, helmet with a visor.
    box(suit, {-0.24f, 0.62f, -0.14f}, {0.34f, 0.46f, 0.22f});
    beam(suit, {-0.38f, 0.78f, -0.1f}, {-0.3f, 0.68f, 0.22f}, 0.09f);
    beam(suit, {-0.1f, 0.78f, -0.1f}, {-0.18f, 0.68f, 0.22f}, 0.09f);
    box(helmet, {-0.24f, 0.99f, -0.12f}, {0.26f, 0.26f, 0.28f});
    box(dark, {-0.24f, 0.99f, 0.015f}, {0.2f, 0.08f, 0.02f});
    plate(dark, {-0.24f, 0.6f, 0.22f}, {-0.24f, 0.78f, 0.26f}, 0.3f, 0.04f);
    // Engine and exhausts.
    box(engine, {0, 0.45f, -1.25f}, {0.8f, 0.4f, 0.6f});
    box(chrome, {0, 0.7f, -1.2f}, {0.3f, 0.1f, 0.3f});
    for (float s : {-1.0f, 1.0f}) beam(chrome, {s * 0.25f, 0.45f, -1.5f}, {s * 0.3f, 0.78f, -1.85f}, 0.08f);
    // The roll cage.
    const float t = 0.07f;
    for (float s : {-1.0f, 1.0f}) {
        beam(cage, {s * 0.5f, 0.55f, 0.6f}, {s * 0.48f, 1.35f, 0.05f}, t);
        beam(cage, {s * 0.55f, 0.25f, -0.45f}, {s * 0.5f, 1.4f, -0.45f}, t);
        beam(cage, {s * 0.48f, 1.35f, 0.05f}, {s * 0.5f, 1.4f, -0.45f}, t);
        beam(cage, {s * 0.5f, 1.4f, -0.45f}, {s * 0.42f, 0.62f, -1.5f}, t);
        beam(cage, {s * 0.58f, 0.5f, 0.6f}, {s * 0.6f, 0.5f, -0.45f}, t);
        beam(cage, {s * 0.4f, 0.3f, L / 2 + 0.02f}, {s * 0.35f, 0.26f, L / 2 - 0.2f}, 0.06f);
    }
    beam(cage, {-0.5f, 1.35f, 0.05f}, {0.5f, 1.35f, 0.05f}, t);
    beam(cage, {-0.52f, 1.4f, -0.45f}, {0.52f, 1.4f, -0.45f}, t);
    beam(cage, {-0.55f, 0.3f, -0.45f}, {0.5f, 1.4f, -0.45f}, t);
    beam(cage, {-0.6f, 0.3f, L / 2 + 0.02f}, {0.6f, 0.3f, L / 2 + 0.02f}, 0.08f);
    box(lens, {0, 1.43f, 0.05f}, {0.7f, 0.08f, 0.08f});
    for (int i = 0; i < 2; ++i) arch(trim, d, i, 0.3f);
    for (int i = 2; i < 4; ++i) arch(trim, d, i, 0.5f);
    for (float s : {-1.0f, 1.0f}) {
        box(lens, carLampPosition(d, s), {0.2f, 0.12f, 0.05f});
        box(tail, {s * 0.3f, 0.5f, -1.565f}, {0.14f, 0.1f, 0.03f});
    }
}

// A heavy truck: a tall cab-over cab on a long frame, a box body with ribs,
// a chrome grille and bumper, fuel tank, exhaust stack and mud flaps.
void truck(Paint& paint, const game::VehicleLook& d) {
    const float W = d.hull.x, L = d.hull.z;
    Mesh& body = paint("Paint", d.body);
    Mesh& trim = paint("Trim", shade(d.body, 0.72f));
    Mesh& cargo = paint("Cargo", d.cabin);
    Mesh& dark = paint("Dark", kDark);
    Mesh& glass = paint("Glass", kGlass);
    Mesh& chrome = paint("Chrome", kChrome);
    Mesh& lens = paint("Lenses", kLens);
    Mesh& tail = paint("TailLights", kTail);

    for (float s : {-1.0f, 1.0f}) box(dark, {s * 0.45f, 0.3f, 0}, {0.14f, 0.2f, L * 0.95f});
    const float c0 = L / 2 - 1.7f, f = L / 2;
    prism(body, {{c0, 0.42f}, {f - 0.05f, 0.42f}, {f, 0.6f}, {f, 1.4f}, {f - 0.25f, 2.05f}, {c0, 2.05f}},
          -W / 2, W / 2);
    prism(glass, {{c0 + 0.7f, 1.45f}, {f - 0.15f, 1.45f}, {f - 0.35f, 1.95f}, {c0 + 0.7f, 1.95f}},
          -W / 2 - 0.01f, W / 2 + 0.01f);
    const Vec3 n = glm::normalize(Vec3(0, 0.25f, 0.65f));
    pane(glass, Vec3(0, 1.46f, f - 0.015f) + n * 0.012f, Vec3(0, 1.98f, f - 0.215f) + n * 0.012f, W - 0.24f,
         n);
    pane(glass, {0, 1.52f, c0 - 0.01f}, {0, 1.88f, c0 - 0.01f}, 0.9f, {0, 0, -1});
    box(cargo, {0, 2.08f, c0 + 0.75f}, {W - 0.1f, 0.06f, 1.5f});
    // The box body with ribs, a bottom rail and a stripe.
    const float b0 = -L / 2, b1 = c0 - 0.12f, bm = (b0 + b1) * 0.5f, bl = b1 - b0;
    box(cargo, {0, 1.2f, bm}, {W, 1.5f, bl});
    for (int k = 0; k < 5; ++k)
        box(trim, {0, 1.2f, b0 + 0.05f + (bl - 0.1f) * float(k) / 4.0f}, {W + 0.03f, 1.44f, 0.06f});
    // The rear doors: their seam and two handles.
    box(dark, {0, 1.2f, b0 - 0.01f}, {0.03f, 1.3f, 0.02f});
    for (float s : {-0.12f, 0.12f}) beam(chrome, {s, 0.8f, b0 - 0.04f}, {s, 1.3f, b0 - 0.04f}, 0.04f);
    box(trim, {0, 0.5f, bm}, {W + 0.03f, 0.1f, bl});
    box(body, {0, 1.6f, bm}, {W + 0.02f, 0.2f, bl - 0.2f});
    // The front: bumper, grille with bars, lamps; the sides: tank, steps, mirrors.
    box(chrome, {0, 0.5f, f + 0.1f}, {W + 0.1f, 0.3f, 0.25f});
    box(dark, {0, 0.95f, f + 0.015f}, {W * 0.55f, 0.55f, 0.04f});
    for (float y : {0.8f, 0.95f, 1.1f}) box(chrome, {0, y, f + 0.035f}, {W * 0.55f, 0.04f, 0.04f});
    beam(chrome, {W / 2 - 0.15f, 0.7f, c0 - 0.05f}, {W / 2 - 0.15f, 2.5f, c0 - 0.05f}, 0.1f);
    for (int i = 0; i < 4; ++i) arch(trim, d, i, 0.6f);
    for (float s : {-1.0f, 1.0f}) {
        box(chrome, {s * 0.72f, 0.55f, 0.1f}, {0.34f, 0.34f, 0.9f});
        box(dark, {s * (W / 2 + 0.03f), 0.45f, c0 + 0.18f}, {0.2f, 0.05f, 0.36f});
        box(dark, {s * (W / 2 + 0.1f), 1.6f, f - 0.3f}, {0.06f, 0.38f, 0.14f});
        const Vec3 rear = carWheelPosition(d, s < 0 ? 2 : 3);
        box(dark, {rear.x, 0.2f, rear.z - carWheelRadius(d, 2) - 0.15f}, {0.46f, 0.42f, 0.03f});
        box(lens, carLampPosition(d, s), {0.3f, 0.2f, 0.05f});
        box(tail, {s * (W / 2 - 0.15f), 0.6f, -L / 2 - 0.015f}, {0.22f, 0.14f, 0.04f});
    }
    box(dark, {0, 0.42f, -L / 2 - 0.06f}, {W, 0.15f, 0.12f});
}

}  // namespace

float carWheelRadius(const game::VehicleLook& d, int i) {
    const bool rear = (i & 3) >= 2;
    return rear && d.rearWheelRadius > 0.0f ? d.rearWheelRadius : d.wheelRadius;
}

float carTyreWidth(const game::VehicleLook& d, int i) {
    const bool rear = (i & 3) >= 2;
    switch (d.shape) {
        case CarShape::Buggy:
            return rear ? 0.42f : 0.28f;
        case CarShape::Truck:
            return 0.4f;
        case CarShape::Pickup:
            break;
    }
    return 0.36f;
}

eng::Vec3 carWheelPosition(const game::VehicleLook& d, int i) {
    const bool rear = (i & 3) >= 2;
    const float side = (i & 1) ? 1.0f : -1.0f;
    const float W = d.hull.x, L = d.hull.z;
    float x = W / 2 - 0.1f, front = 0.33f * L, back = -0.33f * L;
    switch (d.shape) {
        case CarShape::Buggy:
            x = W / 2 - 0.02f, front = 0.34f * L, back = -0.3f * L;
            break;
        case CarShape::Truck:
            x = W / 2 - 0.12f, front = 0.34f * L, back = -0.33f * L;
            break;
        case CarShape::Pickup:
            break;
    }
    // Bigger wheels hang from higher up, so the body stays level.
    const float lift = carWheelRadius(d, i) - d.wheelRadius;
    return {side * x, lift, rear ? back : front};
}

eng::Vec3 carLampPosition(const game::VehicleLook& d, float side) {
    const float W = d.hull.x, H = d.hull.y, L = d.hull.z;
    switch (d.shape) {
        case CarShape::Buggy:
            return {side * 0.3f, 0.36f, L / 2 - 0.02f};
        case CarShape::Truck:
            return {side * W * 0.38f, 0.75f, L / 2 + 0.02f};
        case CarShape::Pickup:
            break;
    }
    return {side * W * 0.34f, H * 0.68f, L / 2 + 0.02f};
}

eng::SceneObject& carBody(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& d) {
    eng::SceneObject& look = scene.create("Body", &parent);
    Paint paint;
    switch (d.shape) {
        case CarShape::Pickup:
            pickup(paint, d);
            break;
        case CarShape::Buggy:
            buggy(paint, d);
            break;
        case CarShape::Truck:
            truck(paint, d);
            break;
    }
    paint.draw(scene, look);
    return look;
}

void carWheel(eng::Scene& scene, eng::SceneObject& pivot, const game::VehicleLook& d, int i) {
    const float r = carWheelRadius(d, i), w = carTyreWidth(d, i);
    const int sides = r >= 0.45f ? 16 : 14;
    Paint paint;
    // The tyre: a polygon drum with two staggered rows of tread blocks.
    Mesh& tyre = paint("Tyre", kTyre);
    prism(tyre, polygon(r - 0.05f, sides), -w / 2, w / 2);
    const float block = 0.34f * 2.0f * kPi * r / float(sides);
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * kPi * (float(k) + 0.5f) / float(sides);
        const Vec3 radial(0, std::sin(a), std::cos(a)), along(0, std::cos(a), -std::sin(a));
        const float x = (k % 2 ? 1.0f : -1.0f) * w * 0.2f;
        obox(tyre, Vec3(x, 0, 0) + radial * (r - 0.035f), {w * 0.3f, 0, 0}, radial * 0.035f, along * block);
    }
    // The rim, its hub and five lugs on each face, so that its spin shows.
    Mesh& rim = paint("Rim", kRim);
    prism(rim, polygon(r * 0.58f, 10), -w / 2 - 0.01f, w / 2 + 0.01f);
    Mesh& hub = paint("Hub", kDark);
    prism(hub, polygon(r * 0.2f, 6), -w / 2 - 0.03f, w / 2 + 0.03f);
    for (int k = 0; k < 5; ++k) {
        const float a = 2.0f * kPi * float(k) / 5.0f;
        const Vec3 at(0, std::sin(a) * r * 0.38f, std::cos(a) * r * 0.38f);
        for (float s : {-1.0f, 1.0f}) box(hub, at + Vec3(s * (w / 2 + 0.015f), 0, 0), {0.02f, 0.08f, 0.08f});
    }
    paint.draw(scene, pivot);
}

void SuspensionStrut::lateUpdate() {
    eng::SceneObject* parent = object().parent();
    eng::SceneObject* pivot = wheel.get();
    if (!pivot || !parent) return;
    // The wheel pivot is normally the strut's sibling: its local position is
    // already in the strut's parent's space.
    const Vec3 bottom =
        pivot->parent() == parent ? pivot->localPosition() : parent->inverseTransformPoint(pivot->position());
    // A wheel that has not moved leaves the strut as it is.
    if (posed_ && bottom == posedBottom_ && mount == posedMount_) return;
    posed_ = true;
    posedBottom_ = bottom;
    posedMount_ = mount;
    const Vec3 d = mount - bottom;
    length_ = glm::length(d);
    if (length_ < 1e-4f) return;
    object().setLocalPosition((mount + bottom) * 0.5f);
    const Vec3 dn = d / length_;
    const Vec3 turn = glm::cross(eng::axis::up, dn);
    const float s = glm::length(turn);
    object().setLocalRotation(
        s < 1e-5f ? eng::identityRotation()
                  : eng::angleAxis(glm::degrees(std::atan2(s, glm::dot(eng::axis::up, dn))), turn / s));
    object().setLocalScale({1.0f, length_, 1.0f});
}

void carStruts(eng::Scene& scene, eng::SceneObject& car, const game::VehicleLook& d) {
    auto rod = eng::Mesh::box({0.08f, 1.0f, 0.08f});
    for (int i = 0; i < 4; ++i) {
        eng::SceneObject* pivot = car.findChild(fmt::format("Wheel{}", i));
        if (!pivot) continue;
        const Vec3 at = carWheelPosition(d, i);
        eng::SceneObject& strut = scene.create(fmt::format("Strut{}", i), &car);
        gameplay::visual(scene, &strut, "Spring", rod, {0, 0, 0}, kSpring, false);
        strut.add<SuspensionStrut>([&](SuspensionStrut& s) {
            s.wheel = pivot;
            s.mount = {at.x * 0.55f, at.y + 0.45f, at.z};
        });
        // Starts at the rest pose, for models that are never simulated.
        strut.setLocalPosition({at.x * 0.775f, at.y + 0.45f - (0.45f + kCarWheelRestDrop) * 0.5f, at.z});
    }
}

}  // namespace content
