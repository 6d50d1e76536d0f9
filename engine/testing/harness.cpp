/*
 * Each harness owns one temporary folder and one engine opened on it. restart() swaps the engine
 * but keeps the folder, so a file store's contents outlive the engine that wrote them. build()
 * takes the engine through a scene replacement in fixed order, and the timed helpers are loops
 * over frame().
 */
#include "engine/testing/harness.hpp"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/core/internal/engine_access.hpp"

namespace eng::testing {

namespace {
std::filesystem::path makeTempDir() {
    // Process-wide on purpose: it keeps the folder names of all harnesses
    // of the process apart.
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path() /
                ("offroad-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(rd() % 100000));
    std::filesystem::create_directories(base);
    return base;
}
}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    dataDir_ = makeTempDir();
    if (options_.shippedDataPath.empty())
        options_.shippedDataPath = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
    open();
}

Harness::~Harness() {
    // Close the engine before deleting the folder it works in. The error_code overload keeps a
    // failed removal from throwing.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void Harness::open() {
    EngineConfig cfg;
    cfg.persistentDataPath = dataDir_;
    cfg.shippedDataPath = options_.shippedDataPath;
    cfg.seed = options_.seed;
    cfg.headless = true;
    cfg.memoryStore = !options_.fileStore;
    engine_ = std::make_unique<Engine>(cfg);
    if (options_.installServices) options_.installServices(*engine_);
}

void Harness::restart() {
    // Without this reset, open() would construct the new engine while the old one still had the
    // folder open.
    engine_.reset();
    open();
}

void Harness::build(const std::function<void(Scene&)>& builder, const std::string& name) {
    engine_->makeCurrent();
    detail::EngineAccess::beginSceneReplacement(*engine_, std::make_unique<Scene>(*engine_, name));
    Scene& s = *engine_->activeScene();
    detail::EngineAccess::setBuildScene(*engine_, &s);
    builder(s);
    detail::EngineAccess::setBuildScene(*engine_, nullptr);
    detail::EngineAccess::activateBuiltScene(*engine_);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Harness::realSeconds(double seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.01 s gives 1 frame and 0.005 s gives none.
    const int n = static_cast<int>(seconds / options_.frameTime + 0.5);
    frames(n);
}

void Harness::gameSeconds(double seconds) {
    const double target = engine_->clock().time() + seconds;
    for (int i = 0; i < 10'000'000 && engine_->clock().time() + 1e-9 < target; ++i) frame();
}

void Harness::tapKey(Key k) {
    pressKey(k);
    frame();
    // Only queued here; it takes effect in the next frame the caller runs.
    releaseKey(k);
}

}  // namespace eng::testing
