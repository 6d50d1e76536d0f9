/*
 * Reads fall back to the default size without an engine or widget system, whereas writing obtains
 * the widget system through ensure.
 */
#include "engine/widgets/screen.hpp"

#include "engine/core/engine.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::ui {

Vec2 Screen::size() {
    Engine* engine = Engine::current();
    WidgetSystem* widgets = engine ? engine->service<WidgetSystem>() : nullptr;
    return widgets ? widgets->screenSize() : kDefaultSize;
}

void Screen::setSize(Vec2 pixels) {
    WidgetSystem::ensure(Engine::get()).setScreenSize(pixels);
}

}  // namespace eng::ui
