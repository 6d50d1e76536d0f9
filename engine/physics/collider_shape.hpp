#pragma once
// The collider shape lives in internal/ with the other headers that name
// Bullet types; this name stays for the physics world's source, which
// includes it by its old path.
#include "engine/physics/internal/collider_shape.hpp"
