#pragma once
// Vectors and rotations in the game's axis convention: x right, y up,
// z forward, left-handed. A positive rotation about the right axis pitches
// the front down; a positive rotation about the up axis turns right.
//
// glm's rotation formulas applied to these coordinates give exactly that
// behaviour (rotating +90 degrees about y maps forward (0,0,1) to right
// (1,0,0)), so the engine uses glm as it is and converts only at the physics
// and rendering boundaries.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
}  // namespace axis

inline Quat identityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation of `degrees` about `axisDir` (left-handed sense of the convention).
Quat angleAxis(float degrees, const Vec3& axisDir);

// Euler angles in degrees: the rotation turns about z, then about x, then
// about y (each about the fixed parent axes): q = ry * rx * rz.
Quat fromEuler(const Vec3& degrees);
// The inverse of fromEuler; each angle in [0, 360).
Vec3 toEuler(const Quat& q);

// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
// Wraps an angle in degrees into (-180, 180].
float signedDegrees(float degrees);

}  // namespace eng
