/*
 * Draws the user interface over the finished frame as one quad per draw call. Between begin() and
 * end(), drawWidgets() walks the widgets and hands images and texts to drawImage() and drawText(),
 * which fill in look_ and call quad(). quad() derives the shader variant from look_ and the
 * texture, so look_ is state that carries over from one quad to the next and has to be set or
 * reset around each widget. Text layouts are cached by address across frames and dropped by
 * purgeText(). build() must succeed before anything is drawn.
 */
#include "engine/render/internal/widget_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/text_layout.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::render::detail {

// Compiles one program for each combination of the three feature bits; v = 5, for example, has
// kTexBit and kExtrasBit and so defines WIDGET_TEX and WIDGET_EXTRAS. text_ is created only after
// all of them have built, and drawText() draws nothing while it is null.
bool WidgetPass::build(bool gles, std::string* error) {
    for (int v = 0; v < kVariants; ++v) {
        std::string defines;
        if (v & kTexBit) defines += "#define WIDGET_TEX\n";
        if (v & kShapesBit) defines += "#define WIDGET_SHAPES\n";
        if (v & kExtrasBit) defines += "#define WIDGET_EXTRAS\n";
        if (!programs_[v].build(gles, shaders::kWidgetVertex, defines + shaders::kWidgetFragment, error))
            return false;
    }
    text_ = std::make_unique<TextCache>();
    return true;
}

void WidgetPass::begin(Vec2 screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, while the factors ZERO and ONE leave the alpha already in
    // the window unchanged.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    look_ = Look{};
    screen_ = screen;
    // No variant counts as bound now, so the first quad() binds its program and uploads the new
    // screen size.
    current_ = -1;
    // quad() draws without vertex attributes, but core profile OpenGL still requires a bound
    // vertex array object.
    glBindVertexArray(context_.emptyVao);
}

// Only blending is undone: depth testing and face culling stay off, so a later pass that needs
// them has to enable them.
void WidgetPass::end() {
    glDisable(GL_BLEND);
}

// The shape stays in force for the following quads until it is changed. drawImage() uses 2 for
// panels and 3 for shadows, and goes back to 0 after drawing.
void WidgetPass::setShape(int shape) {
    look_.shape = shape;
}

// lastUsed holds the frame number plus one, so a text last drawn in frame 100 has 101 and is
// erased from frame 222 on, the first to exceed 101 + 120.
void WidgetPass::purgeText() {
    if (text_) text_->purge(context_.frame);
    // Texts not drawn for a while (gone, or hidden) give their entry back. A
    // new text at a gone one's address is checked like any other, by what
    // its layout depends on.
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = context_.frame > it->second.lastUsed + 120 ? layouts_.erase(it) : std::next(it);
}

// Returns the cached layout, redone when a compared value differs. Whatever else the layout comes
// to depend on must be added to both the comparison and the copy below, or stale lines stay on
// screen. The reference is good until purgeText() erases the entry; adding other texts does not
// move it.
const WidgetPass::LaidOutText& WidgetPass::laidOut(const ui::Text& t) {
    const ui::Rect rect = t.screenRect();
    float scale = 1.0f;
    if (const ui::RectTransform* rt = t.rectTransform()) scale = rt->screenScale().y;
    LaidOutText& e = layouts_[&t];
    // An entry just created by operator[] has lastUsed 0, which forces the first layout even if
    // all the other values happen to match their defaults.
    const bool same = e.lastUsed != 0 && e.text == t.text && e.fontSize == t.fontSize && e.align == t.align &&
                      e.face == t.face && e.bold == t.bold && e.fit == t.fit && e.rect.x == rect.x &&
                      e.rect.y == rect.y && e.rect.width == rect.width && e.rect.height == rect.height &&
                      e.scale == scale;
    if (!same) {
        e.text = t.text;
        e.fontSize = t.fontSize;
        e.align = t.align;
        e.face = t.face;
        e.bold = t.bold;
        e.fit = t.fit;
        e.rect = rect;
        e.scale = scale;
        e.layout = ui::layoutText(t);
        e.fontFile = ui::fontFile(t.face, t.bold);
    }
    // The added one keeps a text drawn in frame 0 distinct from an entry that was never filled.
    e.lastUsed = context_.frame + 1;
    return e;
}

