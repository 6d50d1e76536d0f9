#include "engine/render/internal/widget_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/shine_effect.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::render::detail {

bool WidgetPass::build(bool gles, std::string* error) {
    if (!program_.build(gles, shaders::kWidgetVertex, shaders::kWidgetFragment, error)) return false;
    text_ = std::make_unique<TextCache>();
    return true;
}

void WidgetPass::begin(Vec2 screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    program_.use();
    program_.set("uScreen", screen);
    program_.set("uTex", 0);
    program_.set("uRadial", Vec4(0.0f));
    program_.set("uShine", Vec4(-1.0f, 0.0f, 0.0f, 0.0f));
    program_.set("uShape", 0);
    glBindVertexArray(context_.emptyVao);
}

void WidgetPass::end() {
    glDisable(GL_BLEND);
}

void WidgetPass::setShape(int shape) {
    program_.set("uShape", shape);
}

void WidgetPass::purgeText() {
    if (text_) text_->purge(context_.frame);
}

void WidgetPass::quad(float x, float y, float w, float h, Vec4 color, GLuint tex, Vec4 uv) {
    program_.set("uRect", Vec4(x, y, w, h));
    program_.set("uUvRect", uv);
    program_.set("uColor", color);
    program_.set("uHasTex", tex ? 1 : 0);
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
        program_.set("uShine", Vec4(shine->location(), std::clamp(shine->width, 0.0f, 1.0f),
                                    std::clamp(shine->softness, 0.0f, 1.0f),
                                    std::clamp(shine->brightness, 0.0f, 1.0f)));
        program_.set("uShine2", Vec2(glm::radians(shine->rotation), std::clamp(shine->gloss, 0.0f, 1.0f)));
    } else {
        program_.set("uShine", Vec4(-1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void WidgetPass::drawImage(const ui::Image& img) {
    ui::Rect r = img.drawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vec4 color = img.drawColor();
    if (color.a <= 0.0f) return;
    GLuint tex = textures_.picture(img.picture);
    if (!tex && !img.sprite.empty()) tex = textures_.named(img.sprite);
    Vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    program_.set("uRadial", Vec4(0.0f));
    if (img.type == ui::ImageType::Filled) {
        const float a = img.fillAmount();
        if (a <= 0.0f) return;
        switch (img.fillMethod) {
            case ui::FillMethod::Horizontal:
                if (img.fillOrigin == 1) {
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
                    r.y += r.height * (1.0f - a);
                    uv.y = 1.0f - a;
                }
                r.height *= a;
                break;
            case ui::FillMethod::Radial360:
                program_.set("uRadial", Vec4(1.0f, a, static_cast<float>(std::clamp(img.fillOrigin, 0, 3)),
                                             img.fillClockwise ? 1.0f : 0.0f));
                break;
        }
    }
    setShine(img.object());
    quad(r.x, r.y, r.width, r.height, color, tex, uv);
    program_.set("uRadial", Vec4(0.0f));
}

void WidgetPass::drawText(const ui::Text& t, const ui::Canvas& canvas) {
    if (!text_ || !text_->ready() || t.text.empty()) return;
    const Vec4 color = t.drawColor();
    if (color.a <= 0.0f) return;
    const ui::Rect r = t.screenRect();
    float scale = canvas.effectiveScale();
    if (auto* rt = t.rectTransform()) scale = rt->screenScale().y;
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale)), 4, 400);
    // The lines are read in place (no copies: this runs for every text of
    // every frame).
    const std::string_view all(t.text);
    const size_t lineCount = static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
    const float skip = static_cast<float>(text_->lineSkip(px, t.bold));
    float y = r.y + r.height * 0.5f - skip * static_cast<float>(lineCount) * 0.5f;
    setShine(t.object());
    for (size_t start = 0; start <= all.size();) {
        const size_t nl = all.find('\n', start);
        const std::string_view line =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? all.size() + 1 : nl + 1;
        if (const TextTexture* tt = text_->line(line, px, t.bold, context_.frame)) {
            const float w = static_cast<float>(tt->width);
            float x = r.x;
            if (t.align == ui::TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
            if (t.align == ui::TextAlign::Right) x = r.x + r.width - w;
            quad(std::round(x), std::round(y), w, static_cast<float>(tt->height), color, tt->texture);
        }
        y += skip;
    }
}

void WidgetPass::drawWidgets(Engine& engine) {
    int count = 0;
    ui::forEachWidgetInDrawOrder(engine, [&](SceneObject& o, ui::Canvas& canvas) {
        for (const auto& c : o.components()) {
            if (auto* img = dynamic_cast<const ui::Image*>(c.get())) {
                if (img->visible()) {
                    drawImage(*img);
                    ++count;
                }
            } else if (auto* t = dynamic_cast<const ui::Text*>(c.get())) {
                if (t->visible()) {
                    drawText(*t, canvas);
                    ++count;
                }
            }
        }
    });
    context_.stats.widgets = count;
}

}  // namespace eng::render::detail
