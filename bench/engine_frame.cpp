// Frame cost of the engine core: it must follow what is active and due, not
// how much exists.
#include <benchmark/benchmark.h>

#include "engine/testing/harness.hpp"

namespace {

struct Spinner : eng::Behaviour<Spinner> {
    float angle = 0.0f;
    void update() override { angle += engine().clock().deltaTime() * 90.0f; }
    void Tick() { angle += 1.0f; }
    static void declareOperations(eng::Operations<Spinner>& ops) { ops.add("Tick", &Spinner::Tick); }
};

// (a) 10,000 objects each with an updating component, `active` of them active.
void BM_FrameManyObjects(benchmark::State& state) {
    const int total = 10'000;
    const int active = static_cast<int>(state.range(0));
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    h.build([&](eng::Scene& s) {
        for (int i = 0; i < total; ++i) {
            auto& o = s.create("O");
            o.add<Spinner>();
            o.setActive(i < active);
        }
    });
    h.frame();
    for (auto _ : state) h.frame();
    state.counters["active"] = active;
    state.counters["total"] = total;
}
BENCHMARK(BM_FrameManyObjects)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// (b) a frame while 10,000 timed calls are pending (none of them due).
void BM_FramePendingTimedCalls(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    std::vector<Spinner*> spinners;
    h.build([&](eng::Scene& s) {
        for (int i = 0; i < 100; ++i) spinners.push_back(&s.create("S").add<Spinner>());
    });
    for (int i = 0; i < 10'000; ++i)
        spinners[static_cast<size_t>(i % 100)]->invoke("Tick", 1e6f + static_cast<float>(i));
    for (auto _ : state) h.frame();
    state.counters["pending"] = static_cast<double>(h.engine().timedCalls().size());
}
BENCHMARK(BM_FramePendingTimedCalls)->Unit(benchmark::kMicrosecond);

// The same frame with no timed calls at all, for comparison.
void BM_FrameNoTimedCalls(benchmark::State& state) {
    eng::log::setConsoleEnabled(false);
    eng::testing::Harness h;
    h.build([&](eng::Scene& s) {
        for (int i = 0; i < 100; ++i) s.create("S").add<Spinner>();
    });
    for (auto _ : state) h.frame();
}
BENCHMARK(BM_FrameNoTimedCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
