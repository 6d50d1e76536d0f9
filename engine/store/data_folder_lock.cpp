#include "engine/store/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/log.hpp"

namespace eng {
namespace {

// The process id the holder wrote into the lock file, or "" when unknown.
std::string holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
    return text;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    const auto file = folder / kFileName;
    // O_CLOEXEC: a program the game starts (a browser opened for a web
    // address) must not inherit the lock and hold the folder after the game ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A lock file that exists but cannot be written locks all the same.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        log::warningf(
            "Data folder {}: no lock file can be made there ({}); a second copy of the game on this folder "
            "would not be noticed",
            folder.string(), std::strerror(errno));
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, -1));
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? holderOf(fd) : std::string();
        ::close(fd);
        if (err != EWOULDBLOCK) {
            log::warningf(
                "Data folder {}: the lock file {} cannot be locked ({}); a second copy of the game on this "
                "folder would not be noticed",
                folder.string(), file.string(), std::strerror(err));
            return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, -1));
        }
        error = "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                " is using the data folder " + folder.string() +
                "; close it first, or give this one another folder with --data-dir";
        return nullptr;
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            log::warningf("Data folder {}: could not write the process id into {} ({})", folder.string(),
                          file.string(), std::strerror(errno));
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, fd));
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the open file releases the lock. The file
    // stays: removing it could let a third copy lock a new file while a second
    // one still waits on the old.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
