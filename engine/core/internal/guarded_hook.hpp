#pragma once
// Runs one of a component's hooks for the engine: an exception it throws is
// logged with the component, the hook and the object, and goes no further,
// so one faulty component never stops the frame.
#include <exception>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace eng::detail {

template <class Fn>
inline void guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::errorf("{} in {}.{} on \"{}\": {}", "Exception", c.typeName(), what, c.object().name(),
                    log::outside(e.what(), 1000));
    } catch (...) {
        log::errorf("Unknown exception in {}.{} on \"{}\"", c.typeName(), what, c.object().name());
    }
}

}  // namespace eng::detail
