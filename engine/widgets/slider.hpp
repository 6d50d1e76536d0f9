#pragma once
// A slider: a value between minValue and maxValue, shown by a fill and a
// handle and dragged with the pointer.
//
// value() always lies within the range (whichever of minValue / maxValue is
// smaller is the lower end); with wholeNumbers it is rounded to an integer.
// Set minValue / maxValue before the value when configuring a scene: a
// value is clamped to the range it is set in (and again when read).
// setValue() fires onValueChanged with the new value as the argument of
// bindings that have none of their own, only when the value changed.
//
// Display: every frame (late update) the fill rectangle's anchors span
// 0 .. normalizedValue() along the direction, and the handle's anchors sit
// at normalizedValue(), so the renderer only draws ordinary images.
//
// Dragging: a press or drag of an interactable slider sets the value from
// the contact's position along the slider's own rectangle.
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/widgets/binding.hpp"
#include "engine/widgets/selectable.hpp"

namespace eng::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider, Selectable> {
public:
    static constexpr std::string_view kTypeName = "Slider";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<Binding> onValueChanged;

    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float n);

    static void declareOperations(Operations<Slider>& ops);

    void lateUpdate() override;
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;

private:
    float clampToRange(float v) const;
    void set(float v, bool notify);
    void dragTo(Vec2 screenPoint);
    float value_ = 0.0f;
};

}  // namespace eng::ui