void WidgetPass::quad(float x, float y, float w, float h, Vec4 color, GLuint tex, Vec4 uv) {
    const bool extras = look_.radial.x > 0.5f || look_.shine.x >= 0.0f;
    // A textured panel with a shine gives 1 | 2 | 4 = 7, and plain text gives 1.
    const int v = (tex ? kTexBit : 0) | (look_.shape != 0 ? kShapesBit : 0) | (extras ? kExtrasBit : 0);
    GlProgram& p = programs_[v];
    // Uniforms belong to their program and keep their values, so the screen size and texture unit
    // need setting only on a switch.
    if (v != current_) {
        p.use();
        p.set("uScreen", screen_);
        p.set("uTex", 0);
        current_ = v;
    }
    p.set("uRect", Vec4(x, y, w, h));
    p.set("uUvRect", uv);
    p.set("uColor", color);
    if (v & kShapesBit) {
        p.set("uShape", look_.shape);
        p.set("uPanel", look_.panel);
    }
    if (v & kExtrasBit) {
        p.set("uRadial", look_.radial);
        p.set("uShine", look_.shine);
        p.set("uShine2", look_.shine2);
    }
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++context_.stats.drawCalls;
}

void WidgetPass::setShine(const SceneObject& o) {
    const ShineEffect* shine = o.get<ShineEffect>();
    if (shine && shine->isLive() && shine->location() >= 0.0f) {
        look_.shine =
            Vec4(shine->location(), std::clamp(shine->width, 0.0f, 1.0f),
                 std::clamp(shine->softness, 0.0f, 1.0f), std::clamp(shine->brightness, 0.0f, 1.0f));
        look_.shine2 = Vec2(glm::radians(shine->rotation), std::clamp(shine->gloss, 0.0f, 1.0f));
    } else {
        // A negative location means no shine; quad() tests for it when choosing the variant.
        look_.shine = Vec4(-1.0f, 0.0f, 0.0f, 0.0f);
    }
}

void WidgetPass::drawImage(const ui::Image& img) {
    ui::Rect r = img.drawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vec4 color = img.drawColor();
    if (color.a <= 0.0f) return;
    // The image's own picture wins, then a picture the widget system supplies for the sprite, then
    // the texture of that name. If all give 0, the quad is drawn in plain colour.
    GLuint tex = textures_.picture(img.picture);
    if (!tex && !img.sprite.empty()) {
        const auto* widgets = img.engine().service<ui::WidgetSystem>();
        if (auto drawn = widgets ? widgets->spritePicture(img.sprite) : nullptr)
            tex = textures_.picture(drawn);
        if (!tex) tex = textures_.named(img.sprite);
    }
    Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    look_.radial = Vec4(0.0f);
    if (img.type == ui::ImageType::Filled) {
        const float a = img.fillAmount();
        if (a <= 0.0f) return;
        switch (img.fillMethod) {
            case ui::FillMethod::Horizontal:
                if (img.fillOrigin == 1) {
                    // The edge moves before the width shrinks, as the shift needs the full width.
                    // With x = 100, width 200 and a = 0.25 the quad starts at 250, is 50 wide and
                    // shows u from 0.75 to 1, so the picture is cut and not squeezed.
                    r.x += r.width * (1.0f - a);
                    uv.x = 1.0f - a;
                } else {
                    uv.z = a;
                }
                r.width *= a;
                break;
            case ui::FillMethod::Vertical:
                if (img.fillOrigin == 1) {  // from the top
                    uv.w = a;
                } else {
                    // Window y grows downwards, so filling from the bottom moves the top edge
                    // down: y = 100, height 80 and a = 0.25 give y = 160 and height 20.
                    r.y += r.height * (1.0f - a);
                    uv.y = 1.0f - a;
                }
                r.height *= a;
                break;
            case ui::FillMethod::Radial360:
                // The rectangle and texture coordinates stay whole here; the amount, start side
                // and direction go to the shader instead.
                look_.radial = Vec4(1.0f, a, static_cast<float>(std::clamp(img.fillOrigin, 0, 3)),
                                    img.fillClockwise ? 1.0f : 0.0f);
                break;
        }
    }
    float unit = 1.0f;
    if (auto* rt = img.rectTransform()) unit = rt->screenScale().y;
    const float radius = img.cornerRadius * unit;
    if (img.shadow.a > 0.0f) {
        // The shadow: the same rounded shape, moved and blurred, under the panel.
        const float blur = std::max(1.0f, img.shadowSoftness * unit);
        look_.shape = 3;
        look_.panel = Vec4(radius + blur, 0.0f, 0.0f, blur);
        // A shine left over from the previous widget must not show on the shadow; setShine() below
        // sets the image's own.
        look_.shine = Vec4(-1.0f, 0.0f, 0.0f, 0.0f);
        Vec4 shade = img.shadow;
        // The shadow fades together with its image.
        shade.a *= color.a;
        // The quad grows by the blur on each side, and a positive y offset moves it up. A 200 by
        // 50 panel at (100, 100) with blur 8, offset (0, -4) and unit 1 gets a 216 by 66 shadow at
        // (92, 96).
        quad(r.x + img.shadowOffset.x * unit - blur, r.y - img.shadowOffset.y * unit - blur,
             r.width + 2 * blur, r.height + 2 * blur, shade, 0);
    }
    const bool rounded = radius > 0.0f || img.edge > 0.0f || img.bevel > 0.0f;
    look_.shape = rounded ? 2 : 0;
    if (rounded) look_.panel = Vec4(radius, img.edge * unit, img.bevel * unit, 0.0f);
    setShine(img.object());
    quad(r.x, r.y, r.width, r.height, color, tex, uv);
    // Text drawn next does not set shape or radial itself, so both are cleared here.
    look_.shape = 0;
    look_.radial = Vec4(0.0f);
}

