/*
 * Turns the level index file into a checked list of file names, or throws a LevelIndexError whose
 * message starts with the path at fault. readLevelIndex checks from the outside in: the folder,
 * the file's size and text, the JSON syntax, the shape of the document, then each entry. Later
 * checks rely on earlier ones, so their order matters. The listed files are not opened here, and a
 * name listed twice counts as two levels.
 */
#include "common/catalogue/level_index.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/printable.hpp"

namespace game {
namespace {

using nlohmann::json;

[[noreturn]] void refuse(const std::string& file, const std::string& what) {
    throw LevelIndexError(fmt::format("{}: {}", file, what));
}

std::string readIndexText(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) refuse(name, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) refuse(name, fmt::format("cannot be read ({})", std::strerror(errno)));
    // One byte more than the limit: a file of 65536 bytes passes, while a larger one yields 65537
    // and is refused without being read whole.
    std::string text(kMaxLevelIndexBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Tests bad(), not fail(): a file shorter than the buffer sets failbit too, and that is the
    // normal case.
    if (in.bad()) refuse(name, fmt::format("cannot be read ({})", std::strerror(errno)));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxLevelIndexBytes)
        refuse(name, fmt::format("larger than {} bytes", kMaxLevelIndexBytes));
    return text;
}

// Text from the file itself (a parser's token) goes into messages cut short
// and with anything but printable ASCII escaped.
std::string printable(std::string_view text, std::size_t maxLength = 200) {
    return eng::printableAscii(text, maxLength);
}

// A name of a file directly inside the levels folder: no folder part, not
// "." or "..", nothing but printable ASCII.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

}  // namespace

LevelIndex readLevelIndex(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) refuse(folder.string(), "the levels folder is missing");
    const std::filesystem::path path = folder / kLevelIndexFile;
    const std::string file = path.string();
    json doc;
    try {
        // A LevelIndexError from readIndexText is no json::exception, so it passes this catch with
        // its own message.
        doc = json::parse(readIndexText(path));
    } catch (const json::exception& e) {
        // nlohmann's messages start with their own tag ("[json.exception.parse_error.101] ").
        std::string_view what = e.what();
        if (const auto tag = what.find("] "); what.starts_with("[json.exception") && tag != what.npos)
            what.remove_prefix(tag + 2);
        refuse(file, "not valid JSON: " + printable(what));
    }
    if (!doc.is_object()) refuse(file, "(document): expected an object");
    if (!doc.contains("levels")) refuse(file, "levels: missing");
    const json& list = doc.at("levels");
    if (!list.is_array()) refuse(file, "levels: expected an array of file names");
    if (list.empty()) refuse(file, "levels: lists no level");
    if (list.size() > kMaxLevels)
        refuse(file,
               fmt::format("levels: {} levels, more than the {} the game lays out", list.size(), kMaxLevels));
    LevelIndex index{folder, {}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The type test comes first because get<std::string>() throws a json exception on other
        // types, and no catch surrounds this loop.
        if (!list[i].is_string() || !isPlainFileName(list[i].get<std::string>()))
            refuse(file, fmt::format("levels[{}]: expected the name of a file in the levels folder", i));
        index.files.push_back(list[i].get<std::string>());
    }
    return index;
}

}  // namespace game
