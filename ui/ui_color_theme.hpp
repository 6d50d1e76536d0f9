#pragma once
// The interface colour theme: one object per scene publishes a palette of
// four colours into the saved-progress store (when it wakes and in every
// frame its palette differs from what it last wrote), and every themed
// widget, in any scene, paints itself from the store every frame. A palette
// change therefore shows everywhere at once and survives restarts.
//
// The store keys are an entry name followed by a channel letter:
// "MainColorR" .. "SecondaryTextColorA" (sixteen floats; a missing key reads
// 0, so a widget themed before any palette was published is transparent
// black, and an inverted one opaque white).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Store;
}

namespace game {

struct UIColorBlock {
    eng::Vec4 MainColor{0, 0, 0, 0};           // main surfaces
    eng::Vec4 SecondaryColor{0, 0, 0, 0};      // accents
    eng::Vec4 TextColor{0, 0, 0, 0};           // text on main surfaces
    eng::Vec4 SecondaryTextColor{0, 0, 0, 0};  // text on accents
};

// Which half of the palette a themed widget uses.
enum class ContentType { Main = 0, Secondary = 1 };

// Writes `block` to the store's sixteen keys, entry by entry, R G B A.
void storeColorBlock(eng::Store& store, const UIColorBlock& block);
// Reads the sixteen keys back (each missing channel reads 0).
UIColorBlock loadColorBlock(const eng::Store& store);
// (1 - r, 1 - g, 1 - b) with alpha 1.
eng::Vec4 invertedColor(eng::Vec4 c);

class UI_ColorSelector : public eng::Behaviour<UI_ColorSelector> {
public:
    static constexpr std::string_view kTypeName = "UI_ColorSelector";
    UIColorBlock SelectedColorBlock;
    // Also publishes when it wakes, so widgets themed in the same frame
    // already find the palette.
    void awake() override;
    void update() override;

private:
    // The palette last written, so an unchanged one costs the frame no writes.
    UIColorBlock published_{};
    bool hasPublished_ = false;
    void publish();
};

// Paints the button, image and text on its own object from the published
// palette, every frame. A button takes the state colours (normal and
// highlighted: its half of the palette, pressed: the other half; inversion
// does not apply), and then its image is left alone; otherwise an image is
// painted with its half's surface colour. A text is painted with its half's
// text colour in either case. `Inverted` paints images and texts with the
// inverse colour.
class UI_ColorApply : public eng::Behaviour<UI_ColorApply> {
public:
    static constexpr std::string_view kTypeName = "UI_ColorApply";
    ContentType Type = ContentType::Main;
    bool Inverted = false;
    void update() override;

private:
    eng::Vec4 MainColor{};
    eng::Vec4 SecondaryColor{};
    eng::Vec4 TextColor{};
    eng::Vec4 SecondaryTextColor{};
};

}  // namespace game
