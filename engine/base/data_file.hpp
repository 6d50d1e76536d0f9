#pragma once
// Writing files in the game's data folder without following symbolic links.
//
// The data folder may be shared or tampered with, and the game may run as a
// user who can write anywhere: a link planted where one of its files belongs
// (the analytics file pointing at a system file) must never turn a write into
// one somewhere else. Every file the game writes there is opened with
// O_NOFOLLOW, and one that is a link is refused with a message instead.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Opens `path` with `flags` (O_WRONLY, O_APPEND, O_CREAT, ...) and mode 0644,
// never through a symbolic link, and only when what is there is a regular
// file. Returns the descriptor (close-on-exec), or -1 with `why` saying what
// stood in the way ("it is a symbolic link", "No space left on device").
int openDataFile(const std::filesystem::path& path, int flags, std::string& why);

// Appends `text` to `path`, made when missing. Returns "" or why not.
std::string appendDataFile(const std::filesystem::path& path, std::string_view text);

// Replaces `path` with `text` whole: written to a new `path`.tmp, then
// renamed over `path` (a link at `path` is replaced, not followed). Returns
// "" or why not; on failure `path` is as it was.
std::string replaceDataFile(const std::filesystem::path& path, std::string_view text);

}  // namespace eng
