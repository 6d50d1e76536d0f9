#pragma once
// The Vungle network's handler: it initialises the client with the
// publisher's Android application id and logs the network's callbacks (ad
// started, ad finished, playable state changed, client initialised); the
// ad placement policy asks it for a cached ad and plays the Android
// placement.
namespace game {

class VungleAdHandler {
public:
    static void Initialize();
    // Logs both placement ids, then whether the client has an ad for the
    // Android placement.
    static bool HasCachedAd();
    // Plays the Android placement (true when it was shown).
    static bool ShowVideoAd();
    // Kept for the network's other placements; they do nothing.
    static void ShowVideoAdIncentivized() {}
    static void ShowVideoAdCustomized() {}
};

}  // namespace game
