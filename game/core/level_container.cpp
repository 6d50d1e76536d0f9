/*
 * Converts level records to XML text and back, with number formatting kept independent of the
 * locale. Saving builds the whole document in memory and then writes it to disk. Both ways of
 * loading meet in parse, which passes a well-formed document on to fromDocument; from there
 * readLevel and number extract the values. File, XML and number failures surface as
 * LevelContainerError.
 */
#include "game/core/level_container.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

namespace game {
namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// The shortest text that reads back to the same float is far below 32 characters, so the result's
// error code needs no test. NaN and the infinities are spelled out because XML Schema expects NaN
// and INF, where to_chars gives nan and inf.
std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The result is a view into the given text and must not outlive it. Text made only of blanks gives
// an empty view, which number refuses.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

[[noreturn]] void badNumber(const pugi::xml_node& node, std::string_view text) {
    throw LevelContainerError("Bad number in <" + std::string(node.name()) + ">: \"" + std::string(text) +
                              "\"");
}

// Parses the whole (trimmed) text of `node` as a number, allowing the leading
// "+" that XML Schema numbers may carry.
template <typename T>
T number(const pugi::xml_node& node) {
    const std::string_view raw = node.text().get();
    std::string_view text = trimmed(raw);
    // from_chars takes no leading plus, so "+2" is cut to "2". Before a second sign the plus
    // stays: cutting "+-2" would let it pass as -2, whereas kept it is refused below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    T value{};
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    } else {
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    }
    // from_chars stops at the first character it cannot use, so "1.5" read as an integer gives 1
    // with the pointer left at the dot; the end test turns that into an error. A value too large
    // for the type, such as 3000000000 for int32_t, is caught through ec. The message quotes the
    // text before trimming.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        badNumber(node, raw);
    }
    return value;
}

// A missing element leaves the field at its default, but an element that is present and empty
// throws.
void readFloat(const pugi::xml_node& parent, const char* name, float& field) {
    if (const auto node = parent.child(name)) field = number<float>(node);
}

Level readLevel(const pugi::xml_node& node) {
    Level level;
    if (const auto position = node.child("StartPosition")) {
        readFloat(position, "x", level.StartPosition.x);
        readFloat(position, "y", level.StartPosition.y);
        readFloat(position, "z", level.StartPosition.z);
    }
    if (const auto factor = node.child("DifficultyFactor")) level.DifficultyFactor = number<int32_t>(factor);
    return level;
}

LevelContainer fromDocument(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "LevelContainer") {
        throw LevelContainerError("Unexpected root element <" + std::string(root.name()) +
                                  ">, expected <LevelContainer>");
    }
    LevelContainer container;
    if (const auto levels = root.child("Levels")) {
        // Created before the loop, so a Levels element without children gives an empty list rather
        // than the null that stands for a missing element.
        container.Levels.emplace();
        for (const auto level : levels.children("Level")) container.Levels->push_back(readLevel(level));
    }
    return container;
}

// The source text only names the input in error messages. The document ends with this call, which
// is fine because the container holds numbers, not views into it.
LevelContainer parse(const char* data, std::size_t size, const std::string& source) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(data, size);
    if (!result) {
        throw LevelContainerError("Malformed XML in " + source + ": " + result.description() + " at offset " +
                                  std::to_string(result.offset));
    }
    return fromDocument(document);
}

// Callers set errno to 0 before opening and ask here after a failure, so an old code is not
// reported as the cause. Streams need not set errno, hence the fallback text.
std::string systemReason() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

std::string documentText(const LevelContainer& container) {
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";

    auto root = document.append_child("LevelContainer");
    root.append_attribute("xmlns:xsi") = kXsiNamespace;
    root.append_attribute("xmlns:xsd") = kXsdNamespace;
    if (container.Levels) {
        auto levels = root.append_child("Levels");
        for (const Level& level : *container.Levels) {
            auto node = levels.append_child("Level");
            auto position = node.append_child("StartPosition");
            position.append_child("x").text() = floatText(level.StartPosition.x).c_str();
            position.append_child("y").text() = floatText(level.StartPosition.y).c_str();
            position.append_child("z").text() = floatText(level.StartPosition.z).c_str();
            node.append_child("DifficultyFactor").text() = std::to_string(level.DifficultyFactor).c_str();
        }
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

void LevelContainer::Save(const std::string& path) const {
    // Opening the file truncates it, so the text is finished first: an exception while building it
    // leaves an existing file untouched.
    const std::string text = documentText(*this);
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw LevelContainerError("Cannot create level file " + path + ": " + systemReason());
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // Tested after close because closing flushes what is still buffered, and a full disk may show
    // up only then.
    if (file.fail()) throw LevelContainerError("Cannot write level file " + path + ": " + systemReason());
}

LevelContainer LevelContainer::Load(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw. Errors other than a missing path fall through to the
    // open below, which reports them.
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw LevelContainerError("Level file not found: " + path);
    }
    // Some platforms let a stream open a folder and fail only on reading, so folders are refused
    // here with a clear message.
    if (status.type() == std::filesystem::file_type::directory) {
        throw LevelContainerError("Cannot read level file " + path + ": it is a folder");
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LevelContainerError("Cannot open level file " + path + ": " + systemReason());
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) throw LevelContainerError("Cannot read level file " + path + ": " + systemReason());
    return parse(text.data(), text.size(), path);
}

LevelContainer LevelContainer::LoadFromText(const std::string& xml) {
    return parse(xml.data(), xml.size(), "level text");
}

}  // namespace game
