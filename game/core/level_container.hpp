#pragma once
// A list of level records, kept as an XML file:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <LevelContainer xmlns:xsi="..." xmlns:xsd="...">
//     <Levels>
//       <Level>
//         <StartPosition><x>1.5</x><y>0</y><z>-3</z></StartPosition>
//         <DifficultyFactor>2</DifficultyFactor>
//       </Level>
//     </Levels>
//   </LevelContainer>
//
// Semantics:
//  - Floats are written in the shortest text that reads back to the very same
//    float ("1.5", "-3", "0.1", "1e-07"), never in a locale's form; infinities
//    and NaN as "INF", "-INF", "NaN".
//  - A null Levels is written as no <Levels> element and read back as null;
//    an empty one as an empty <Levels/> and read back as empty.
//  - On reading, the root's namespace declarations and any unknown element are
//    ignored, and a missing element leaves its field at zero. A value that is
//    not a number throws, naming the element.
//  - Every failure throws LevelContainerError: a missing or unreadable file
//    (the message holds the path), malformed XML (the parser's description and
//    offset), a root other than <LevelContainer> (named in the message), a
//    write that fails. Files are closed in every case; a failed Load creates
//    nothing.
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

struct Level {
    glm::vec3 StartPosition{0.0f, 0.0f, 0.0f};
    int32_t DifficultyFactor = 0;

    bool operator==(const Level& other) const = default;
};

class LevelContainerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelContainer {
public:
    std::optional<std::vector<Level>> Levels;

    // Creates the file or truncates an existing one.
    void Save(const std::string& path) const;
    static LevelContainer Load(const std::string& path);
    static LevelContainer LoadFromText(const std::string& xml);
};

}  // namespace game
