// A store file that cannot be used because of its surroundings (permissions,
// a read-only file or folder, a lock, too many open files, a directory in its
// place), or that is another program's database, is left exactly as it is:
// the run keeps its progress in memory, the trouble is told once (one error
// line, and problem() for the window), and the progress is still there once
// the trouble is gone. A write that fails later in a run is told once too.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/log.hpp"
#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace {

using namespace store_test;
using eng::Store;
using eng::StoreOptions;

// Makes `p` belong to the user the child runs as.
void giveToChild(const fs::path& p) {
    if (root()) {
        EXPECT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p;
    }
}

// The lowest descriptor number not in use.
int lowestFreeFd() {
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

// Every file below `dir` with its bytes, to tell whether anything changed.
// SQLite's -shm index (rebuilt at will) and an empty -wal are left out.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        if (name.ends_with("-shm")) continue;
        if (e.is_directory()) {
            out[name] = "<folder>";
        } else if (!(name.ends_with("-wal") && fileSize(e.path()) == 0)) {
            out[name] = readFile(e.path());
        }
    }
    return out;
}

// The SQLite -wal and -shm files below `dir`.
std::set<std::string> companions(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        if (name.ends_with("-wal") || name.ends_with("-shm")) out.insert(name);
    }
    return out;
}

// What opening the store showed, gathered where it was opened (in this
// process or a child) as lines of text.
std::string observeOpen(const fs::path& file, const StoreOptions& options) {
    std::ostringstream out;
    eng::log::LogCapture log;
    auto store = Store::open(file, options);
    out << "path=" << store->path().string() << "\n";
    out << "problem=" << store->problem() << "\n";
    out << "coins=" << store->getInt("TotalCoins") << "\n";
    // The run goes on in memory: writes are read back, nothing is pending.
    store->setInt("TotalCoins", 99);
    store->setString("New", "written in memory");
    store->commit();
    out << "readBack=" << store->getInt("TotalCoins") << "," << store->getString("New") << "\n";
    out << "flushed=" << store->flush(std::chrono::seconds(2)) << "\n";
    store->close();
    for (const auto& line : log.lines())
        out << "line=" << (line.level == eng::log::Level::Error ? "error " : "other ") << line.text << "\n";
    return out.str();
}

std::map<std::string, std::vector<std::string>> parse(const std::string& text) {
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)].push_back(line.substr(eq + 1));
    }
    return out;
}

// A store holding the progress the cases protect.
void makeStore(const fs::path& file) {
    auto store = Store::open(file);
    store->setInt("TotalCoins", 5);
    store->setString("LastSavedTime", "12/23/2024 07:13:00");
}

struct Prepared {
    std::string skip;             // why the case cannot be made here
    std::shared_ptr<void> holds;  // what keeps the situation up (a lock) until the case ends
};

struct EnvCase {
    const char* name;
    std::function<Prepared(const fs::path& dir, const fs::path& file)> setUp;
    // Run in a child, which first calls this (privileges, limits); else in this process.
    std::function<bool()> inChild;
    const char* reason;  // inside the error line's parentheses
    bool readsValues;    // the run starts from the file's progress
    bool ourStore;       // the file is a store of ours whose progress must survive
    std::function<void(const fs::path& dir, const fs::path& file)> tearDown = nullptr;
    StoreOptions options = {};
};

