#pragma once
// Settings records shipped as data: <shipped data folder>/settings/<asset name>.json,
// a JSON object whose "record" member names the kind of record it is:
//
//     { "record": "ZELKGameplaySettings", "TotalLevels": 20, ... }
//
// loadSettingsRecord() returns the object only when the file exists, parses,
// is an object of that kind and every member the reader asks for has the
// right type; otherwise it logs a warning naming the file and the reason and
// returns nothing, and the caller keeps its built-in defaults. Members the
// file leaves out keep their defaults; members nobody asks for are ignored.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Raised by a RecordReader for a member of the wrong type.
class SettingsRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed reads of the members of one record object.
class RecordReader {
public:
    explicit RecordReader(const nlohmann::json& object) : object_(object) {}

    void read(const char* member, std::string& out) const;
    void read(const char* member, float& out) const;
    void read(const char* member, int& out) const;
    void read(const char* member, bool& out) const;
    // A list of texts.
    void read(const char* member, std::vector<std::string>& out) const;
    // An array member: `each` reads one element (an object) with its own reader.
    void readArray(const char* member, const std::function<void(const RecordReader&)>& each) const;

private:
    const nlohmann::json* find(const char* member) const;
    const nlohmann::json& object_;
};

// The file of a settings asset: <shipped data>/settings/<asset name>.json.
std::filesystem::path settingsRecordPath(const std::filesystem::path& shippedDataPath,
                                         std::string_view assetName);

// Loads the asset of the running engine's shipped data folder and hands its
// members to `fill`. Returns false (after a warning) when the caller must
// keep its defaults; `fill` may then have written some fields, so callers
// fill a scratch record and keep it only on success.
bool loadSettingsRecord(std::string_view assetName, std::string_view kind,
                        const std::function<void(const RecordReader&)>& fill);

}  // namespace game
