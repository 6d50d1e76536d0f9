#pragma once
// The Chartboost client's own identifiers record. The advertisement settings
// document sets the Android application id and signature for the run.
#include <string>

namespace game {

class ChartboostSettings {
public:
    static std::string AndroidAppID;
    static std::string AndroidAppSignature;

    static void ResetForTests();
};

}  // namespace game
