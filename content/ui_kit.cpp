/*
 * Builds interface widgets as scene objects: each builder creates an object, gives it a
 * RectTransform and then adds what it draws. button() combines the others, a panel for the face
 * and a label for the caption, and wires clicks through onClick(). Parents must already belong to
 * a scene, because children are created through it.
 */
#include "content/ui_kit.hpp"

namespace content::ui {

// Runs again on each update, so a resized window is followed. A 2400x1080 screen (2.22 against
// 1.78) matches the height, giving a 1600x720 canvas; 1024x768 (1.33) matches the width, giving
// 1280x960.
void CanvasExpand::fit() {
    auto* c = object().get<eng::ui::Canvas>();
    if (!c) return;
    const eng::Vec2 screen = eng::ui::Screen::size();
    const float screenAspect = screen.x / screen.y;
    const float referenceAspect = c->referenceResolution.x / c->referenceResolution.y;
    c->matchWidthOrHeight = screenAspect >= referenceAspect ? 1.0f : 0.0f;
}

eng::SceneObject& canvas(eng::Scene& scene, const std::string& name, int sortOrder) {
    eng::SceneObject& o = scene.create(name);
    o.add<eng::ui::Canvas>([&](eng::ui::Canvas& c) { c.sortOrder = sortOrder; });
    o.add<eng::ui::RectTransform>();
    // Needs the Canvas on the same object; fit() does nothing without one.
    o.add<CanvasExpand>();
    return o;
}

eng::SceneObject& cover(eng::SceneObject& parent, const std::string& name, eng::Vec4 color) {
    eng::SceneObject& o = parent.scene()->create(name, &parent);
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
        // With the pivot on the anchor, positions count from the matching edge or corner: anchor
        // {1, 1} with position {-24, -100} puts the top-right corner 24 in and 100 down.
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
        // Keeps text from taking the pointer, so a click on a caption reaches the button beneath.
        t.raycastTarget = false;
    });
}

eng::ui::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                        eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, eng::Component* target,
                        const std::string& operation, eng::Vec4 color) {
    eng::SceneObject& o = panel(parent, name, anchor, size, position, color);
    auto& b = o.add<eng::ui::Button>([](eng::ui::Button& b) {
        // White leaves the panel colour unchanged, as the tints multiply it: a pressed red of 0.84
        // becomes about 0.60.
        b.colors.normalColor = palette.white;
        b.colors.highlightedColor = palette.hoverTint;
        b.colors.pressedColor = palette.pressTint;
        b.colors.disabledColor = palette.disabledTint;
    });
    // A null target leaves the button without a binding, for callers that add their own, such as
    // one with an argument.
    if (target) onClick(b, *target, operation);
    eng::ui::Text& t = label(o, "Text", caption, {0.5f, 0.5f}, size, {0, 0}, 30, colors::white);
    t.bold = true;
    return b;
}

void onClick(eng::ui::Button& button, eng::Component& target, const std::string& operation) {
    // Appends, so earlier bindings stay and a repeated call binds the operation twice.
    button.onClick.push_back({eng::Ref<eng::Component>(&target), operation, {}});
}

}  // namespace content::ui
