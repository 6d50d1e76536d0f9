/*
 * Converts ghost recordings to checksummed bytes and back, and moves them to and from disk.
 * writeGhostFile() encodes a recording and puts it in place by renaming a temporary file;
 * readGhostFile() limits the size, loads the bytes and passes them to decodeGhost(), which gives
 * out a recording only after its checks have passed. The encoder and decoder must handle the
 * fields in the same order and widths, since the bytes carry no field tags. Refusals travel as
 * text in the result, not as exceptions.
 */
#include "game/ghosts/ghost_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/version.hpp"

namespace game {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'G', 'H'};
constexpr size_t kVersionBytes = 16;

// Table-driven CRC-32, one lookup per byte. The table is built on the first call and kept. The
// register starts inverted and is inverted again at the end; the text "123456789" gives
// 0xCBF43926.
uint32_t crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Callers name T explicitly, because it alone fixes how many bytes the field takes in the file.
template <class T>
void put(std::string& out, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the game's platforms are little-endian
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

void putQuat(std::string& out, const eng::Quat& q) {
    const eng::Quat n = glm::normalize(q);
    // Even a normalized component can round to slightly above 1, and the clamp keeps it within
    // int16. 1.0 is stored as 32767 and 0.5 as 16384.
    for (float c : {n.x, n.y, n.z, n.w})
        put<int16_t>(out, static_cast<int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 32767.0f)));
}

