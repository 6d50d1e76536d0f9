#pragma once
// The publisher services keep class-wide state for the whole run. Tests call
// resetPublisherState() between cases to start from a fresh run: settings
// records and key tables are loaded again, the advertisement settings
// handler reads its documents again, and the ad layer's fields return to
// their start values. Singleton<T> bases are reset per class
// (T::ResetForTests()).
namespace game {

void resetPublisherState();

}  // namespace game
