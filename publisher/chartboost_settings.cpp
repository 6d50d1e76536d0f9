/*
 * Returns mutable references into the current engine's record, so an assignment through them lasts
 * for that engine.
 */
#include "publisher/chartboost_settings.hpp"

#include "engine/core/class_wide.hpp"

namespace game {

std::string& ChartboostSettings::AndroidAppID() {
    return eng::currentService<ClassWide>().AndroidAppID;
}

std::string& ChartboostSettings::AndroidAppSignature() {
    return eng::currentService<ClassWide>().AndroidAppSignature;
}

}  // namespace game
