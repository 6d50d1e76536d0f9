/*
 * Loads a settings record from JSON and passes it to the caller's `fill` through typed reads. The
 * checks run from the outside in: engine, file, JSON, object, kind, and last the members, as
 * `fill` asks for them. A member of the wrong type throws out of `fill`, which ends the reading
 * there and becomes a warning and false. A RecordReader only refers to the parsed object, so it
 * must not be kept after `fill` returns.
 */
#include "publisher/settings_record_file.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace game {

const nlohmann::json* RecordReader::find(const char* member) const {
    auto it = object_.find(member);
    return it == object_.end() ? nullptr : &*it;
}

void RecordReader::read(const char* member, std::string& out) const {
    // An absent member leaves `out` untouched, which is how defaults survive; a JSON null is
    // present and so raises the error.
    if (const auto* v = find(member)) {
        if (!v->is_string()) throw SettingsRecordError(std::string(member) + " is not text");
        out = v->get<std::string>();
    }
}

void RecordReader::read(const char* member, float& out) const {
    if (const auto* v = find(member)) {
        // Checked as a float: 1e39 fits a double but not a float, so it is refused.
        if (!v->is_number() || !std::isfinite(v->get<float>()))
            throw SettingsRecordError(std::string(member) + " is not a number");
        out = v->get<float>();
    }
}

void RecordReader::read(const char* member, int& out) const {
    if (const auto* v = find(member)) {
        // Comparing as long long refuses 3000000000 instead of wrapping it; 20.0 is refused too,
        // as it is not stored as an integer.
        const bool fits = v->is_number_integer() && v->get<long long>() >= std::numeric_limits<int>::min() &&
                          v->get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) throw SettingsRecordError(std::string(member) + " is not a 32-bit integer");
        out = v->get<int>();
    }
}

void RecordReader::read(const char* member, bool& out) const {
    if (const auto* v = find(member)) {
        if (!v->is_boolean()) throw SettingsRecordError(std::string(member) + " is not true or false");
        out = v->get<bool>();
    }
}

void RecordReader::read(const char* member, std::vector<std::string>& out) const {
    const auto* v = find(member);
    if (!v) return;
    if (!v->is_array()) throw SettingsRecordError(std::string(member) + " is not a list");
    // Collected aside so that a bad entry leaves `out` as it was.
    std::vector<std::string> texts;
    for (const auto& element : *v) {
        if (!element.is_string())
            throw SettingsRecordError(std::string(member) + " holds an entry that is not text");
        texts.push_back(element.get<std::string>());
    }
    out = std::move(texts);
}

void RecordReader::readArray(const char* member, const std::function<void(const RecordReader&)>& each) const {
    const auto* v = find(member);
    if (!v) return;
    if (!v->is_array()) throw SettingsRecordError(std::string(member) + " is not a list");
    for (const auto& element : *v) {
        if (!element.is_object())
            throw SettingsRecordError(std::string(member) + " holds an entry that is not a record");
        // Entries before a bad one have already reached `each` when the error is thrown.
        each(RecordReader(element));
    }
}

std::filesystem::path settingsRecordPath(const std::filesystem::path& shippedDataPath,
                                         std::string_view assetName) {
    return shippedDataPath / "settings" / (std::string(assetName) + ".json");
}

bool loadSettingsRecord(std::string_view assetName, std::string_view kind,
                        const std::function<void(const RecordReader&)>& fill) {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        eng::log::warningf(
            "Settings \"{}\": no engine is running, so no shipped data; using built-in defaults", assetName);
        return false;
    }
    const auto path = settingsRecordPath(engine->app().shippedDataPath(), assetName);
    // Returns false itself, so a failed check can log and leave in one statement.
    const auto fallBack = [&](const std::string& reason) {
        eng::log::warningf("Settings \"{}\" ({}): {}; using built-in defaults", assetName, path.string(),
                           reason);
        return false;
    };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fallBack("the file is missing or unreadable");
    std::stringstream text;
    text << in.rdbuf();

    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fallBack("the file is not valid JSON");
    if (!j.is_object()) return fallBack("the file does not hold a record");
    auto kindIt = j.find("record");
    // is_string() must come before get, which would throw a JSON error on another type.
    if (kindIt == j.end() || !kindIt->is_string() || kindIt->get<std::string>() != kind)
        return fallBack("it is not a " + std::string(kind) + " record");
    try {
        fill(RecordReader(j));
    } catch (const SettingsRecordError& e) {
        return fallBack("it is not a " + std::string(kind) + " record (" + e.what() + ")");
    }
    return true;
}

}  // namespace game
