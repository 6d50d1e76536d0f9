// Benchmarks of the saved-progress store's frame path.
//
//  BM_StoreFrameUnchanged    16 float writes of the values already held (the colour theme rewrites its 16
//                            channels every frame) + 16 reads + commit(): no pending change, so no disk I/O.
//  BM_StoreFrameFourChanges  4 keys that really change every frame + commit(), back to back: commit() hands
//                            the changes to the store's writer thread, which writes them (merging the frames
//                            that arrive meanwhile) in WAL transactions with synchronous=NORMAL and runs the
//                            checkpoints.
//  BM_StoreFrameFourChangesPaced  the same, one frame a millisecond (idle time not counted).
//  BM_StoreGamePace          the game's pace: 4 changed keys committed every 16.7 ms (60 frames a second)
//                            for 24 s with the game's store options, so that the writer thread checkpoints
//                            (and rewinds the log) about eight times; only the frame thread's writes and
//                            commit are timed. Also counts the frames over 1 ms, and the most CPU time one
//                            of them used (a frame far longer than its CPU time was preempted, not waiting).
//  BM_RawAutocommitFull      for comparison: plain SQLite, 4 separate INSERT OR REPLACE statements in
//                            autocommit mode with synchronous=FULL (4 transactions, 4 syncs per frame).
//  BM_RawAutocommitNormal    the same with synchronous=NORMAL (WAL, default auto-checkpoint).
//
// The frame benchmarks also report the median, 99th percentile and worst frame in microseconds, since a
// stall (a checkpoint on the frame path) shows in the tail, not in the mean.
#include "engine/store/store.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder per benchmark run, on the same disk as the game's data folder would be.
class BenchDir {
public:
    explicit BenchDir(const std::string& name) {
        path_ = fs::temp_directory_path() / ("offroad-store-bench-" + std::to_string(::getpid())) / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_.parent_path(), ec);
    }
    fs::path file() const { return path_ / "progress.db"; }

private:
    fs::path path_;
};

// Per-iteration times, reported as counters.
class FrameTimes {
public:
    void add(std::chrono::steady_clock::duration d) { times_.push_back(d); }
    void report(benchmark::State& state) {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        auto us = [](std::chrono::steady_clock::duration d) {
            return std::chrono::duration<double, std::micro>(d).count();
        };
        state.counters["p50_us"] = us(times_[times_.size() / 2]);
        state.counters["p99_us"] = us(times_[std::min(times_.size() - 1, times_.size() * 99 / 100)]);
        state.counters["max_us"] = us(times_.back());
    }

private:
    std::vector<std::chrono::steady_clock::duration> times_;
};

// CPU time this thread has used.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

const std::array<std::string, 16> kColourKeys = [] {
    std::array<std::string, 16> keys;
    const char* names[] = {"MainColor", "SecondaryColor", "TextColor", "SecondaryTextColor"};
    const char* channels[] = {"R", "G", "B", "A"};
    for (int i = 0; i < 16; ++i) keys[i] = std::string(names[i / 4]) + channels[i % 4];
    return keys;
}();

void BM_StoreFrameUnchanged(benchmark::State& state) {
    BenchDir dir("unchanged");
    auto store = eng::Store::open(dir.file());
    std::array<float, 16> values;
    for (int i = 0; i < 16; ++i) {
        values[i] = 0.1f + 0.05f * static_cast<float>(i);
        store->setFloat(kColourKeys[i], values[i]);
    }
    store->flush();
    FrameTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 16; ++i) store->setFloat(kColourKeys[i], values[i]);
        float sum = 0;
        for (int i = 0; i < 16; ++i) sum += store->getFloat(kColourKeys[i]);
        benchmark::DoNotOptimize(sum);
        store->commit();
        times.add(std::chrono::steady_clock::now() - start);
    }
    if (store->hasPendingChanges()) state.SkipWithError("unchanged writes left pending changes");
    times.report(state);
}
BENCHMARK(BM_StoreFrameUnchanged);

void BM_StoreFrameFourChanges(benchmark::State& state) {
    BenchDir dir("four-changes");
    auto store = eng::Store::open(dir.file());
    const std::array<std::string, 4> keys = {"TotalCoins", "Product3", "GameStartSkipCount", "LastSavedTime"};
    int32_t n = 0;
    FrameTimes times;
    for (auto _ : state) {
        ++n;
        const auto start = std::chrono::steady_clock::now();
        store->setInt(keys[0], 1000000 - n);
        store->setInt(keys[1], n);
        store->setInt(keys[2], n % 7 == 0 ? 0 : store->getInt(keys[2]) + 1);
        store->setString(keys[3], "frame " + std::to_string(n));
        store->commit();
        times.add(std::chrono::steady_clock::now() - start);
    }
    if (!store->flush()) state.SkipWithError("a write failed");
    times.report(state);
    state.SetItemsProcessed(state.iterations() * 4);
    // The background checkpoints keep the write-ahead log small.
    std::error_code ec;
    state.counters["wal_kib"] =
        static_cast<double>(fs::file_size(fs::path(dir.file().string() + "-wal"), ec)) / 1024;
}
BENCHMARK(BM_StoreFrameFourChanges);

