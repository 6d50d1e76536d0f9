/*
 * Carries out the settings panel's choices and switches the two on-screen control layouts.
 * Steering and shadow choices write the store and then redraw the highlight from the stored value,
 * so the store alone decides what is shown as chosen. Sound on or off goes to the master volume
 * without being stored, so its highlight is set directly. The sliders go through the shared sound
 * volume functions, which save and apply in one call. The layout switch only shows, hides and
 * enables objects, and keeps no record of the current layout.
 */
#include "frontend/settings_controller.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicles/steering_settings.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/slider.hpp"
#include "frontend/sound_volumes.hpp"

namespace game {

namespace {

constexpr eng::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Accepts a null image, so callers can pass optional references without checking them first.
void tint(eng::ui::Image* image, const eng::Vec4& color) {
    if (image) image->color = color;
}

// The sound options are held as scene objects, not images, so the image is looked up on each use;
// an unset object gives null, which tint ignores.
eng::ui::Image* imageOf(const eng::Ref<eng::SceneObject>& object) {
    return object ? object->get<eng::ui::Image>() : nullptr;
}

}  // namespace

// Registers the methods under text names; a name must stay in step with whatever refers to it.
// CheckShadows has no entry, as start and chooseShadows call it directly. HelpButtonClick and
// ShowHelp are two names for one action, as are CloseHelpDialog and CloseHelp.
void SettingsController::declareOperations(eng::Operations<SettingsController>& ops) {
    ops.add("UIControls", &SettingsController::UIControls);
    ops.add("SteeringController", &SettingsController::SteeringController);
    ops.add("TiltController", &SettingsController::TiltController);
    ops.add("CheckControls", &SettingsController::CheckControls);
    ops.add("ShadowsHigh", &SettingsController::ShadowsHigh);
    ops.add("ShadowsLow", &SettingsController::ShadowsLow);
    ops.add("ShadowsOff", &SettingsController::ShadowsOff);
    ops.add("GraphicsSettingsButtonClick", &SettingsController::GraphicsSettingsButtonClick);
    ops.add("CloseGraphicsSettings", &SettingsController::CloseGraphicsSettings);
    ops.add("SoundOn", &SettingsController::SoundOn);
    ops.add("SoundOff", &SettingsController::SoundOff);
    ops.add("MusicVolumeChanged", &SettingsController::MusicVolumeChanged);
    ops.add("EffectsVolumeChanged", &SettingsController::EffectsVolumeChanged);
    ops.add("ControlsSettingsButtonClick", &SettingsController::ControlsSettingsButtonClick);
    ops.add("CloseControlsSettings", &SettingsController::CloseControlsSettings);
    ops.add("SoundSettingsButtonClick", &SettingsController::SoundSettingsButtonClick);
    ops.add("CloseSoundSettings", &SettingsController::CloseSoundSettings);
    ops.add("HelpButtonClick", &SettingsController::HelpButtonClick);
    ops.add("ShowHelp", &SettingsController::ShowHelp);
    ops.add("CloseHelpDialog", &SettingsController::CloseHelpDialog);
    ops.add("CloseHelp", &SettingsController::CloseHelp);
    ops.add("OpenHelpPage", &SettingsController::OpenHelpPage);
    ops.add("closeSettings", &SettingsController::closeSettings);
}

// Both the sound holder and its button source may be unset; the button then works silently.
void SettingsController::click() const {
    if (sound && sound->ButtonSound) sound->ButtonSound->Play();
}

void SettingsController::start() {
    tint(imageOf(SoundOnImage), HighlightColor);
    tint(imageOf(SoundOFFImage), kWhite);
    const SoundVolumes volumes = readSoundVolumes(engine().store());
    // Set without notifying, so that filling in the saved values does not count as a move by the
    // player, which would save the volumes again.
    if (auto* s = MusicSlider.get()) s->setValueWithoutNotify(volumes.music);
    if (auto* s = EffectsSlider.get()) s->setValueWithoutNotify(volumes.effects);
    CheckControls();
    CheckShadows();
}

// Each image is tinted on every call, so the old highlight goes as the new one appears. A stored 1
// gives white, highlighted, white; a value outside 0 to 2 leaves all three white.
void SettingsController::CheckShadows() {
    const int chosen = engine().store().getInt(keys::Shadows);
    tint(ShadowsHighImage.get(), chosen == 0 ? HighlightColor : kWhite);
    tint(ShadowsLowImage.get(), chosen == 1 ? HighlightColor : kWhite);
    tint(ShadowsOffImage.get(), chosen == 2 ? HighlightColor : kWhite);
}

void SettingsController::chooseShadows(int quality) {
    click();
    show(GraphicsScreen, false);
    // Must come before CheckShadows, which reads the choice back from the store and would
    // otherwise highlight the old one.
    engine().store().setInt(keys::Shadows, quality);
    CheckShadows();
}

void SettingsController::GraphicsSettingsButtonClick() {
    click();
    show(GraphicsScreen, true);
}
void SettingsController::CloseGraphicsSettings() {
    click();
    show(GraphicsScreen, false);
}

// Plays no click: a slider can report many values during one drag.
void SettingsController::MusicVolumeChanged(float volume) {
    saveSoundVolume(engine(), eng::audio::Bus::Music, volume);
}

void SettingsController::EffectsVolumeChanged(float volume) {
    saveSoundVolume(engine(), eng::audio::Bus::Effects, volume);
}

void SettingsController::CheckControls() {
    // All three are reset first, so the switch needs to tint only the chosen one and at most one
    // stays highlighted.
    tint(UI_Image.get(), kWhite);
    tint(Steering_Image.get(), kWhite);
    tint(Tilt_Image.get(), kWhite);
    switch (engine().store().getInt(keys::Controls)) {
        case 0:
            tint(UI_Image.get(), HighlightColor);
            break;
        case 1:
            tint(Steering_Image.get(), HighlightColor);
            break;
        case 2:
            tint(Tilt_Image.get(), HighlightColor);
            break;
        default:
            break;
    }
}

void SettingsController::choose(int scheme) {
    click();
    eng::SteeringSettings& steering = eng::SteeringSettings::of(engine());
    // Both flags are written each time, so the previous scheme is switched off and the two are
    // never on together: scheme 0 gives false and false, 1 turns on only the wheel, 2 only the
    // accelerometer.
    steering.steeringWheel = scheme == 1;
    steering.accelerometer = scheme == 2;
    show(ControlsScreen, false);
    // Stored before CheckControls, which takes the highlight from the store.
    engine().store().setInt(keys::Controls, scheme);
    CheckControls();
}

// The master volume is separate from the saved music and effects volumes, so switching off and on
// again leaves the slider settings intact.
void SettingsController::setSound(bool on) {
    click();
    eng::audio::setMasterVolume(on ? 1.0f : 0.0f);
    show(SoundScreen, false);
    tint(imageOf(SoundOnImage), on ? HighlightColor : kWhite);
    tint(imageOf(SoundOFFImage), on ? kWhite : HighlightColor);
}

void SettingsController::ControlsSettingsButtonClick() {
    click();
    show(ControlsScreen, true);
}
void SettingsController::CloseControlsSettings() {
    click();
    show(ControlsScreen, false);
}
void SettingsController::SoundSettingsButtonClick() {
    click();
    show(SoundScreen, true);
}
void SettingsController::CloseSoundSettings() {
    click();
    show(SoundScreen, false);
}
void SettingsController::ShowHelp() {
    click();
    show(HelpScreen, true);
}
void SettingsController::CloseHelp() {
    click();
    show(HelpScreen, false);
}
void SettingsController::OpenHelpPage() {
    click();
    engine().app().openUrl(HelpPage);
}
// Hides the object that carries this controller, not just a sub-panel.
void SettingsController::closeSettings() {
    click();
    object().setActive(false);
}

// Sets only the two top-level groups; the other objects and the touch panel keep their configured
// state until a layout is chosen.
void ChangeController::start() {
    show(Joysticks, false);
    show(Buttons, true);
}

void ChangeController::ButtonControlsOn() {
    show(Buttons, true);
    show(Joysticks, false);
    show(ButtonControls, true);
    show(JoystickControls, false);
    show(WheelingButton, true);
    if (TouchPanel) TouchPanel->setEnabled(true);
    eng::log::info("Contols changed to Buttons.");
}

// Sets the same objects as ButtonControlsOn, each to the opposite state. An object added to one
// method needs its counterpart in the other, or it stays behind after a switch.
void ChangeController::JoystickControlsOn() {
    show(Buttons, false);
    show(Joysticks, true);
    show(ButtonControls, false);
    show(JoystickControls, true);
    show(WheelingButton, false);
    if (TouchPanel) TouchPanel->setEnabled(false);
    eng::log::info("Contols changed to Joystick.");
}

}  // namespace game
