#pragma once
// A small picture of a level, drawn from its data: the ground in the colour
// of its terrain, its route from above as a road with its kerbs, the start
// and the chequered finish. The level selection shows it on each button.
#include <memory>

#include "content/levels/level_data.hpp"
#include "engine/widgets/image.hpp"

namespace content {

std::shared_ptr<const eng::ui::Picture> levelPicture(const LevelData& level, int width = 144,
                                                     int height = 96);

}  // namespace content
