#pragma once
// One running copy of the game per data folder.
//
// Two copies writing one store would each keep their own progress in memory
// and overwrite the other's at every commit. The first copy takes an advisory
// lock (flock) on the file "offroad.lock" in the data folder and holds it for
// its whole run; a second copy finds it taken and is refused at start. The
// kernel drops the lock when the holder exits in any way (even killed), so a
// crash never leaves the folder locked. The file also names the holder's
// process id, for the message.
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class DataFolderLock {
public:
    // Takes the lock of `folder` for this process. Returns null when another
    // process (or another lock object of this one) holds it; `error` then
    // says so in a line for the player. When no lock file can be made there
    // (a read-only folder), logs a warning and returns a lock that holds
    // nothing: the store cannot write to such a folder either.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False for a lock that could not be taken for want of a lock file.
    bool held() const { return fd_ >= 0; }
    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* kFileName = "offroad.lock";

private:
    DataFolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace eng