const EnvCase kEnvCases[] = {
    {"PermissionDenied",
     [](const fs::path& dir, const fs::path& file) {
         makeStore(file);
         EXPECT_EQ(::chmod(file.c_str(), 0), 0);
         return Prepared{};
     },
     dropPrivileges, "unable to open database file: Permission denied", false, true,
     [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0644); }},
    {"ReadOnlyFile",
     [](const fs::path& dir, const fs::path& file) {
         makeStore(file);
         giveToChild(dir);
         giveToChild(file);
         EXPECT_EQ(::chmod(file.c_str(), 0444), 0);
         return Prepared{};
     },
     dropPrivileges, "the file is read-only", true, true,
     [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0644); }},
    {"ReadOnlyFolder",
     [](const fs::path& dir, const fs::path& file) {
         makeStore(file);
         giveToChild(file);
         // A root-owned folder is read-only to the child; else take the write bit.
         if (!root()) {
             EXPECT_EQ(::chmod(dir.c_str(), 0555), 0);
         }
         return Prepared{};
     },
     dropPrivileges, "attempt to write a readonly database", true, true,
     [](const fs::path& dir, const fs::path&) { ::chmod(dir.c_str(), 0755); }},
    {"FileIsAFolder",
     [](const fs::path&, const fs::path& file) {
         fs::create_directory(file);
         writeFile(file / "keep.txt", "someone's file");
         return Prepared{};
     },
     nullptr, "unable to open database file: Is a directory", false, false},
    {"NoFreeFileDescriptor",
     [](const fs::path&, const fs::path& file) { return makeStore(file), Prepared{}; },
     [] {
         const rlim_t n = lowestFreeFd();
         const rlimit limit{n, n};
         return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
     },
     "unable to open database file: Too many open files", false, true},
    {"NoFileDescriptorForTheLog",
     [](const fs::path&, const fs::path& file) { return makeStore(file), Prepared{}; },
     [] {
         // The database file opens; its write-ahead log does not.
         const rlim_t n = lowestFreeFd() + 1;
         const rlimit limit{n, n};
         return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
     },
     "Too many open files", true, true},
    {"LockedByAnotherProgram",
     [](const fs::path&, const fs::path& file) {
         makeStore(file);
         auto other = std::make_shared<RawDb>(file);
         EXPECT_TRUE(other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE")) << other->lastError();
         return Prepared{"", other};
     },
     nullptr, "database is locked", true, true, nullptr,
     StoreOptions{.openBusyTimeout = std::chrono::milliseconds(10)}},
    {"ForeignDatabase",
     [](const fs::path&, const fs::path& file) {
         RawDb raw(file);
         EXPECT_TRUE(
             raw.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores "
                      "VALUES('ann', 10), ('bob', 7); CREATE INDEX by_points ON scores(points)"));
         return Prepared{};
     },
     nullptr, "it has no prefs table but index by_points, table scores", false, false},
    {"ForeignDatabaseInWalMode",
     [](const fs::path&, const fs::path& file) {
         RawDb raw(file);
         EXPECT_TRUE(
             raw.exec("PRAGMA journal_mode=WAL; CREATE TABLE TotalCoins(x); INSERT INTO TotalCoins "
                      "VALUES(1)"));
         return Prepared{};
     },
     nullptr, "it has no prefs table but table TotalCoins", false, false},
};

void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreEnvironment : public ::testing::TestWithParam<EnvCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, StoreEnvironment, ::testing::ValuesIn(kEnvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreEnvironment, LeavesTheFileAsItIsAndRunsInMemory) {
    const EnvCase& c = GetParam();
    TempDir dir;
    const auto file = dir / "progress.db";
    Prepared setup = c.setUp(dir.path(), file);
    if (!setup.skip.empty()) GTEST_SKIP() << setup.skip;
    const auto before = snapshot(dir.path());
    const auto companionsBefore = companions(dir.path());

    std::string text;
    if (c.inChild) {
        const auto child = runInChild([&](int fd) {
            if (!c.inChild()) {
                report(fd, "skip=the child could not be set up\n");
                return 0;
            }
            report(fd, observeOpen(file, c.options));
            return 0;
        });
        ASSERT_TRUE(child.finished);
        ASSERT_EQ(child.exitCode, 0) << child.output;
        text = child.output;
    } else {
        text = observeOpen(file, c.options);
    }
    // Another program's connection makes and removes companions of its own.
    const bool otherConnection = setup.holds != nullptr;
    setup.holds.reset();
    auto seen = parse(text);
    if (seen.count("skip")) GTEST_SKIP() << seen["skip"][0];

    // Told once, as an error that names the file and the reason.
    ASSERT_EQ(seen["line"].size(), 1u) << text;
    const std::string& line = seen["line"][0];
    EXPECT_EQ(line.rfind("error Saved progress store " + file.string() + " ", 0), 0u) << line;
    EXPECT_NE(line.find(std::string(c.reason) + ")"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("the file is left as it is and progress is kept in memory only for this run"))
        << line;
    if (c.readsValues) {
        EXPECT_NE(line.find("); its saved progress is read, "), std::string::npos) << line;
    }
    ASSERT_EQ(seen["problem"].size(), 1u);
    EXPECT_EQ(seen["problem"][0].rfind("Progress is not saved this run (", 0), 0u) << seen["problem"][0];

    // The run lives in memory, from the file's progress where it could be read.
    EXPECT_EQ(seen["path"], std::vector<std::string>{""});
    EXPECT_EQ(seen["coins"], std::vector<std::string>{c.readsValues ? "5" : "0"});
    EXPECT_EQ(seen["readBack"], std::vector<std::string>{"99,written in memory"});
    EXPECT_EQ(seen["flushed"], std::vector<std::string>{"1"});

    // Nothing was moved, written or converted, and no -wal or -shm file was
    // left beside a file that was not written.
    EXPECT_EQ(snapshot(dir.path()), before);
    if (!otherConnection) {
        EXPECT_EQ(companions(dir.path()), companionsBefore);
    }
    if (c.tearDown) c.tearDown(dir.path(), file);
    if (c.ourStore) {
        // Once the trouble is gone, the progress is all there.
        eng::log::LogCapture log;
        auto store = Store::open(file);
        EXPECT_EQ(store->getInt("TotalCoins"), 5);
        EXPECT_EQ(store->getString("LastSavedTime"), "12/23/2024 07:13:00");
        EXPECT_TRUE(log.lines().empty()) << log.texts().at(0);
    }
}

TEST(StoreEnvironmentFile, AForeignDatabaseKeepsItsTablesAndJournalModeAndGetsNoCompanions) {
    for (const std::string mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const auto file = dir / "other.db";
        {
            RawDb raw(file);
            ASSERT_TRUE(raw.exec("PRAGMA journal_mode=" + mode +
                                 "; CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('ann')"));
        }
        ASSERT_FALSE(fs::exists(dir / "other.db-wal"));
        auto store = Store::open(file);
        EXPECT_EQ(store->problem(),
                  "Progress is not saved this run (the save file belongs to another program)");
        store->setInt("TotalCoins", 1);
        store.reset();
        // Not even SQLite's -wal and -shm files appeared beside it.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"other.db"});
        RawDb raw(file);
        EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{mode});
        EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema"), std::vector<std::string>{"scores"});
    }
}

