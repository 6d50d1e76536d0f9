#pragma once
// Widgets and text over the whole window: the images (plain, filled
// horizontally, vertically or radially) and text lines of the root
// canvases in draw order, each with its ShineEffect, as textured quads of
// the widget program: the variant each quad needs (picture or none, shaped
// or square, radial fill or shine), so plain quads cost the least.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/text_cache.hpp"
#include "engine/render/internal/textures.hpp"
#include "engine/widgets/text_layout.hpp"

namespace eng {
class Engine;
class SceneObject;
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace eng::render::detail {

class WidgetPass {
public:
    WidgetPass(FrameContext& context, TextureCache& textures) : context_(context), textures_(textures) {}

    bool build(bool gles, std::string* error);

    // Binds the window, blends, and readies the widget program for quads
    // in window pixels (origin top-left).
    void begin(Vec2 screen);
    // One quad: a texture (0: none) tinted by `color`, or the colour alone.
    void quad(float x, float y, float w, float h, Vec4 color, GLuint texture, Vec4 uv = Vec4(0, 0, 1, 1));
    // 0 draws rectangles, 1 round drops.
    void setShape(int shape);
    // The visible widgets of the root canvases; counts them in the stats.
    void drawWidgets(Engine& engine);
    void end();

    // Drops text lines unused for a while.
    void purgeText();

private:
    void setShine(const SceneObject& object);
    void drawImage(const ui::Image& image);
    void drawText(const ui::Text& text, const ui::Canvas& canvas);
    // A text's lines as last laid out, kept while what they depend on stays
    // the same, so a steady frame lays out (and allocates) nothing.
    struct LaidOutText {
        std::string text;
        int fontSize = 0;
        ui::TextAlign align{};
        ui::TextFace face{};
        bool bold = false, fit = false;
        ui::Rect rect{};
        float scale = 0.0f;
        ui::TextLayout layout;
        std::string fontFile;
        uint64_t lastUsed = 0;
    };
    const LaidOutText& laidOut(const ui::Text& text);
    std::unordered_map<const ui::Text*, LaidOutText> layouts_;

    // What the next quad is drawn with; quad() picks the program variant
    // that draws it and hands it what that variant reads.
    struct Look {
        int shape = 0;
        Vec4 panel{0.0f};
        Vec4 radial{0.0f};
        Vec4 shine{-1.0f, 0.0f, 0.0f, 0.0f};
        Vec2 shine2{0.0f};
    };
    static constexpr int kTexBit = 1, kShapesBit = 2, kExtrasBit = 4, kVariants = 8;

    FrameContext& context_;
    TextureCache& textures_;
    GlProgram programs_[kVariants];
    Look look_;
    Vec2 screen_{0.0f};
    int current_ = -1;
    std::unique_ptr<TextCache> text_;
};

}  // namespace eng::render::detail
