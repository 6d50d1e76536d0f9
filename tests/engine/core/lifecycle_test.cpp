// Component lifecycle and frame order, object activity, destruction,
// instantiation and lookups.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/harness.hpp"
#include "test_components.hpp"

using coretest::journal;
using coretest::Passive;
using coretest::Recorder;
using eng::SceneObject;

namespace {

// Returns a copy of the journal and empties it, so that an expectation sees just what happened
// since the last call. Some tests drop the result, to forget events they do not check.
std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

// A component kept on a live list of its own.
struct Listed : eng::Behaviour<Listed> {
    using LiveList = Listed;
};

class Lifecycle : public ::testing::Test {
protected:
    // The journal is reached through a free function and outlives the fixture, so entries left by
    // an earlier test would otherwise show up in this one.
    void SetUp() override { journal().clear(); }
    eng::testing::Harness h;
};

}  // namespace

TEST_F(Lifecycle, SceneWakesInCreationOrderAfterFieldsAreSetAndStartsBeforeFirstUpdate) {
    int seenValue = -1;
    struct Reader : eng::Behaviour<Reader> {
        int* seen = nullptr;
        int value = 0;
        // Relies on waking after the build callback has set the pointer; waking inside add() would
        // write through null.
        void awake() override { *seen = value; }
    };
    h.build([&](eng::Scene& s) {
        s.create("A").add<Recorder>([](Recorder& r) { r.label = "A"; });
        s.create("B").add<Recorder>([](Recorder& r) { r.label = "B"; });
        auto& r = s.create("C").add<Reader>();
        r.seen = &seenValue;
        r.value = 7;  // set after add(), before the scene wakes
        EXPECT_TRUE(journal().empty()) << "nothing wakes while the scene is built";
    });
    EXPECT_EQ(seenValue, 7);
    // Enable follows awake object by object and does not wait until the whole scene is awake. C is
    // absent because Reader writes no journal.
    EXPECT_EQ(take(), (std::vector<std::string>{"A.awake", "A.enable", "B.awake", "B.enable"}));
    h.frame();
    // Fixed steps only run once 0.02 s have accumulated: the first frame of 1/60 s has none.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A.start", "B.start", "A.update", "B.update", "A.late", "B.late"}));
    // Two frames make about 0.033 s, enough for one fixed step of 0.02 s, which runs before the
    // updates. Start is not repeated, and a phase covers both components before the next begins.
    h.frame();
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A.fixed", "B.fixed", "A.update", "B.update", "A.late", "B.late"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivated) {
    SceneObject* parent = nullptr;
    h.build([&](eng::Scene& s) {
        parent = &s.create("Parent");
        parent->setActive(false);
        s.create("Child", parent).add<Recorder>([](Recorder& r) { r.label = "C"; });
    });
    // Three frames (0.05 s) use up two fixed steps and leave about 0.01 s over, so the single
    // frame after the activation reaches about 0.027 s and shows exactly one C.fixed.
    h.frames(3);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(h.engine().find("Child"), nullptr) << "lookups find active objects only";
    // This lookup ignores activity, which shows that the null above comes from the inactive parent
    // and not from a child that was never created.
    ASSERT_NE(h.engine().findPathAnyState("Parent/Child"), nullptr);

    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"C.awake", "C.enable"}));
    h.frame();
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"C.start", "C.fixed", "C.update", "C.late", "C.disable", "C.enable"}))
        << "awake and start run once only";
}