TEST(StoreEnvironmentFile, AnEmptyDatabaseIsTakenAsANewStore) {
    TempDir dir;
    const auto file = dir / "progress.db";
    {
        RawDb raw(file);
        ASSERT_TRUE(raw.exec("PRAGMA user_version=0; VACUUM"));
    }
    ASSERT_GT(fileSize(file), 0u);
    eng::log::LogCapture log;
    {
        auto store = Store::open(file);
        EXPECT_EQ(store->path(), file);
        EXPECT_EQ(store->problem(), "");
        store->setInt("TotalCoins", 3);
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Store::open(file)->getInt("TotalCoins"), 3);
}

TEST(StoreEnvironmentFile, AWriteThatFailsLaterIsToldOnceAndSavedWhenItCan) {
    // The disk refuses to grow the log in the middle of a run (a file size
    // limit stands in for a full disk): the run goes on, told once, and the
    // progress is saved once writing works again.
    TempDir dir;
    const auto file = dir / "progress.db";
    const auto child = runInChild([&](int fd) {
        std::ostringstream out;
        auto store = Store::open(file, StoreOptions{.backgroundCheckpoints = false,
                                                    .retryInterval = std::chrono::milliseconds(20)});
        store->setInt("TotalCoins", 5);
        out << "first=" << store->flush() << "\n";
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{static_cast<rlim_t>(fileSize(fs::path(file.string() + "-wal"))), limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);

        eng::log::LogCapture log;
        store->setString("Big", std::string(200000, 'b'));
        store->setInt("TotalCoins", 6);
        out << "failed=" << !store->flush(std::chrono::seconds(2)) << "\n";
        out << "problem=" << store->problem() << "\n";
        for (int i = 7; i <= 9; ++i) {
            store->setInt("TotalCoins", i);
            store->flush(std::chrono::seconds(2));
        }
        ::usleep(100000);  // retries of its own
        out << "coins=" << store->getInt("TotalCoins") << "\n";
        out << "pending=" << store->hasUnsavedChanges() << "\n";
        out << "lines=" << log.lines().size() << "\n";
        for (const auto& l : log.texts()) out << "line=" << l << "\n";

        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool saved = false;
        for (int i = 0; i < 500 && !saved; ++i) {
            saved = !store->hasUnsavedChanges();
            if (!saved) ::usleep(10000);
        }
        out << "savedLater=" << saved << "\n";
        out << "problemLater=" << store->problem() << "\n";
        report(fd, out.str());
        return 0;
    });
    ASSERT_TRUE(child.finished);
    auto seen = parse(child.output);
    EXPECT_EQ(seen["first"], std::vector<std::string>{"1"});
    EXPECT_EQ(seen["failed"], std::vector<std::string>{"1"});
    ASSERT_EQ(seen["problem"].size(), 1u);
    EXPECT_EQ(seen["problem"][0].rfind("Progress is not being saved (disk I/O error", 0), 0u)
        << seen["problem"][0];
    EXPECT_EQ(seen["coins"], std::vector<std::string>{"9"});
    EXPECT_EQ(seen["pending"], std::vector<std::string>{"1"});
    EXPECT_EQ(seen["lines"], std::vector<std::string>{"1"}) << child.output;
    ASSERT_FALSE(seen["line"].empty());
    const std::string& line = seen["line"][0];
    EXPECT_EQ(line.rfind("Saved progress store " + file.string() + " could not be saved (disk I/O error", 0),
              0u)
        << line;
    EXPECT_TRUE(line.ends_with("); 2 change(s) are kept in memory and saving is retried")) << line;
    EXPECT_EQ(seen["savedLater"], std::vector<std::string>{"1"}) << child.output;
    EXPECT_EQ(seen["problemLater"], std::vector<std::string>{""});
    auto store = Store::open(file);
    EXPECT_EQ(store->getInt("TotalCoins"), 9);
    EXPECT_EQ(store->getString("Big").size(), 200000u);
}

}  // namespace