// Reads fixed-size fields from the front of a byte range.
class Reader {
public:
    // Holds a view only, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    T take() {
        // Does no bounds check: the caller must have proved that the bytes are there.
        // decodeGhost() does so with its minimum size test for the header and its exact size test
        // for the rest. The copy also avoids reading from an unaligned address.
        T value{};
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    std::string_view takeBytes(size_t n) {
        const std::string_view s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }
    eng::Quat takeQuat() {
        float c[4];
        for (float& v : c) v = static_cast<float>(take<int16_t>()) / 32767.0f;
        // The file stores x y z w, while the constructor takes w first.
        return eng::Quat(c[3], c[0], c[1], c[2]);
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

bool finiteWithin(const eng::Vec3& p) {
    // The finite test is needed besides the limit, because a NaN compares false with any limit and
    // would pass.
    for (float c : {p.x, p.y, p.z})
        if (!std::isfinite(c) || std::fabs(c) > kGhostMaxCoordinate) return false;
    return true;
}

GhostReadResult refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

// The longest file a real run can give: two hours of samples.
constexpr size_t kMaxFileBytes = kGhostHeaderBytes + 4 * kGhostMaxCheckpoints +
                                 kGhostSampleBytes * (kGhostMaxRunMs / kGhostSampleIntervalMs + 2) + 4;

}  // namespace

uint32_t ghostChecksum(std::string_view bytes) {
    return crc32(bytes);
}

// Ghost files are stamped with the game's version.
std::string_view gameVersion() {
    return eng::kGameVersion;
}

uint64_t levelFileHash(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // FNV-1a: each byte is XORed in before the multiplication. An empty file hashes to this
    // starting value, not to 0, so it differs from a file that cannot be opened.
    uint64_t h = 1469598103934665603ull;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read; retrying keeps it from cutting the hash short.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    ::close(fd);
    return h;
}

std::filesystem::path ghostPath(const std::filesystem::path& dataFolder, int level, int vehicle, int mode) {
    // Level 3 with vehicle 1 in mode 0 gives level_03_v1_m0.ghost.
    return dataFolder / "ghosts" / fmt::format("level_{:02}_v{}_m{}.ghost", level, vehicle, mode);
}

std::string encodeGhost(const GhostRecording& r) {
    std::string out;
    out.reserve(kGhostHeaderBytes + 4 * r.checkpointMs.size() + kGhostSampleBytes * r.samples.size() + 4);
    out.append(kMagic, 4);
    put<uint16_t>(out, kGhostFormatVersion);
    put<uint16_t>(out, kGhostSampleIntervalMs);
    // Cut or padded to exactly 16 bytes, as every later header field depends on this width. A
    // version of 16 characters or more leaves no NUL in the field.
    std::string version = r.gameVersion.substr(0, kVersionBytes);
    version.resize(kVersionBytes, '\0');
    out += version;
    put<uint64_t>(out, r.levelHash);
    // These casts narrow: the level must fit 16 bits, the vehicle and mode 8 bits each, or they
    // read back as other numbers.
    put<uint16_t>(out, static_cast<uint16_t>(r.level));
    put<uint8_t>(out, static_cast<uint8_t>(r.vehicle));
    put<uint8_t>(out, static_cast<uint8_t>(r.mode));
    put<uint32_t>(out, r.timeMs);
    put<uint32_t>(out, static_cast<uint32_t>(r.samples.size()));
    put<uint16_t>(out, static_cast<uint16_t>(r.checkpointMs.size()));
    put<uint16_t>(out, 0);
    for (uint32_t t : r.checkpointMs) put<uint32_t>(out, t);
    for (const GhostSample& s : r.samples) {
        put<float>(out, s.position.x);
        put<float>(out, s.position.y);
        put<float>(out, s.position.z);
        putQuat(out, s.rotation);
        putQuat(out, s.frontWheel);
        putQuat(out, s.rearWheel);
    }
    // The checksum is computed before put() appends it, so it covers all bytes but its own four.
    put<uint32_t>(out, crc32(out));
    return out;
}

GhostReadResult decodeGhost(std::string_view bytes, const std::optional<GhostExpectation>& expected) {
    // Ensures that the whole header and a checksum are present, so the field reads below stay
    // inside the bytes.
    if (bytes.size() < kGhostHeaderBytes + 4)
        return refuse(fmt::format("truncated ({} bytes)", bytes.size()));
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a ghost file");
    Reader in(bytes);
    in.takeBytes(4);
    const auto format = in.take<uint16_t>();
    if (format != kGhostFormatVersion)
        return refuse(fmt::format("format version {}, this game reads {}", format, kGhostFormatVersion));
    const auto interval = in.take<uint16_t>();
    if (interval != kGhostSampleIntervalMs) return refuse(fmt::format("sample interval of {} ms", interval));
    GhostRecording r;
    const std::string_view version = in.takeBytes(kVersionBytes);
    // When no NUL is found, find() gives npos and min() falls back to the full 16 bytes.
    r.gameVersion = std::string(version.substr(0, std::min(version.find('\0'), version.size())));
    r.levelHash = in.take<uint64_t>();
    r.level = in.take<uint16_t>();
    r.vehicle = in.take<uint8_t>();
    r.mode = in.take<uint8_t>();
    r.timeMs = in.take<uint32_t>();
    const auto samples = in.take<uint32_t>();
    const auto checkpoints = in.take<uint16_t>();
    in.take<uint16_t>();
    // The counts first, so that a huge count is refused before anything is reserved.
    if (r.timeMs == 0 || r.timeMs > kGhostMaxRunMs) return refuse(fmt::format("run time of {} ms", r.timeMs));
    if (checkpoints > kGhostMaxCheckpoints) return refuse(fmt::format("{} checkpoints", checkpoints));
    // A run of 1000 ms has samples at 0, 50 and so on up to 1000, which is 21; the limit of 22
    // leaves room for one more.
    if (samples == 0 || samples > r.timeMs / kGhostSampleIntervalMs + 2)
        return refuse(fmt::format("{} samples for a run of {} ms", samples, r.timeMs));
    // The size must match exactly. Once it does, the checkpoint and sample loops cannot read past
    // the end.
    const size_t size = kGhostHeaderBytes + 4 * size_t{checkpoints} + kGhostSampleBytes * size_t{samples} + 4;
    if (bytes.size() < size) return refuse(fmt::format("truncated ({} of {} bytes)", bytes.size(), size));
    if (bytes.size() > size) return refuse(fmt::format("{} bytes after the end", bytes.size() - size));
    uint32_t stored;
    std::memcpy(&stored, bytes.data() + size - 4, 4);
    if (stored != crc32(bytes.substr(0, size - 4))) return refuse("damaged (checksum mismatch)");
    // Compared after the checksum, so a mismatch here means a different run and not damaged header
    // bytes.
    if (expected) {
        if (r.levelHash != expected->levelHash)
            return refuse("recorded on another version of the level file");
        if (r.level != expected->level || r.vehicle != expected->vehicle || r.mode != expected->mode)
            return refuse(fmt::format("for level {}, vehicle {}, mode {}", r.level, r.vehicle, r.mode));
    }
    r.checkpointMs.reserve(checkpoints);
    for (uint16_t i = 0; i < checkpoints; ++i) {
        const auto t = in.take<uint32_t>();
        if (t > r.timeMs) return refuse(fmt::format("checkpoint time {} ms after the run's end", t));
        r.checkpointMs.push_back(t);
    }
    r.samples.reserve(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        GhostSample s;
        s.position.x = in.take<float>();
        s.position.y = in.take<float>();
        s.position.z = in.take<float>();
        if (!finiteWithin(s.position)) return refuse(fmt::format("sample {} is not a place in the world", i));
        s.rotation = in.takeQuat();
        s.frontWheel = in.takeQuat();
        s.rearWheel = in.takeQuat();
        for (const eng::Quat* q : {&s.rotation, &s.frontWheel, &s.rearWheel}) {
            const float len = glm::length(*q);
            // Stored rotations have a length near 1. One near zero has no direction, and
            // normalizing it would divide by almost nothing.
            if (len < 0.5f) return refuse(fmt::format("sample {} has no rotation", i));
        }
        s.rotation = glm::normalize(s.rotation);
        s.frontWheel = glm::normalize(s.frontWheel);
        s.rearWheel = glm::normalize(s.rearWheel);
        r.samples.push_back(s);
    }
    return {std::move(r), ""};
}

GhostReadResult readGhostFile(const std::filesystem::path& file, const GhostExpectation& expected) {
    // O_NOFOLLOW makes the open fail with ELOOP when the last path component is a symbolic link,
    // which is reported below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Neither recording nor error: the caller can tell a missing file from a refused one.
        if (errno == ENOENT) return {};
        return refuse(errno == ELOOP ? "a symbolic link" : std::strerror(errno));
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer concerns the very file that is read
    // next.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return refuse(fmt::format("{} bytes, more than a two-hour run", st.st_size));
    }
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // A read may return fewer bytes than asked for. If the file ends early or fails, the buffer
    // shrinks to what arrived and decodeGhost() refuses it as incomplete.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return decodeGhost(bytes, expected);
}

bool writeGhostFile(const std::filesystem::path& file, const GhostRecording& recording, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return fail(fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message()));
    const std::string bytes = encodeGhost(recording);
    std::filesystem::path temp = file;
    // The temporary file sits in the target's folder because rename() works only within one file
    // system. The process id keeps two running games from sharing a name.
    temp += fmt::format(".tmp{}", ::getpid());
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file; the unlink before it clears a leftover of the same name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno)));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Synced before the rename, so that the final name does not come to stand for data that never
    // reached the disk.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    // Saved now, since close() and unlink() may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return fail(fmt::format("cannot write {}: {}", temp.string(), std::strerror(writeErrno)));
    }
    // Replaces the old ghost in one step. If it fails, the old file stays and the temporary one is
    // removed.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        return fail(fmt::format("cannot replace {}: {}", file.string(), std::strerror(renameErrno)));
    }
    return true;
}

}  // namespace game
