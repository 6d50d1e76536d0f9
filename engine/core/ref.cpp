#include "engine/core/ref.hpp"

namespace eng::detail {

// Per thread, not per engine: it only exists while Engine::instantiate runs
// on this thread, and is null again once the copy is made.
CloneContext*& CloneContext::current() {
    thread_local CloneContext* ctx = nullptr;
    return ctx;
}

}  // namespace eng::detail
