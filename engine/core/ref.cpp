#include "engine/core/ref.hpp"

namespace eng::detail {

CloneContext*& CloneContext::current() {
    thread_local CloneContext* ctx = nullptr;
    return ctx;
}

}  // namespace eng::detail
