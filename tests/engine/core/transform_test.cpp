// The transform hierarchy in the game's axes: x right, y up, z forward,
// left-handed; +x rotation pitches the front down, +y turns right.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

using eng::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, AxisConvention) {
    struct Case {
        Vec3 euler;
        Vec3 forwardAfter;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // turns right
        {{0, -90, 0}, {-1, 0, 0}},  // turns left
        {{90, 0, 0}, {0, -1, 0}},   // pitches the front down
        {{0, 0, 90}, {0, 0, 1}},    // roll keeps the forward axis
    };
    for (const auto& c : cases) expectNear(eng::fromEuler(c.euler) * eng::axis::forward, c.forwardAfter);
    // Rolling +90 about z moves the up axis to the left, as in the left-handed frame.
    expectNear(eng::fromEuler({0, 0, 90}) * eng::axis::up, {-1, 0, 0});
}

TEST(Transform, EulerRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        const eng::Quat q = eng::fromEuler(e);
        const eng::Quat back = eng::fromEuler(eng::toEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        expectNear(eng::toEuler(q), e, 1e-2f);
    }
}

TEST(Transform, HierarchyAndReparenting) {
    eng::testing::Harness h;
    eng::SceneObject *parent = nullptr, *child = nullptr, *other = nullptr;
    h.build([&](eng::Scene& s) {
        parent = &s.create("Parent");
        child = &s.create("Child", parent);
        other = &s.create("Other");
    });
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    child->setLocalPosition({0, 0, 2});  // 2 ahead of a parent that faces right
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->forward(), {1, 0, 0});

    child->setPosition({10, 5, 0});
    expectNear(child->localPosition(), {0, 5, 0});

    other->setPosition({0, 0, 5});
    other->setParent(parent, true);
    expectNear(other->position(), {0, 0, 5});
    expectNear(other->forward(), {0, 0, 1});

    other->setParent(nullptr, false);
    expectNear(other->position(), other->localPosition());
    EXPECT_EQ(parent->childCount(), 1u);

    child->setParent(nullptr);
    parent->setParent(child);
    EXPECT_EQ(child->parent(), nullptr);
    child->setParent(parent);  // would make a loop
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(h.log().contains("own descendant"));

    eng::SceneObject& r = *h.engine().find("Child");
    r.setEulerAngles({0, 0, 0});
    r.rotate({0, 30, 0});
    r.rotate({0, 60, 0});
    expectNear(r.forward(), {1, 0, 0});
    expectNear(r.eulerAngles(), {0, 90, 0}, 1e-2f);
}
