// The axis conversion between the game's left-handed axes and Bullet's.
#include "engine/physics/internal/bullet_convert.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <gtest/gtest.h>

namespace {

using eng::Quat;
using eng::Vec3;

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(BulletConvert, RotationsMapDirectionsTheSameWayOnBothSides) {
    const Quat rotations[] = {eng::angleAxis(90.0f, eng::axis::up), eng::angleAxis(30.0f, eng::axis::right),
                              eng::angleAxis(-70.0f, eng::axis::forward),
                              eng::fromEuler({12.0f, 200.0f, -35.0f}),
                              eng::angleAxis(123.0f, glm::normalize(Vec3(1.0f, -2.0f, 0.5f)))};
    const Vec3 directions[] = {eng::axis::forward, eng::axis::right, eng::axis::up, Vec3(0.3f, -1.2f, 2.5f)};
    for (const Quat& q : rotations) {
        EXPECT_NEAR(
            glm::length(glm::vec4(q.w, q.x, q.y, q.z) -
                        glm::vec4(eng::bt::fromBt(eng::bt::toBt(q)).w, eng::bt::fromBt(eng::bt::toBt(q)).x,
                                  eng::bt::fromBt(eng::bt::toBt(q)).y, eng::bt::fromBt(eng::bt::toBt(q)).z)),
            0.0f, 1e-6f);
        for (const Vec3& v : directions) {
            // Rotating in the game then converting equals converting then rotating in Bullet.
            const btVector3 inBullet = btTransform(eng::bt::toBt(q)) * eng::bt::toBt(v);
            expectNear(eng::bt::fromBt(inBullet), q * v);
            // And back: Bullet's rotation read in the game's axes.
            const btQuaternion bq = eng::bt::toBt(q);
            expectNear(eng::bt::fromBt(quatRotate(bq, eng::bt::toBt(v))), eng::bt::fromBt(bq) * v);
        }
    }
}

TEST(BulletConvert, AxialVectorsFollowTheRotationAxis) {
    // A turn to the right (positive about up) is a rotation about +y in the
    // game; the same turn in Bullet's axes has the axis the conversion gives.
    const Quat turnRight = eng::angleAxis(40.0f, eng::axis::up);
    const btQuaternion b = eng::bt::toBt(turnRight);
    const Vec3 axisInGame = eng::bt::axialFromBt(b.getAxis());
    expectNear(axisInGame * float(b.getAngle()), eng::axis::up * glm::radians(40.0f));
    // Torque = r x F computed on either side agrees.
    const Vec3 r(1.0f, 0.2f, -0.5f), f(0.0f, 0.0f, 10.0f);
    expectNear(eng::bt::axialFromBt(eng::bt::toBt(r).cross(eng::bt::toBt(f))), glm::cross(r, f));
}

}  // namespace
