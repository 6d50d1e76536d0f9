/*
 * Clears, in one call, the class-wide state of seven publisher classes, from the ad layer to the
 * single-instance component; another class with such state is reset here only once its own call is
 * added.
 */
#include "publisher/publisher_state.hpp"

#include "publisher/ad_initializer.hpp"
#include "publisher/advertisement_handler.hpp"
#include "publisher/applovin_sdk_keys.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/single_instance_component.hpp"
#include "publisher/zelk_gameplay_settings.hpp"
#include "publisher/zelk_settings.hpp"

namespace game {

void resetPublisherState() {
    AdInitializer::ResetForTests();
    AdvertisementHandler::ResetForTests();
    ZELKSettings::ResetForTests();
    ZELKGameplaySettings::ResetForTests();
    AppLovinSdkKeys::ResetForTests();
    ChartboostSettings::ResetForTests();
    SingleInstanceComponent::ResetForTests();
}

}  // namespace game
