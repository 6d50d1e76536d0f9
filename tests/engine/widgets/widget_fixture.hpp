#pragma once
// Shared pieces of the widget tests: a component that records the calls its
// bindings make, and helpers that place widgets by their screen rectangle.
#include <spdlog/fmt/fmt.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace widgettest {

struct Recorder : eng::Behaviour<Recorder> {
    std::vector<std::string> calls;
    void Clicked() { calls.push_back("Clicked"); }
    void Down() { calls.push_back("Down"); }
    void Up() { calls.push_back("Up"); }
    void Value(float v) { calls.push_back(fmt::format("Value {}", v)); }
    void Flag(bool b) { calls.push_back(fmt::format("Flag {}", b)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    static void declareOperations(eng::Operations<Recorder>& ops) {
        ops.add("Clicked", &Recorder::Clicked);
        ops.add("Down", &Recorder::Down);
        ops.add("Up", &Recorder::Up);
        ops.add("Value", &Recorder::Value);
        ops.add("Flag", &Recorder::Flag);
        ops.add("Say", &Recorder::Say);
    }
};

// A root canvas at the default reference resolution (one unit per pixel on
// the default 1280 × 720 screen).
inline eng::SceneObject& canvas(eng::Scene& s, const std::string& name = "Canvas", int sortOrder = 0) {
    auto& o = s.create(name);
    o.add<eng::ui::Canvas>([&](eng::ui::Canvas& c) { c.sortOrder = sortOrder; });
    o.add<eng::ui::RectTransform>();
    return o;
}

// A widget whose screen rectangle is (x, y, w, h) in pixels (top-left
// origin) when its parent covers the whole default screen.
inline eng::SceneObject& box(eng::Scene& s, const std::string& name, eng::SceneObject& parent, float x,
                             float y, float w, float h) {
    auto& o = s.create(name, &parent);
    o.add<eng::ui::RectTransform>([&](eng::ui::RectTransform& rt) {
        rt.place({0.0f, 1.0f}, {w, h}, {x, -y});
    });
    return o;
}

inline eng::SceneObject& imageBox(eng::Scene& s, const std::string& name, eng::SceneObject& parent, float x,
                                  float y, float w, float h) {
    auto& o = box(s, name, parent, x, y, w, h);
    o.add<eng::ui::Image>();
    return o;
}

// An image with a button whose click, pointer down and pointer up call a
// Recorder on the same object.
inline eng::SceneObject& button(eng::Scene& s, const std::string& name, eng::SceneObject& parent, float x,
                                float y, float w, float h) {
    auto& o = imageBox(s, name, parent, x, y, w, h);
    auto& rec = o.add<Recorder>();
    o.add<eng::ui::Button>([&](eng::ui::Button& b) {
        b.onClick.push_back(eng::ui::bind(rec, "Clicked"));
        b.onPointerDown.push_back(eng::ui::bind(rec, "Down"));
        b.onPointerUp.push_back(eng::ui::bind(rec, "Up"));
    });
    return o;
}

inline std::vector<std::string> calls(eng::SceneObject* o) {
    return o ? o->get<Recorder>()->calls : std::vector<std::string>{};
}

}  // namespace widgettest
