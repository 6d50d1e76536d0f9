/*
 * Builds the interface's widgets as scene objects and keeps them fitted to the screen. The
 * builders stack up: icon and button start from panel, button adds a label, and dress then styles
 * the Image that panel made. Three components do the running work: CanvasExpand sets the canvas's
 * reference size, PressFeedback shrinks a held button, and OrientationLayout swaps between
 * landscape and portrait placement. The last two both write the object's local scale, so
 * OrientationLayout passes its scale on through restScale.
 */
#include "content/ui_kit.hpp"

#include <algorithm>

namespace content::ui {

void CanvasExpand::fit() {
    auto* c = object().get<eng::ui::Canvas>();
    if (!c) return;
    const eng::Vec2 screen = eng::ui::Screen::size();
    const float screenAspect = screen.x / screen.y;
    // Taller than wide, and a portrait width is set: the reference keeps its 16:9 shape, so a
    // portraitWidth of 960 gives 960 x 540, with the match fixed at 0. A portraitWidth of 0 leaves
    // tall screens to the general rule below.
    if (portraitWidth > 0.0f && screen.y > screen.x) {
        c->referenceResolution = {portraitWidth, portraitWidth * 720.0f / 1280.0f};
        c->matchWidthOrHeight = 0.0f;
        return;
    }
    c->referenceResolution = {1280.0f, 720.0f};
    const float referenceAspect = c->referenceResolution.x / c->referenceResolution.y;
    // Picks the side on which the reference is the tighter fit, so the whole 1280 x 720 area stays
    // visible: 2400 x 1080 has aspect 2.22 against 1.78 and gets 1, while 1024 x 768 has 1.33 and
    // gets 0.
    c->matchWidthOrHeight = screenAspect >= referenceAspect ? 1.0f : 0.0f;
}

void dress(eng::SceneObject& object, Look look) {
    auto* image = object.get<eng::ui::Image>();
    if (!image) return;
    // Has to precede the switch, since Button and Box then lower this shadow's alpha while Panel
    // keeps the palette's. Fields a look doesn't set stay as they were, so dressing a button again
    // as a panel would leave its bevel.
    image->shadow = palette.dropShadow;
    switch (look) {
        case Look::Panel:
            image->cornerRadius = 16.0f;
            image->edge = 2.0f;
            image->shadowOffset = {0.0f, -8.0f};
            image->shadowSoftness = 14.0f;
            break;
        case Look::Button:
            image->cornerRadius = 12.0f;
            image->bevel = 5.0f;
            image->shadowOffset = {0.0f, -4.0f};
            image->shadowSoftness = 6.0f;
            image->shadow.a = 0.35f;
            break;
        case Look::Box:
            image->cornerRadius = 10.0f;
            image->shadowOffset = {0.0f, -3.0f};
            image->shadowSoftness = 5.0f;
            image->shadow.a = 0.25f;
            break;
    }
}

void PressFeedback::lateUpdate() {
    auto* selectable = object().get<eng::ui::Button>();
    if (!selectable) return;
    const bool pressed = selectable->isPressed() && selectable->isInteractable();
    const float s = pressed ? 0.95f * restScale : restScale;
    const eng::Vec3 now = object().localScale();
    if (now.x != s || now.y != s) object().setLocalScale({s, s, now.z});
    if (auto* image = object().get<eng::ui::Image>()) image->bevel = pressed ? 0.0f : bevel;
}

// A square screen counts as landscape.
bool isPortrait() {
    const eng::Vec2 screen = eng::ui::Screen::size();
    return screen.y > screen.x;
}

// The scale that makes `width` fill the usable portrait width, capped at `most`: 1600 gives 0.75,
// while 600 gives 2 unless `most` is lower. A width of zero or less gives 1, regardless of `most`.
float portraitFit(float width, float most) {
    constexpr float kUsable = 1200.0f;  // the portrait canvas's width less a margin
    return width > 0.0f ? std::min(most, kUsable / width) : 1.0f;
}

// Records the landscape placement before apply can overwrite it, so the RectTransform must already
// hold its landscape values. Without one nothing is captured, and apply keeps returning early.
void OrientationLayout::awake() {
    auto* r = object().get<eng::ui::RectTransform>();
    if (!r) return;
    anchorMin_ = r->anchorMin;
    anchorMax_ = r->anchorMax;
    pivot_ = r->pivot;
    position_ = r->anchoredPosition;
    size_ = r->sizeDelta;
    captured_ = true;
    apply();
}

void OrientationLayout::apply() {
    auto* r = object().get<eng::ui::RectTransform>();
    if (!r || !captured_) return;
    const int now = isPortrait() ? 1 : 0;
    // Acts only when the orientation changes. Edits made to the portrait fields in between wait
    // for the next turn, and edits to the rectangle itself are replaced then.
    if (now == applied_) return;
    applied_ = now;
    const float scale = now ? portraitScale : 1.0f;
    if (now) {
        r->anchorMin = r->anchorMax = r->pivot = portraitAnchor;
        r->anchoredPosition = portraitPosition;
        // Both sides must be positive to replace the size; otherwise the current sizeDelta stays
        // and only the scale changes it.
        if (portraitSize.x > 0.0f && portraitSize.y > 0.0f) r->sizeDelta = portraitSize;
    } else {
        r->sizeDelta = size_;
        r->anchorMin = anchorMin_;
        r->anchorMax = anchorMax_;
        r->pivot = pivot_;
        r->anchoredPosition = position_;
    }
    // PressFeedback resets the scale to restScale in its lateUpdate, so without this hand-over it
    // would undo the line below.
    if (auto* press = object().get<PressFeedback>()) press->restScale = scale;
    object().setLocalScale({scale, scale, 1.0f});
}

// Stores only the portrait side. The landscape side is read from the object's own RectTransform in
// awake, so give the object its normal placement first.
void portrait(eng::SceneObject& object, eng::Vec2 anchor, eng::Vec2 position, float scale, eng::Vec2 size) {
    object.add<OrientationLayout>([&](OrientationLayout& o) {
        o.portraitSize = size;
        o.portraitAnchor = anchor;
        o.portraitPosition = position;
        o.portraitScale = scale;
    });
}

eng::ui::Image& icon(eng::SceneObject& parent, const std::string& name, Icon kind, eng::Vec2 anchor,
                     eng::Vec2 size, eng::Vec2 position) {
    eng::SceneObject& o = panel(parent, name, anchor, size, position, palette.white);
    auto& image = *o.get<eng::ui::Image>();
    image.picture = iconPicture(kind);
    // Keeps the 96 x 128 card back from being stretched in a square rectangle.
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

eng::ui::Text& titleFace(eng::ui::Text& text) {
    text.face = eng::ui::TextFace::Display;
    text.bold = true;
    text.outline = 1.5f;
    return text;
}

// Created at the scene's root. CanvasExpand looks up the Canvas on its own object, so the two
// belong together.
eng::SceneObject& canvas(eng::Scene& scene, const std::string& name, int sortOrder) {
    eng::SceneObject& o = scene.create(name);
    o.add<eng::ui::Canvas>([&](eng::ui::Canvas& c) { c.sortOrder = sortOrder; });
    o.add<eng::ui::RectTransform>();
    o.add<CanvasExpand>();
    return o;
}

eng::SceneObject& cover(eng::SceneObject& parent, const std::string& name, eng::Vec4 color) {
    eng::SceneObject& o = parent.scene()->create(name, &parent);
    // Anchors at opposite corners with no extra size make the rectangle follow its parent's at any
    // size.
    o.add<eng::ui::RectTransform>([](eng::ui::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    o.add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = color; });
    return o;
}

eng::SceneObject& panel(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                        eng::Vec2 position, eng::Vec4 color) {
    eng::SceneObject& o = parent.scene()->create(name, &parent);
    o.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& r) {
        r.anchorMin = r.anchorMax = anchor;
        // The anchor doubles as the pivot, so `position` is the gap between matching points of
        // panel and parent: with anchor x = 1, a position x of -20 puts the right edge 20 units
        // inside the parent's.
        r.pivot = anchor;
        r.sizeDelta = size;
        r.anchoredPosition = position;
    });
    o.add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = color; });
    return o;
}

