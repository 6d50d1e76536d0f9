/*
 * Turns a missing engine service into an error that is logged before it is thrown, so the log has
 * it even if a caller catches the exception.
 */
#include "engine/core/class_wide.hpp"

#include <stdexcept>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"

namespace eng::detail {

void missingService(const std::type_info& type) {
    const std::string message =
        "service " + demangledTypeName(type) + " was not installed at start (content::installServices)";
    log::error(message);
    throw std::logic_error(message);
}

}  // namespace eng::detail
