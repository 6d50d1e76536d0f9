#pragma once
// An image widget: a coloured rectangle, optionally showing a picture.
//
// What the renderer draws, inside the widget's screen rectangle, in
// drawColor() (graphic.hpp):
//  - `picture` when set (a picture made in code, such as a downloaded icon),
//    else the named `sprite` (a picture registered for that name with the
//    widget system, else one the renderer provides by name),
//    else a plain rectangle of the colour;
//  - with preserveAspect, the picture is fitted inside the rectangle keeping
//    its aspect ratio (drawRect() gives the fitted rectangle);
//  - with type Filled, only the fraction fillAmount() of the rectangle is
//    drawn: Horizontal from the left (fillOrigin 0) or right (1), Vertical
//    from the bottom (0) or top (1), Radial360 a pie sweep starting at the
//    bottom (0), right (1), top (2) or left (3), clockwise when fillClockwise.
// Filling changes the drawing only; the whole rectangle still catches the
// pointer.
//
// The panel look (all in canvas units, scaled like the widget; 0 is off):
//  - cornerRadius rounds the corners (clamped to half the shorter side);
//  - edge draws a band that wide along the top, lighter (a lit edge);
//  - bevel draws a band that wide along the bottom, darker (a button's
//    thickness);
//  - shadow, when its alpha is above 0, is a soft shadow of the same
//    rounded shape drawn first, moved by shadowOffset (y up) and blurred
//    over shadowSoftness.
// They change the drawing only, not the rectangle that catches the pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/widgets/graphic.hpp"

namespace eng::ui {

// Pixels in RGBA order, 8 bits per channel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Behaviour<Image, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Image";

    std::string sprite;
    std::shared_ptr<const Picture> picture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float cornerRadius = 0.0f;
    float edge = 0.0f;
    float bevel = 0.0f;
    Vec4 shadow{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset{0.0f, -6.0f};
    float shadowSoftness = 10.0f;

    // Always within 0 .. 1 (values outside are clamped, NaN becomes 0).
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    // The picture's size in pixels: `picture`, else the registered size of
    // `sprite`, else (0, 0).
    Vec2 nativeSize() const;
    // Sizes the widget to nativeSize() (no change when that is (0, 0)).
    void setNativeSize();
    // The screen rectangle the picture is drawn in (fitted with preserveAspect).
    Rect drawRect() const;

    // The renderer (or a test) tells the current engine's images how big a
    // named sprite is (kept in its WidgetSystem).
    static void registerSpriteSize(const std::string& sprite, Vec2 pixels);
    static Vec2 spriteSize(const std::string& sprite);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace eng::ui