// The same frame at a frame rate: one frame a millisecond (1000 fps, far above the game's), the idle time
// between frames not counted. The background checkpoints then keep up, so the log is reused from its start.
void BM_StoreFrameFourChangesPaced(benchmark::State& state) {
    BenchDir dir("four-changes-paced");
    auto store = eng::Store::open(dir.file());
    int32_t n = 0;
    FrameTimes times;
    for (auto _ : state) {
        ++n;
        const auto start = std::chrono::steady_clock::now();
        store->setInt("TotalCoins", 1000000 - n);
        store->setInt("Product3", n);
        store->setInt("GameStartSkipCount", n % 7);
        store->setString("LastSavedTime", "frame " + std::to_string(n));
        store->commit();
        const auto took = std::chrono::steady_clock::now() - start;
        times.add(took);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!store->flush()) state.SkipWithError("a write failed");
    times.report(state);
    std::error_code ec;
    state.counters["wal_kib"] =
        static_cast<double>(fs::file_size(fs::path(dir.file().string() + "-wal"), ec)) / 1024;
}
BENCHMARK(BM_StoreFrameFourChangesPaced)->UseManualTime()->Iterations(2000);

// The game's pace: one frame every 1/60 s on an absolute schedule (as vsync paces it), the commit of four
// changed keys timed, the rest of the frame idle. Run for enough frames to cover several background
// checkpoints at the default interval (3 s), each followed by a rewind of the write-ahead log.
void BM_StoreGamePace(benchmark::State& state) {
    BenchDir dir("game-pace");
    std::atomic<int> rounds{0}, rewinds{0};
    eng::StoreOptions options;
    options.onBackgroundCheckpoint = [&](const eng::CheckpointReport& r) {
        rounds.fetch_add(1, std::memory_order_relaxed);
        if (r.caughtUp) rewinds.fetch_add(1, std::memory_order_relaxed);
    };
    auto store = eng::Store::open(dir.file(), options);
    // A store as the game leaves it after some play: a few hundred keys.
    for (int i = 0; i < 300; ++i) store->setInt("Owned" + std::to_string(i), i);
    store->flush();
    const auto frame = std::chrono::nanoseconds(16'666'667);
    auto next = std::chrono::steady_clock::now() + frame;
    int32_t n = 0;
    int over1ms = 0;
    double maxCpuUs = 0;
    FrameTimes times;
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += frame;
        ++n;
        const double cpuStart = threadCpuMicroseconds();
        const auto start = std::chrono::steady_clock::now();
        store->setInt("TotalCoins", 1000000 - n);
        store->setInt("Product3", n);
        store->setInt("GameStartSkipCount", n % 7);
        store->setString("LastSavedTime", "frame " + std::to_string(n));
        store->commit();
        const auto took = std::chrono::steady_clock::now() - start;
        maxCpuUs = std::max(maxCpuUs, threadCpuMicroseconds() - cpuStart);
        times.add(took);
        over1ms += took > std::chrono::milliseconds(1);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    if (!store->flush()) state.SkipWithError("a write failed");
    times.report(state);
    state.counters["over_1ms"] = over1ms;
    state.counters["max_cpu_us"] = maxCpuUs;
    state.counters["checkpoints"] = rounds.load();
    state.counters["rewinds"] = rewinds.load();
}
BENCHMARK(BM_StoreGamePace)->UseManualTime()->Iterations(1440)->Unit(benchmark::kMicrosecond);

void rawAutocommit(benchmark::State& state, const char* synchronous) {
    BenchDir dir(std::string("raw-") + synchronous);
    sqlite3* db = nullptr;
    sqlite3_open(dir.file().c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 1, ?2)", -1, &stmt,
                       nullptr);
    const std::array<std::string, 4> keys = {"TotalCoins", "Product3", "GameStartSkipCount", "LaunchedCount"};
    int32_t n = 0;
    bool ok = true;
    FrameTimes times;
    for (auto _ : state) {
        ++n;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 4; ++k) {
            sqlite3_bind_text(stmt, 1, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, n * 4 + k);
            ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
        times.add(std::chrono::steady_clock::now() - start);
    }
    if (!ok) state.SkipWithError(sqlite3_errmsg(db));
    times.report(state);
    state.SetItemsProcessed(state.iterations() * 4);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_RawAutocommitFull(benchmark::State& state) {
    rawAutocommit(state, "FULL");
}
BENCHMARK(BM_RawAutocommitFull);

void BM_RawAutocommitNormal(benchmark::State& state) {
    rawAutocommit(state, "NORMAL");
}
BENCHMARK(BM_RawAutocommitNormal);

}  // namespace
