// A component that keeps its object across scenes while the scene wakes
// (dontDestroyOnLoad in awake) must not make the objects after it miss
// their wake-up.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"
#include "test_components.hpp"

using coretest::journal;
using coretest::Recorder;

namespace {

struct Keeper : eng::Behaviour<Keeper> {
    void awake() override { engine().dontDestroyOnLoad(object()); }
};

}  // namespace

TEST(WakeOrder, ObjectsAfterOneMovedToThePersistentSceneWakeToo) {
    journal().clear();
    eng::testing::Harness h;
    h.build([](eng::Scene& s) {
        eng::SceneObject& kept = s.create("Kept");
        kept.add<Keeper>();
        // Children move with it: they wake as well.
        s.create("KeptChild", &kept).add<Recorder>([](Recorder& r) { r.label = "KeptChild"; });
        s.create("A").add<Recorder>([](Recorder& r) { r.label = "A"; });
        s.create("B").add<Recorder>([](Recorder& r) { r.label = "B"; });
    });
    const auto j = journal();
    EXPECT_EQ(j, (std::vector<std::string>{"KeptChild.awake", "KeptChild.enable", "A.awake", "A.enable",
                                           "B.awake", "B.enable"}));
    EXPECT_EQ(h.engine().find("Kept")->scene(), &h.engine().persistentScene());
    journal().clear();
}
