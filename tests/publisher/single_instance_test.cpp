/*
 * Exercises three ways to keep a single living copy of a component: one where a later copy removes
 * itself as it wakes, one where the copy stays until the end of its frame, and a generic singleton
 * that finds or creates its object on request. The tests build several scenes in turn on one
 * harness, because what survives a scene change is a large part of the contract. Wake-ups are
 * counted in static members that the fixture clears before a test.
 */
#include <gtest/gtest.h>

#include "publisher/single_instance_behaviour.hpp"
#include "publisher/single_instance_component.hpp"
#include "publisher/singleton.hpp"
#include "publisher_fixture.hpp"

namespace game::testing {
namespace {

// Shaped like the rating prompt: removed at once when a copy already lives.
class Prompt
    : public eng::Behaviour<Prompt,
                            SingleInstanceBehaviour<Prompt, SingleInstanceStyle::DuplicateRemovedAtOnce>> {
public:
    static constexpr std::string_view kTypeName = "Prompt";
    static inline int instanceWakes = 0;
    void awakeAsInstance() override { ++instanceWakes; }
};

// Counts the calls a neighbour component gets.
class Neighbour : public eng::Behaviour<Neighbour> {
public:
    // Static, so the counts can still be read once the object that carried the component is gone.
    static inline int awakes = 0, starts = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
};

class Queue : public eng::Behaviour<Queue, Singleton<Queue>> {
public:
    // The singleton builds its texts from this name: the created object is called "Queue
    // (Singleton)" and the quit warning quotes 'Queue'.
    static constexpr std::string_view kTypeName = "Queue";
};

class SingleInstance : public PublisherTest {
protected:
    // Static counters outlive a test, so without this reset the exact counts checked below would
    // depend on which tests ran before.
    void SetUp() override { Prompt::instanceWakes = Neighbour::awakes = Neighbour::starts = 0; }
};

TEST_F(SingleInstance, LaterRatingStyleCopyRemovesItselfAtOnceAndTheFirstStays) {
    auto& h = harness();
    h.build([](eng::Scene& s) {
        auto& holder = s.create("Holder");
        // The first copy starts as a child on purpose: the parent check below then shows that
        // becoming the instance detaches it.
        s.create("Rating", &holder).add<Prompt>();
    });
    h.frame();
    Prompt* first = Prompt::RegisteredInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().parent(), nullptr) << "detached before surviving scene changes";
    EXPECT_TRUE(h.log().has("Assigning Gameobject"));

    h.log().clear();
    h.build([](eng::Scene& s) {
        auto& copy = s.create("Rating Copy");
        copy.add<Prompt>();
        // This component shares the doomed object. Its counts must stay at 0, which shows that the
        // removal comes before the neighbour's own awake and start.
        copy.add<Neighbour>();
    });
    EXPECT_TRUE(h.log().has("DestroyingRating Copy"));
    EXPECT_FALSE(h.log().has("Assigning Gameobject"));
    EXPECT_EQ(h.engine().find("Rating Copy"), nullptr) << "gone from lookups at once";
    // Two more frames give a delayed awake or start the chance to show up in the counts.
    h.frames(2);
    EXPECT_EQ(Neighbour::awakes, 0);
    EXPECT_EQ(Neighbour::starts, 0);
    EXPECT_EQ(Prompt::RegisteredInstance(), first);
    EXPECT_EQ(h.engine().find("Rating"), &first->object());
    EXPECT_EQ(Prompt::instanceWakes, 1);
}

TEST_F(SingleInstance, PlainComponentQueryFindsOrCreatesAndCopiesGoAtFrameEnd) {
    auto& h = harness();
    // An empty scene leaves the first query nothing to find, so it has to create the object.
    h.build([](eng::Scene&) {});
    // None anywhere: the query creates one named after the class.
    SingleInstanceComponent* created = SingleInstanceComponent::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->object().name(), "SingleInstanceComponent");
    EXPECT_EQ(h.log().count("This Will Get Called One Time Only, No Matter What Happens"), 1);
    EXPECT_EQ(SingleInstanceComponent::Instance(), created);

    // A copy in the next scene wakes, stays until the end of its frame, then goes.
    h.build([](eng::Scene& s) { s.create("Copy").add<SingleInstanceComponent>(); });
    EXPECT_NE(h.engine().find("SingleInstanceComponent"), nullptr) << "the first survived the scene change";
    h.frame();
    EXPECT_EQ(h.engine().find("Copy"), nullptr);
    EXPECT_EQ(SingleInstanceComponent::Instance(), created);
    EXPECT_EQ(h.log().count("This Will Get Called One Time Only, No Matter What Happens"), 1);
    // This style removes its copy without the "Destroying" message that the at-once style logs.
    EXPECT_FALSE(h.log().contains("Destroying"));
}

TEST_F(SingleInstance, GenericSingletonFindsCreatesAndWarns) {
    auto& h = harness();
    h.build([](eng::Scene& s) { s.create("Existing").add<Queue>(); });
    Queue* found = Queue::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(h.log().has("[Singleton] Using instance already created: Existing"));

    // Lost with its scene while the game runs: the next query creates one.
    h.build([](eng::Scene&) {});
    h.frame();
    Queue* created = Queue::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->object().name(), "Queue (Singleton)");
    // The object made by the query outlives this scene change, whereas "Existing", which was
    // merely found, went with its scene.
    h.build([](eng::Scene&) {});
    EXPECT_EQ(Queue::Instance(), created) << "kept across scene changes";

    // Two in the scenes with none registered (a new run): an error, and the
    // first answers.
    h.restart();
    h.build([](eng::Scene& s) {
        s.create("A").add<Queue>();
        s.create("B").add<Queue>();
    });
    h.log().clear();
    Queue* any = Queue::Instance();
    EXPECT_NE(any, nullptr);
    EXPECT_TRUE(
        h.log().has("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it."));

    // Destroyed while the application quits: never created again.
    h.engine().quit();
    any->object().destroy();
    h.frame();
    h.log().clear();
    EXPECT_EQ(Queue::Instance(), nullptr);
    EXPECT_TRUE(h.log().has(
        "[Singleton] Instance 'Queue' already destroyed on application quit. Won't create again - "
        "returning null."));
}

}  // namespace
}  // namespace game::testing
