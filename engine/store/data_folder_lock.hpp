#pragma once
// One running copy of the game per data folder.
//
// Two copies writing one store would each keep their own progress in memory
// and overwrite the other's at every commit (and spend the same coins twice).
// The first copy takes an advisory lock (flock) on the file "offroad.lock" in
// the data folder and holds it for its whole run; a second copy finds it
// taken and is refused at start. The kernel drops the lock when the holder
// exits in any way (even killed), so a crash never leaves the folder locked.
// The file also names the holder's process id, for the message.
//
// The lock fails closed: a copy that cannot be sure it is alone never writes.
// When no lock can be taken (the lock file is a directory or a symbolic link,
// the folder is read-only, the file system has no locks), acquire() returns a
// lock that holds nothing and says why (reason()); the game then opens its
// store read-only. While the game runs, the store asks check() before every
// write: when the lock file was deleted or replaced, the holder makes and
// locks a new one at once if it can; when another copy got there first, the
// lock is lost for the rest of the run and the store stops writing.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

class DataFolderLock {
public:
    // Takes the advisory lock of an open descriptor: 0, or the errno of the
    // failure (EWOULDBLOCK when another open file holds it). flock by default;
    // tests stand in for a file system without locks.
    using LockCall = std::function<int(int fd)>;

    // Takes the lock of `folder` for this process. Returns null when another
    // process (or another lock object of this one) holds it; `error` then
    // says so in a line for the player. When no lock can be taken there,
    // logs a warning and returns a lock that holds nothing (held() false,
    // reason() says why): such a copy must not write to the folder.
    static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& error,
                                                   LockCall lockCall = nullptr);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False for a lock that could not be taken, and once it is lost.
    bool held() const;
    const std::filesystem::path& file() const { return file_; }
    // Why this copy cannot be sure it is alone, in words for the player
    // ("the lock file ... is a directory"); empty while the lock is held.
    std::string reason() const;

    // Any thread: "" while this copy still holds the lock of the folder's
    // lock file, else reason(). A lock file that was deleted or replaced is
    // made and locked anew when nobody else holds it; otherwise the lock is
    // lost for good, with one warning in the log.
    std::string check();

    static constexpr const char* kFileName = "offroad.lock";

private:
    DataFolderLock(std::filesystem::path folder, std::filesystem::path file, int fd, dev_t dev, ino_t ino,
                   std::string reason, LockCall lockCall);

    const std::filesystem::path folder_;
    const std::filesystem::path file_;
    const LockCall lockCall_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::string reason_;
};

}  // namespace eng