eng::ui::Text& label(eng::SceneObject& parent, const std::string& name, const std::string& text,
                     eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, int fontSize, eng::Vec4 color) {
    eng::SceneObject& o = parent.scene()->create(name, &parent);
    o.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& r) {
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = anchor;
        r.sizeDelta = size;
        r.anchoredPosition = position;
    });
    return o.add<eng::ui::Text>([&](eng::ui::Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.color = color;
        // Keeps the text from taking clicks meant for what lies under it, such as the button it
        // captions.
        t.raycastTarget = false;
    });
}

eng::ui::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                        eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, eng::Component* target,
                        const std::string& operation, eng::Vec4 color) {
    eng::SceneObject& o = panel(parent, name, anchor, size, position, color);
    auto& b = o.add<eng::ui::Button>([](eng::ui::Button& b) {
        // These are tints over the image, so white as the normal one lets `color` show as given.
        b.colors.normalColor = palette.white;
        b.colors.highlightedColor = palette.hoverTint;
        b.colors.pressedColor = palette.pressTint;
        b.colors.disabledColor = palette.disabledTint;
    });
    // `target` may be null; the button then starts without an action, and onClick can add one
    // later.
    if (target) onClick(b, *target, operation);
    dress(o, Look::Button);
    o.add<PressFeedback>();
    // The caption fills the button, clear of the rounded corners and the bevel.
    eng::ui::Text& t = label(o, "Text", caption, {0.5f, 0.5f}, size, {0, 0}, 30, colors::white);
    auto& captionRect = *t.object().get<eng::ui::RectTransform>();
    captionRect.anchorMin = {0.0f, 0.0f};
    captionRect.anchorMax = {1.0f, 1.0f};
    // With the anchors stretched, a negative size is an inset: in a 200 x 60 button the caption
    // gets 184 x 50. This replaces the fixed size label was given, so the caption follows later
    // resizing.
    captionRect.sizeDelta = {-16.0f, -10.0f};
    captionRect.anchoredPosition = {0.0f, 2.0f};
    t.bold = true;
    return b;
}

void onClick(eng::ui::Button& button, eng::Component& target, const std::string& operation) {
    // Appends, so calling this twice on one button leaves both operations attached. The operation
    // is held by name and isn't checked here against the target.
    button.onClick.push_back({eng::Ref<eng::Component>(&target), operation, {}});
}

}  // namespace content::ui
