#include "publisher/chartboost_settings.hpp"

namespace game {

namespace {
// Placeholders until a settings document gives the publisher's own ids.
constexpr const char* kPlaceholderAppID = "5f2b9c41e7a3d86b04c1f9a2";
constexpr const char* kPlaceholderAppSignature = "8c3e1f7a9b2d4e6f0a1c3e5b7d9f1a3c5e7b9d1f";
}  // namespace

std::string ChartboostSettings::AndroidAppID = kPlaceholderAppID;
std::string ChartboostSettings::AndroidAppSignature = kPlaceholderAppSignature;

void ChartboostSettings::ResetForTests() {
    AndroidAppID = kPlaceholderAppID;
    AndroidAppSignature = kPlaceholderAppSignature;
}

}  // namespace game
