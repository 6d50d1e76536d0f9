#include "engine/core/math.hpp"

#include <cmath>

namespace eng {

Quat angleAxis(float degrees, const Vec3& axisDir) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axisDir));
}

Quat fromEuler(const Vec3& d) {
    const Quat rx = angleAxis(d.x, axis::right);
    const Quat ry = angleAxis(d.y, axis::up);
    const Quat rz = angleAxis(d.z, axis::forward);
    return ry * rx * rz;
}

float wrapDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float signedDegrees(float degrees) {
    float a = wrapDegrees(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

Vec3 toEuler(const Quat& q) {
    // For m = Ry * Rx * Rz: m[row1][col2] = -sin(x), m[row0][col2] = sin(y)cos(x),
    // m[row2][col2] = cos(y)cos(x), m[row1][col0] = cos(x)sin(z), m[row1][col1] = cos(x)cos(z).
    // glm matrices index [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = m12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace eng