TEST_F(Lifecycle, ComponentsAddedOrEnabledDuringAFrameStartInTheNextFrame) {
    struct Spawner : eng::Behaviour<Spawner> {
        bool done = false;
        void update() override {
            // Without this guard the second frame would add another Recorder and journal one more
            // awake and enable.
            if (done) return;
            done = true;
            object().add<Recorder>([](Recorder& r) { r.label = "New"; });
        }
    };
    Recorder* toggled = nullptr;
    h.build([&](eng::Scene& s) {
        s.create("S").add<Spawner>();
        toggled = &s.create("T").add<Recorder>([](Recorder& r) { r.label = "T"; });
    });
    take();
    // T is awake but has not started, as no frame has run yet. Its start stays pending while it is
    // disabled: the frame below journals nothing for T, and T.start comes in the frame after it is
    // enabled again.
    toggled->setEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.disable"}));
    h.frame();
    // The new component wakes at once but is not updated in the frame it was added.
    EXPECT_EQ(take(), (std::vector<std::string>{"New.awake", "New.enable"}));
    toggled->setEnabled(true);
    h.frame();
    // T.enable is written by setEnabled() ahead of the frame. Both starts come before the fixed
    // step, which is due because this is the second frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.enable", "New.start", "T.start", "New.fixed", "T.fixed",
                                                "New.update", "T.update", "New.late", "T.late"}));
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameAndReferencesTurnNull) {
    SceneObject* doomed = nullptr;
    Passive* holder = nullptr;
    h.build([&](eng::Scene& s) {
        doomed = &s.create("Doomed");
        doomed->add<Recorder>([](Recorder& r) { r.label = "D"; });
        s.create("Kid", doomed).add<Recorder>([](Recorder& r) { r.label = "K"; });
        holder = &s.create("Holder").add<Passive>();
        holder->link = doomed;
        holder->recorder = doomed->get<Recorder>();
    });
    h.frame();
    take();
    // Destroying takes effect in two stages: lookups drop the object at once, while references to
    // it hold until the end of the next frame.
    doomed->destroy();
    EXPECT_TRUE(holder->link) << "still there until the end of the frame";
    EXPECT_EQ(h.engine().find("Doomed"), nullptr) << "but no longer found";
    h.frame();
    auto j = take();
    ASSERT_GE(j.size(), 4u);
    // Just the last four entries are compared, so the test leaves open what else the doomed
    // objects do in their last frame. Both disables come before either destroy, parent ahead of
    // child.
    EXPECT_EQ(std::vector<std::string>(j.end() - 4, j.end()),
              (std::vector<std::string>{"D.disable", "K.disable", "D.destroy", "K.destroy"}));
    EXPECT_FALSE(holder->link);
    EXPECT_FALSE(holder->recorder);
    EXPECT_EQ(h.engine().findPathAnyState("Doomed/Kid"), nullptr);
}

TEST_F(Lifecycle, UpdateListFollowsTheActiveCountNotTheTotal) {
    std::vector<SceneObject*> objs;
    h.build([&](eng::Scene& s) {
        for (int i = 0; i < 100; ++i) {
            auto& o = s.create("O" + std::to_string(i));
            o.add<Recorder>();
            o.add<Passive>();
            o.setActive(i < 10);
            objs.push_back(&o);
        }
    });
    // Ten active objects carry twenty components, yet ten entries are expected: Passive takes no
    // place in the update list.
    EXPECT_EQ(h.engine().updateListSize(), 10u);
    objs[50]->setActive(true);
    objs[0]->setActive(false);
    // One object on and one off leaves the count at ten. The size is read after a frame, so the
    // test does not demand that the list be right straight away.
    h.frame();
    EXPECT_EQ(h.engine().updateListSize(), 10u);
}

// A class that names a live list is on it exactly while it is live: woken,
// enabled, active in the hierarchy and not destroyed; leaving keeps the
// others listed, and every change moves the list's version.
TEST_F(Lifecycle, LiveListsHoldTheLiveComponentsOfTheirKind) {
    std::vector<SceneObject*> objs;
    std::vector<Listed*> comps;
    h.build([&](eng::Scene& s) {
        for (int i = 0; i < 5; ++i) {
            auto& o = s.create("L" + std::to_string(i));
            comps.push_back(&o.add<Listed>());
            o.add<Passive>();
            objs.push_back(&o);
        }
        objs[4]->setActive(false);
    });
    auto listed = [&] {
        std::set<const Listed*> out;
        for (const Listed* l : h.engine().liveList<Listed>()) out.insert(l);
        return out;
    };
    EXPECT_EQ(listed(), (std::set<const Listed*>{comps[0], comps[1], comps[2], comps[3]}));
    EXPECT_TRUE(h.engine().liveList<Passive>().empty()) << "a class without a list is on none";

    uint64_t version = h.engine().liveListVersion<Listed>();
    // Tells whether the version moved since the last call and takes the new one as the baseline,
    // so a check covers just the steps between two calls. It looks for a difference, not for a
    // number of changes.
    auto changed = [&] {
        const uint64_t v = h.engine().liveListVersion<Listed>();
        const bool moved = v != version;
        version = v;
        return moved;
    };
    comps[0]->setEnabled(false);
    EXPECT_TRUE(changed());
    objs[1]->setActive(false);
    objs[4]->setActive(true);
    EXPECT_TRUE(changed());
    objs[2]->destroy();
    h.frame();
    EXPECT_TRUE(changed());
    // 0 is disabled, 1 inactive and 2 destroyed, while 4 joined when its object was activated; 3
    // was left alone throughout.
    EXPECT_EQ(listed(), (std::set<const Listed*>{comps[3], comps[4]}));
    h.frame();
    EXPECT_FALSE(changed()) << "a frame without changes leaves the list alone";
    h.build([](eng::Scene&) {});
    EXPECT_TRUE(h.engine().liveList<Listed>().empty()) << "a replaced scene leaves nothing listed";
}

