/*
 * Carries a four-colour palette from a selector to the widgets through the store, with no direct
 * link between them. UI_ColorSelector writes its block when it differs from the last one it
 * published, and UI_ColorApply reads the store back every update and paints the widgets on its
 * object. Saving and loading share one entry order and key table, so each colour returns to the
 * field it came from.
 */
#include "ui/ui_color_theme.hpp"

#include <array>
#include <string>

#include "common/base/saved_keys.hpp"
#include "engine/core/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text.hpp"

namespace game {
namespace {

// The index pairs each field with the theme colour name at the same place in the key table, so the
// order must match. The pointers reach into b and are valid only while it lives.
std::array<eng::Vec4*, 4> entries(UIColorBlock& b) {
    return {&b.MainColor, &b.SecondaryColor, &b.TextColor, &b.SecondaryTextColor};
}

// The sixteen store keys, made once: the palette is published and read every
// frame, and building the key strings each time cost more than the store.
const std::string& key(size_t entry, size_t channel) {
    static const auto table = [] {
        std::array<std::array<std::string, keys::ColourChannels.size()>, keys::ThemeColours.size()> t;
        for (size_t e = 0; e < t.size(); ++e)
            for (size_t c = 0; c < t[e].size(); ++c)
                t[e][c] = keys::colourKey(keys::ThemeColours[e], keys::ColourChannels[c]);
        return t;
    }();
    return table[entry][channel];
}

}  // namespace

void storeColorBlock(eng::Store& store, const UIColorBlock& block) {
    // entries() needs a mutable block, hence the copy.
    UIColorBlock copy = block;
    const auto colours = entries(copy);
    for (size_t e = 0; e < colours.size(); ++e)
        for (size_t c = 0; c < keys::ColourChannels.size(); ++c)
            store.setFloat(key(e, c), (*colours[e])[static_cast<int>(c)]);
}

UIColorBlock loadColorBlock(const eng::Store& store) {
    UIColorBlock block;
    const auto colours = entries(block);
    for (size_t e = 0; e < colours.size(); ++e)
        for (size_t c = 0; c < keys::ColourChannels.size(); ++c)
            (*colours[e])[static_cast<int>(c)] = store.getFloat(key(e, c));
    return block;
}

eng::Vec4 invertedColor(eng::Vec4 c) {
    // Alpha becomes 1 whatever it was: (0.2, 0.5, 1, 0.3) turns into (0.8, 0.5, 0, 1).
    return {1.0f - c.x, 1.0f - c.y, 1.0f - c.z, 1.0f};
}

namespace {
bool sameBlock(const UIColorBlock& a, const UIColorBlock& b) {
    return a.MainColor == b.MainColor && a.SecondaryColor == b.SecondaryColor && a.TextColor == b.TextColor &&
           a.SecondaryTextColor == b.SecondaryTextColor;
}
}  // namespace

void UI_ColorSelector::publish() {
    // Compares with the block last written here, not with the store. The flag makes the first
    // publish happen even if the block equals the initial published_.
    if (hasPublished_ && sameBlock(published_, SelectedColorBlock)) return;
    storeColorBlock(engine().store(), SelectedColorBlock);
    published_ = SelectedColorBlock;
    hasPublished_ = true;
}

void UI_ColorSelector::awake() {
    hasPublished_ = false;  // a clone copies the fields: it publishes afresh
    publish();
}

void UI_ColorSelector::update() {
    publish();
}

void UI_ColorApply::update() {
    const UIColorBlock palette = loadColorBlock(engine().store());
    MainColor = palette.MainColor;
    SecondaryColor = palette.SecondaryColor;
    TextColor = palette.TextColor;
    SecondaryTextColor = palette.SecondaryTextColor;

    const bool main = Type == ContentType::Main;
    const eng::Vec4 own = main ? MainColor : SecondaryColor;
    const eng::Vec4 other = main ? SecondaryColor : MainColor;
    // A button takes precedence over an image on the same object, and Inverted does not affect it.
    if (auto* button = getComponent<eng::ui::Button>()) {
        button->colors.normalColor = own;
        button->colors.highlightedColor = own;
        button->colors.pressedColor = other;
    } else if (auto* image = getComponent<eng::ui::Image>()) {
        image->color = Inverted ? invertedColor(own) : own;
    }
    // Checked separately, so a text is coloured as well as a button or image beside it.
    if (auto* text = getComponent<eng::ui::Text>()) {
        const eng::Vec4 c = main ? TextColor : SecondaryTextColor;
        text->color = Inverted ? invertedColor(c) : c;
    }
}

}  // namespace game
