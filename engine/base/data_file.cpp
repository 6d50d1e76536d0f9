/*
 * Creates, appends to and replaces files through one guarded open that refuses a path whose last
 * part is a symbolic link and anything but a regular file. The two writers share the same steps:
 * open, write every byte, close, then return an empty string or the error text.
 */
#include "engine/base/data_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// write() may take only part of the text, so the loop drops what was accepted and goes on with the
// rest. After a failed write errno is left for the caller to read.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

int openDataFile(const std::filesystem::path& path, int flags, std::string& why) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // lstat() below can overwrite errno, so the open's own error is kept first.
        const int err = errno;
        struct stat st {};
        why = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                  ? "it is a symbolic link, which the game does not follow in its data folder"
                  : std::strerror(err);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return -1;
    }
    // Blocking from here on: O_NONBLOCK only kept a FIFO from stalling the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string appendDataFile(const std::filesystem::path& path, std::string_view text) {
    std::string why;
    const int fd = openDataFile(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) return why;
    const bool ok = writeAll(fd, text);
    // Saved before close(), which may change errno.
    const int err = errno;
    ::close(fd);
    return ok ? std::string() : std::strerror(err);
}

std::string replaceDataFile(const std::filesystem::path& path, std::string_view text) {
    auto temp = path;
    temp += ".tmp";
    ::unlink(temp.c_str());  // a leftover (or a planted link) from an earlier run
    std::string why;
    // O_EXCL makes the open fail if the name exists again after the unlink, so the text goes into
    // a newly created file.
    const int fd = openDataFile(temp, O_WRONLY | O_CREAT | O_EXCL, why);
    if (fd < 0) return why;
    bool ok = writeAll(fd, text);
    int err = errno;
    ::close(fd);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok ? std::string() : std::strerror(err);
}

}  // namespace eng