TEST_F(Lifecycle, InstantiateClonesFieldsAndRedirectsReferencesInsideTheTemplate) {
    SceneObject* tmpl = nullptr;
    SceneObject* outside = nullptr;
    h.build([&](eng::Scene& s) {
        outside = &s.create("Outside");
        tmpl = &s.create("Dialog");
        // An inactive template keeps its Recorder asleep, so neither the original nor the copy
        // writes to the journal until the copy is switched on.
        tmpl->setActive(false);
        tmpl->setLocalPosition({1, 2, 3});
        auto& button = s.create("Button", tmpl);
        auto& rec = button.add<Recorder>([](Recorder& r) { r.label = "Btn"; });
        auto& p = tmpl->add<Passive>();
        p.value = 42;
        p.link = &button;
        p.recorder = &rec;
        button.add<Passive>([&](Passive& q) { q.link = outside; });
    });
    take();
    SceneObject& copy = h.engine().instantiate(*tmpl);
    EXPECT_EQ(copy.name(), "Dialog(Clone)");
    EXPECT_FALSE(copy.activeSelf()) << "keeps the original's own flag";
    EXPECT_TRUE(take().empty());
    copy.setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"Btn.awake", "Btn.enable"}));

    auto* p = copy.get<Passive>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 42);
    SceneObject* copiedButton = copy.findChild("Button");
    ASSERT_NE(copiedButton, nullptr);
    // A plain copy of the fields would leave both references on the template's Button; they have
    // to lead to the clone's own child and its Recorder.
    EXPECT_EQ(p->link.get(), copiedButton);
    EXPECT_EQ(p->recorder.get(), copiedButton->get<Recorder>());
    EXPECT_EQ(copiedButton->get<Passive>()->link.get(), outside) << "references outside the template stay";
    EXPECT_EQ(copy.position(), eng::Vec3(1, 2, 3));
}

TEST_F(Lifecycle, LookupsFindActiveObjectsByNameTagTypeAndPath) {
    // Two objects share the name Car and the second is inactive. It holds the one Recorder in the
    // scene, so the lookup by type has to come back empty.
    h.build([&](eng::Scene& s) {
        auto& a = s.create("Car");
        a.setTag("Player");
        a.add<Passive>();
        auto& b = s.create("Car");
        b.setActive(false);
        b.add<Recorder>();
        auto& ui = s.create("Canvas");
        s.create("Pause", &ui);
    });
    auto& e = h.engine();
    ASSERT_NE(e.find("Car"), nullptr);
    EXPECT_TRUE(e.find("Car")->activeInHierarchy());
    EXPECT_EQ(e.findWithTag("Player"), e.find("Car"));
    EXPECT_EQ(e.findObjectOfType<Recorder>(), nullptr) << "its object is inactive";
    EXPECT_NE(e.findObjectOfType<Passive>(), nullptr);
    EXPECT_NE(e.find("Canvas/Pause"), nullptr);
    EXPECT_EQ(e.find("Canvas/Missing"), nullptr);
    EXPECT_EQ(e.findAllWithTag("Player").size(), 1u);
}

TEST_F(Lifecycle, MessagesReachEveryComponentThatAnswersAndNobodyIsNoError) {
    SceneObject* o = nullptr;
    h.build([&](eng::Scene& s) {
        o = &s.create("Target");
        o->add<Recorder>();
        o->add<Passive>();
        o->add<Recorder>();
    });
    // The result counts the components that answered: two Recorders and one Passive.
    EXPECT_EQ(o->sendMessage("Ping"), 3);
    EXPECT_EQ(o->get<Passive>()->value, 1);
    EXPECT_EQ(o->sendMessage("NobodyHasThis"), 0);
    EXPECT_EQ(o->sendMessage("TakeFloat", 3), 2) << "an int argument converts to float";
    EXPECT_FLOAT_EQ(o->get<Recorder>()->lastFloat, 3.0f);
    EXPECT_EQ(o->sendMessage("TakeString", std::string("hi")), 2);
    EXPECT_EQ(o->get<Recorder>()->lastString, "hi");
    // Checked before the mismatched call below, which does write to the log.
    EXPECT_FALSE(h.log().contains("Error"));
    EXPECT_FALSE(o->get<Recorder>()->call("TakeInt", std::string("x"))) << "a string does not fit an int";
    EXPECT_TRUE(h.log().contains("cannot take the argument"));
}

TEST_F(Lifecycle, ExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : eng::Behaviour<Thrower> {
        void update() override { throw std::runtime_error("boom"); }
    };
    h.build([&](eng::Scene& s) {
        s.create("T").add<Thrower>();
        s.create("R").add<Recorder>();
    });
    // T is created ahead of R and throws in both frames, so two updates of R show that an
    // exception ends neither the pass over the components nor the frames that follow.
    h.frames(2);
    EXPECT_TRUE(h.log().contains("boom"));
    EXPECT_EQ(h.engine().find("R")->get<Recorder>()->updates, 2);
}
