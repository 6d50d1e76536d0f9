#pragma once
// The settings panel: how the cars are steered, sound on or off, the help
// page; and ChangeController, the bicycle's two on-screen control layouts.
//
// Steering schemes ("Controls", int): 0 on-screen buttons (also when the key
// is missing), 1 steering wheel, 2 tilt. Choosing one sets the car package's
// two global flags (eng::SteeringSettings) for the rest of the run, hides the
// steering sub-panel, stores the value and refreshes the highlight: the
// chosen option's image is tinted dark brown (34, 30, 11), the others white; a
// stored value outside 0..2 highlights none. The flags are not read back at
// the next start: the package's defaults hold until the player chooses again.
//
// Shadows ("Shadows", int): 0 high (also when the key is missing), 1 low,
// 2 off. Choosing one stores it (the renderer follows the stored value at
// once), hides the graphics sub-panel and highlights the chosen option.
//
// Sound on / off sets the engine's master volume to 1 / 0 for the run (not
// stored); the panel shows the on option highlighted whenever it starts.
// It stays the master switch: beside it the music and effects sliders set
// the two volumes under it, saved at once (frontend/sound_volumes.hpp) and
// shown at their saved values when the panel starts; moving one makes no
// button sound.
//
// The help page is a sub-panel; its link opens through the platform's
// web-address service, which only hands on http and https addresses.
//
// Every button operation plays the scene's button sound first.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/slider.hpp"
#include "frontend/sound_controller.hpp"

namespace eng::ui {
class Image;
}

namespace game {

class SettingsController : public eng::Behaviour<SettingsController> {
public:
    static constexpr std::string_view kTypeName = "SettingsController";
    static constexpr eng::Vec4 HighlightColor{0.13333334f, 0.11764706f, 0.043137256f, 1.0f};

    eng::Ref<SoundController> sound;
    eng::Ref<eng::SceneObject> HelpScreen;
    eng::Ref<eng::SceneObject> SoundScreen;
    eng::Ref<eng::SceneObject> ControlsScreen;
    eng::Ref<eng::SceneObject> SoundOnImage;
    eng::Ref<eng::SceneObject> SoundOFFImage;
    eng::Ref<eng::ui::Image> UI_Image;
    eng::Ref<eng::ui::Image> Steering_Image;
    eng::Ref<eng::ui::Image> Tilt_Image;
    eng::Ref<eng::ui::Slider> MusicSlider;
    eng::Ref<eng::ui::Slider> EffectsSlider;
    eng::Ref<eng::SceneObject> GraphicsScreen;
    eng::Ref<eng::ui::Image> ShadowsHighImage;
    eng::Ref<eng::ui::Image> ShadowsLowImage;
    eng::Ref<eng::ui::Image> ShadowsOffImage;
    // The page the help screen's link opens.
    std::string HelpPage = "https://www.example.com/offroad/help";

    void start() override;

    void UIControls() { choose(0); }
    void SteeringController() { choose(1); }
    void TiltController() { choose(2); }
    void CheckControls();
    void ShadowsHigh() { chooseShadows(0); }
    void ShadowsLow() { chooseShadows(1); }
    void ShadowsOff() { chooseShadows(2); }
    void CheckShadows();
    void GraphicsSettingsButtonClick();
    void CloseGraphicsSettings();
    void SoundOn() { setSound(true); }
    void SoundOff() { setSound(false); }
    void MusicVolumeChanged(float volume);
    void EffectsVolumeChanged(float volume);
    void ControlsSettingsButtonClick();
    void CloseControlsSettings();
    void SoundSettingsButtonClick();
    void CloseSoundSettings();
    void HelpButtonClick() { ShowHelp(); }
    void ShowHelp();
    void CloseHelpDialog() { CloseHelp(); }
    void CloseHelp();
    void OpenHelpPage();
    void closeSettings();

    static void declareOperations(eng::Operations<SettingsController>& ops);

private:
    void click() const;
    void choose(int scheme);
    void chooseShadows(int quality);
    void setSound(bool on);
};

class ChangeController : public eng::Behaviour<ChangeController> {
public:
    static constexpr std::string_view kTypeName = "ChangeController";

    eng::Ref<eng::SceneObject> Buttons;
    eng::Ref<eng::SceneObject> ButtonControls;
    eng::Ref<eng::SceneObject> Joysticks;
    eng::Ref<eng::SceneObject> JoystickControls;
    eng::Ref<eng::SceneObject> WheelingButton;
    // The bicycle's touch-control panel on the same object (enabled with the
    // button layout); empty until the bicycle has one.
    eng::Ref<eng::Component> TouchPanel;

    void start() override;
    void ButtonControlsOn();
    void JoystickControlsOn();

    static void declareOperations(eng::Operations<ChangeController>& ops) {
        ops.add("ButtonControlsOn", &ChangeController::ButtonControlsOn);
        ops.add("JoystickControlsOn", &ChangeController::JoystickControlsOn);
    }
};

}  // namespace game
