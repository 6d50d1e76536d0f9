/*
 * Turns single JSON fields into checked C++ values for the level readers. Every refusal goes
 * through fail, which throws, so a method that returns has a value within its rules. The optional
 * readers return their fallback when the key is absent, while a key that is present, even with
 * null, must pass the checks. Number readers share value, which tests the range before the result
 * is narrowed to float.
 */
#pragma once
// The checks every reader of a level file's fields shares: numbers in a
// range, flags, vectors, one of a set of words, names and entry lists, each
// refused with a LevelDataError that names the file and the field.
#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "content/levels/level_data.hpp"

namespace content {

struct FieldReader {
    using json = nlohmann::json;

    // Held by reference, so the string must outlive the reader.
    const std::string& file;

    // Marked noreturn so that a method with a result, such as oneOf, may end in a call to it.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw LevelDataError(fmt::format("{}: {}: {}", file, field, what));
    }

    double value(const json& j, const std::string& field, double lo, double hi) const {
        if (!j.is_number()) fail(field, "expected a number");
        const double v = j.get<double>();
        // This must come before the range test: a NaN compares false with both bounds and would
        // pass it. The bounds themselves are allowed.
        if (!std::isfinite(v)) fail(field, "expected a finite number");
        if (v < lo || v > hi) fail(field, fmt::format("{} is not between {} and {}", v, lo, hi));
        return v;
    }

    float number(const json& obj, const char* key, const std::string& path, float fallback, double lo,
                 double hi) const {
        // The fallback is returned as given, without a range check.
        if (!obj.contains(key)) return fallback;
        return static_cast<float>(value(obj.at(key), path + "." + key, lo, hi));
    }

    float required(const json& obj, const char* key, const std::string& path, double lo, double hi) const {
        if (!obj.contains(key)) fail(path + "." + key, "missing");
        return static_cast<float>(value(obj.at(key), path + "." + key, lo, hi));
    }

    bool flag(const json& obj, const char* key, const std::string& path, bool fallback) const {
        if (!obj.contains(key)) return fallback;
        if (!obj.at(key).is_boolean()) fail(path + "." + key, "expected true or false");
        return obj.at(key).get<bool>();
    }

    eng::Vec3 vector(const json& obj, const char* key, const std::string& path, eng::Vec3 fallback, double lo,
                     double hi) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj.at(key);
        const std::string field = path + "." + key;
        if (!v.is_array() || v.size() != 3) fail(field, "expected [x, y, z]");
        // One range serves all three axes; the axis joins the field name, so a bad second entry is
        // reported as "path.key.y".
        return {static_cast<float>(value(v[0], field + ".x", lo, hi)),
                static_cast<float>(value(v[1], field + ".y", lo, hi)),
                static_cast<float>(value(v[2], field + ".z", lo, hi))};
    }

    template <typename E>
    E oneOf(const json& obj, const char* key, const std::string& path, E fallback,
            std::initializer_list<std::pair<const char*, E>> allowed) const {
        if (!obj.contains(key)) return fallback;
        const json& v = obj.at(key);
        for (const auto& [name, e] : allowed) {
            // A value that is not a string matches no word and gets the same message as an unknown
            // word.
            if (v.is_string() && v.get<std::string>() == name) return e;
        }
        std::string list;
        for (const auto& a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a.first + "\"";
        fail(path + "." + key, "expected one of " + list);
    }

    // A name of letters, digits, '_' and '-'.
    std::string name(const json& obj, const char* key, const std::string& path) const {
        const std::string field = path + "." + key;
        // The key must be present: at() throws the JSON library's own exception for a missing one,
        // not a LevelDataError.
        const json& v = obj.at(key);
        if (!v.is_string()) fail(field, "expected a string");
        const std::string s = v.get<std::string>();
        if (s.empty() || s.size() > level_limits::kMaxIdLength)
            fail(field, fmt::format("expected 1 to {} characters", level_limits::kMaxIdLength));
        for (const char c : s) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-';
            if (!ok) fail(field, "may hold only letters, digits, '_' and '-'");
        }
        return s;
    }

    // The result refers into doc, so doc must outlive it. The key must be present, and exactly max
    // entries are still accepted.
    const json& entries(const json& doc, const char* key, std::size_t max) const {
        const json& a = doc.at(key);
        if (!a.is_array()) fail(key, "expected an array");
        if (a.size() > max)
            fail(key, fmt::format("{} entries, more than the {} a level may have", a.size(), max));
        return a;
    }
};

}  // namespace content