void WidgetPass::drawText(const ui::Text& t, const ui::Canvas&) {
    if (!text_ || !text_->ready() || t.text.empty()) return;
    const Vec4 color = t.drawColor();
    if (color.a <= 0.0f) return;
    const LaidOutText& laid = laidOut(t);
    const ui::TextLayout& layout = laid.layout;
    const std::string& file = laid.fontFile;
    float outline = 0.0f;
    if (t.outline > 0.0f) {
        if (auto* rt = t.rectTransform())
            outline = std::max(1.0f, std::round(t.outline * rt->screenScale().y));
    }
    setShine(t.object());
    for (const ui::TextLine& line : layout.lines) {
        const TextTexture* tt = text_->line(line.text, file, layout.pixelSize, context_.frame);
        if (!tt) continue;
        // Whole pixel positions, with the quad as large as the texture, map one texel to one pixel
        // and keep the glyphs sharp.
        const float x = std::round(line.rect.x), y = std::round(line.rect.y);
        const float w = static_cast<float>(tt->width), h = static_cast<float>(tt->height);
        if (outline > 0.0f) {
            // Eight dark copies around the line make the outline.
            const Vec4 dark(0.05f, 0.04f, 0.03f, color.a * 0.85f);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    quad(x + static_cast<float>(dx) * outline, y + static_cast<float>(dy) * outline, w, h,
                         dark, tt->texture);
                }
            }
        }
        // Drawn after the outline so that the text covers the middle of the dark copies.
        quad(x, y, w, h, color, tt->texture);
    }
}

void WidgetPass::drawWidgets(Engine& engine) {
    int count = 0;
    ui::forEachWidgetInDrawOrder(engine, [&](SceneObject& o, ui::Canvas& canvas) {
        // Image and Text are final, so their type name tells them (no
        // dynamic_cast for each component of each widget every frame).
        for (const auto& c : o.components()) {
            const std::string_view type = c->typeName();
            if (type == ui::Image::kTypeName) {
                const auto& img = static_cast<const ui::Image&>(*c);
                if (img.visible()) {
                    drawImage(img);
                    ++count;
                }
            } else if (type == ui::Text::kTypeName) {
                const auto& t = static_cast<const ui::Text&>(*c);
                if (t.visible()) {
                    drawText(t, canvas);
                    // Counts visible widgets, including those that drawImage() or drawText() skip
                    // as empty or fully transparent.
                    ++count;
                }
            }
        }
    });
    context_.stats.widgets = count;
}

}  // namespace eng::render::detail
