#pragma once
// The one place where the game's axes meet Bullet's.
//
// The game uses x right, y up, z forward, left-handed (math.hpp). Bullet is
// right-handed, so its z axis points the other way: a point or direction
// converts by negating z. The mirror that maps one frame onto the other has
// determinant -1, so
//  - a rotation of angle a about axis (x, y, z) becomes a rotation of the same
//    angle about (-x, -y, z): the quaternion (w, x, y, z) becomes (w, -x, -y, z);
//  - angular quantities (angular velocity, torque: axis-times-rate vectors)
//    convert like the quaternion's axis, (x, y, z) -> (-x, -y, z).
// Each conversion is its own inverse. Nothing else in the engine flips axes
// for the physics.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.hpp"

namespace eng::bt {

// Points and directions (positions, velocities, forces, offsets).
inline btVector3 toBt(const Vec3& v) {
    return btVector3(v.x, v.y, -v.z);
}
inline Vec3 fromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), -v.z());
}

// Rotations.
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(-q.x, -q.y, q.z, q.w);
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat(q.w(), -q.x(), -q.y(), q.z());
}

// Axial vectors: angular velocity, torque, angular impulse.
inline btVector3 axialToBt(const Vec3& v) {
    return btVector3(-v.x, -v.y, v.z);
}
inline Vec3 axialFromBt(const btVector3& v) {
    return Vec3(-v.x(), -v.y(), v.z());
}

// A pose (world position and rotation).
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace eng::bt
