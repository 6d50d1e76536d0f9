/*
 * Converts and describes the variant arguments that operations called by name receive. convertArg
 * switches on the wanted kind and then probes which alternative the input holds; describeArg turns
 * the held alternative into readable text.
 */
#include "engine/core/operation.hpp"

#include <fmt/format.h>

#include <cmath>

namespace eng {

// When it returns false, `out` is left untouched. Bool and string accept only their own type, so
// an int 1 does not pass as true.
bool convertArg(const OpArg& in, ArgKind want, OpArg& out) {
    switch (want) {
        case ArgKind::None:
            // Whatever was passed is dropped, so this case cannot fail.
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            if (auto* f = std::get_if<float>(&in)) {
                // Rounds to the nearest int with halves away from zero: 2.5 gives 3 and -2.5 gives
                // -3, where a plain cast would give 2 and -2.
                out = static_cast<int>(std::lround(*f));
                return true;
            }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            return false;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            return false;
    }
    return false;
}

std::string describeArg(const OpArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(int i) const { return fmt::format("int {}", i); }
        std::string operator()(float f) const { return fmt::format("float {}", f); }
        std::string operator()(bool b) const { return b ? "bool true" : "bool false"; }
        std::string operator()(const std::string& s) const { return fmt::format("string \"{}\"", s); }
    };
    return std::visit(V{}, arg);
}

}  // namespace eng
