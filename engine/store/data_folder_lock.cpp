#include "engine/store/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

int flockCall(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

struct Attempt {
    enum class Outcome { Taken, Busy, Unsure } outcome = Outcome::Unsure;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string holder;  // Busy: the holder's process id, when known
    std::string why;     // Unsure: why no lock could be taken
};

std::string unsure(const std::filesystem::path& file, const std::string& what) {
    return "cannot make sure that no other copy of the game uses this folder: the lock file " +
           file.string() + " " + what;
}

// Opens and locks `file` without following a symbolic link, and makes sure
// the file locked is the one at the path (not one deleted or replaced
// between the open and the lock).
Attempt tryLock(const std::filesystem::path& file, const DataFolderLock::LockCall& lockCall) {
    Attempt a;
    for (int round = 0; round < 3; ++round) {
        // O_CLOEXEC: a program the game starts (a browser opened for a web
        // address) must not inherit the lock and hold the folder after the
        // game ends. O_NONBLOCK: a FIFO in its place must not stall the start.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        bool writable = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A lock file that exists but cannot be written locks all the same.
            fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        }
        if (fd < 0) {
            const int err = errno;
            struct stat st {};
            const bool exists = ::lstat(file.c_str(), &st) == 0;
            a.why = exists && S_ISLNK(st.st_mode) ? unsure(file, "is a symbolic link")
                    : exists && S_ISDIR(st.st_mode)
                        ? unsure(file, "is a directory")
                        : unsure(file, std::string("cannot be made (") + std::strerror(err) + ")");
            return a;
        }
        struct stat mine {};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            ::close(fd);
            a.why = unsure(file, "is not a regular file");
            return a;
        }
        if (const int err = lockCall(fd); err != 0) {
            if (err == EWOULDBLOCK) {
                a.outcome = Attempt::Outcome::Busy;
                a.holder = holderOf(fd);
            } else {
                a.why = unsure(
                    file, std::string("cannot be locked on this file system (") + std::strerror(err) + ")");
            }
            ::close(fd);
            return a;
        }
        struct stat there {};
        if (::lstat(file.c_str(), &there) != 0 || there.st_dev != mine.st_dev ||
            there.st_ino != mine.st_ino) {
            ::close(fd);  // deleted or replaced meanwhile: lock what is there now
            continue;
        }
        if (writable) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) != 0 ||
                ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
                log::warningf("Data folder lock {}: could not write the process id into it ({})",
                              file.string(), std::strerror(errno));
        }
        a.outcome = Attempt::Outcome::Taken;
        a.fd = fd;
        a.dev = mine.st_dev;
        a.ino = mine.st_ino;
        return a;
    }
    a.why = unsure(file, "keeps being replaced");
    return a;
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path folder, std::filesystem::path file, int fd, dev_t dev,
                               ino_t ino, std::string reason, LockCall lockCall)
    : folder_(std::move(folder)),
      file_(std::move(file)),
      lockCall_(std::move(lockCall)),
      fd_(fd),
      dev_(dev),
      ino_(ino),
      reason_(std::move(reason)) {}

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string& error, LockCall lockCall) {
    if (!lockCall) lockCall = flockCall;
    auto file = folder / kFileName;
    Attempt a = tryLock(file, lockCall);
    if (a.outcome == Attempt::Outcome::Busy) {
        error = "another copy of the game" +
                (a.holder.empty() ? std::string() : " (process " + a.holder + ")") +
                " is using the data folder " + folder.string() +
                "; close it first, or give this one another folder with --data-dir";
        return nullptr;
    }
    if (a.outcome == Attempt::Outcome::Unsure) {
        log::warningf("Data folder {}: {}; progress is read but not saved this run", folder.string(), a.why);
    }
    return std::unique_ptr<DataFolderLock>(
        new DataFolderLock(folder, std::move(file), a.fd, a.dev, a.ino, a.why, std::move(lockCall)));
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the open file releases the lock. The file
    // stays: removing it could let a third copy lock a new file while a second
    // one still waits on the old.
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::held() const {
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

std::string DataFolderLock::reason() const {
    std::lock_guard lock(mutex_);
    return reason_;
}

std::string DataFolderLock::check() {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return reason_;
    struct stat there {};
    if (::lstat(file_.c_str(), &there) == 0 && there.st_dev == dev_ && there.st_ino == ino_) return {};
    // The lock file was deleted or replaced: this copy's lock no longer keeps
    // another one out. Lock a new file at once, unless another copy has.
    Attempt a = tryLock(file_, lockCall_);
    if (a.outcome == Attempt::Outcome::Taken) {
        ::close(fd_);
        fd_ = a.fd;
        dev_ = a.dev;
        ino_ = a.ino;
        log::warningf("Data folder {}: the lock file {} was deleted or replaced; made and locked it again",
                      folder_.string(), file_.string());
        return {};
    }
    ::close(fd_);
    fd_ = -1;
    reason_ = a.outcome == Attempt::Outcome::Busy
                  ? "another copy of the game" +
                        (a.holder.empty() ? std::string() : " (process " + a.holder + ")") +
                        " took the data folder after its lock file " + file_.string() + " was deleted"
                  : a.why;
    log::errorf("Data folder {}: {}; progress is no longer saved this run", folder_.string(), reason_);
    if (a.fd >= 0) ::close(a.fd);
    return reason_;
}

}  // namespace eng
