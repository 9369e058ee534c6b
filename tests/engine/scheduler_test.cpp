/*
 * Pins down when scheduled callbacks run, in frames of 1/60 second. A node in a running scene
 * notes each callback with the number of the frame it ran in, so timing and order can be compared
 * as plain strings such as "two@6". The fixture owns the log and the frame counter, and the node
 * only points at them. The tests cover delays, repeated scheduling, cancelling, order within a
 * tick, and nodes that enter or leave the scene while callbacks are pending.
 */
#include "fixture.h"

#include "engine/layer.h"

using namespace engine;
using namespace engine::test;

namespace {

// A screen-like node whose callbacks record the frame they ran in.
struct Clock : Layer {
    // Both pointers are borrowed and used unchecked by note, so they must be set before the first
    // callback can run.
    std::vector<std::string>* log = nullptr;
    int* frame = nullptr;
    void note(const char* what) {
        log->push_back(std::string(what) + "@" + std::to_string(*frame));
    }
    void one(float) { note("one"); }
    void two(float) { note("two"); }
    void three(float) { note("three"); }
    // The zero delay would already be due in the current tick, which makes this the probe for
    // scheduling from inside a callback.
    void chain(float) {
        note("chain");
        schedule_once(&Clock::one, 0);
    }
    // The second note reads members after the node has left its parent, so it works only if the
    // node is kept alive until its callback returns.
    void suicide(float) {
        note("suicide");
        remove_from_parent();
        note("after");
    }
};

class SchedulerTest : public EngineTest {
protected:
    // The base set-up comes first because run needs its engine. The scene owns the clock, so both
    // pointers here are plain observers.
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(Scene::create());
        clock = scene->add_child(Layer::create_screen<Clock>());
        clock->log = &log;
        clock->frame = &count;
    }
    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            // Counting before the frame runs makes the first tick number 1.
            ++count;
            frame();
        }
    }
    Scene* scene = nullptr;
    Clock* clock = nullptr;
    std::vector<std::string> log;
    int count = 0;
};

} // namespace

TEST_F(SchedulerTest, DelaysFireOnTheExpectedTick) {
    clock->schedule_once(&Clock::one, 1.0f);
    clock->schedule_once(&Clock::two, 0.1f);
    clock->schedule_once(&Clock::three, 0.0f);
    // At 60 ticks a second, 1.0 s is tick 60 and 0.1 s is tick 6, while a zero delay waits for the
    // next tick. The 61st tick would show a callback that fired twice.
    tick(61);
    EXPECT_EQ(log, (std::vector<std::string>{"three@1", "two@6", "one@60"}));
}

TEST_F(SchedulerTest, FirstDelayStandsWhileAKeyIsPending) {
    clock->schedule_once(&Clock::one, 0.5f);
    tick(10);
    // Both calls are ignored while the first is pending. If this one counted, the callback would
    // run at 10 + 6 = 16 instead of 30.
    clock->schedule_once(&Clock::one, 0.1f);
    clock->schedule_once(&Clock::one, 2.0f);
    EXPECT_TRUE(clock->is_scheduled(&Clock::one));
    tick(60);
    EXPECT_EQ(log, (std::vector<std::string>{"one@30"}));
    EXPECT_FALSE(clock->is_scheduled(&Clock::one));
    // Once it has run the key is free again.
    clock->schedule_once(&Clock::one, 0.1f);
    // 70 ticks have passed, so a fresh 0.1 s delay ends on tick 76.
    tick(6);
    EXPECT_EQ(log.back(), "one@76");
}

TEST_F(SchedulerTest, UnscheduleCancels) {
    clock->schedule_once(&Clock::one, 0.1f);
    clock->schedule_once(&Clock::two, 0.1f);
    tick(3);
    clock->unschedule(&Clock::one);
    tick(10);
    EXPECT_EQ(log, (std::vector<std::string>{"two@6"}));
}

// 0.09 s is 5.4 ticks and 0.1 s is 6, so all three come due on the 6th tick and only their order
// tells them apart.
TEST_F(SchedulerTest, SameTickRunsByDueTimeThenBySchedulingOrder) {
    clock->schedule_once(&Clock::one, 0.1f);   // due at 0.1
    clock->schedule_once(&Clock::two, 0.09f);  // due at 0.09, same tick (the 6th)
    clock->schedule_once(&Clock::three, 0.1f); // due with one, scheduled after it
    tick(6);
    EXPECT_EQ(log, (std::vector<std::string>{"two@6", "one@6", "three@6"}));
}

TEST_F(SchedulerTest, CallbackScheduledInsideACallbackWaitsForTheNextTick) {
    clock->schedule_once(&Clock::chain, 0.0f);
    tick(2);
    EXPECT_EQ(log, (std::vector<std::string>{"chain@1", "one@2"}));
}

TEST_F(SchedulerTest, CountingStartsWhenTheNodeEntersTheRunningScene) {
    auto fresh = Layer::create_screen<Clock>();
    fresh->log = &log;
    fresh->frame = &count;
    fresh->schedule_once(&Clock::two, 0.1f);
    // These 30 ticks must not use up the delay, as the node is outside the scene; it fires 6 ticks
    // after being added, on tick 36.
    tick(30);
    EXPECT_TRUE(log.empty());
    scene->add_child(std::move(fresh));
    tick(6);
    EXPECT_EQ(log, (std::vector<std::string>{"two@36"}));
}

TEST_F(SchedulerTest, PendingCallbacksDieWithTheNode) {
    clock->schedule_once(&Clock::one, 0.1f);
    // The scene held the only owner, so clock must not be used after this line.
    clock->remove_from_parent();
    tick(10);
    EXPECT_TRUE(log.empty());

    // A node freed without ever running takes its callbacks with it too.
    auto loose = Layer::create_screen<Clock>();
    loose->log = &log;
    loose->frame = &count;
    loose->schedule_once(&Clock::one, 0.0f);
    loose.reset();
    tick(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnCallbackFinishesSafely) {
    clock->schedule_once(&Clock::suicide, 0.1f);
    // Same due time but scheduled second, so it is still waiting when the first callback removes
    // the node.
    clock->schedule_once(&Clock::two, 0.1f);
    tick(10);
    // The removal drops the other callback due in the same tick.
    EXPECT_EQ(log, (std::vector<std::string>{"suicide@6", "after@6"}));
}

TEST_F(SchedulerTest, UpdateRunsEveryTickWhileRunning) {
    struct Ticker : Node {
        double total = 0;
        void update(float dt) override { total += double(dt); }
    };
    auto* t = scene->add_child(std::make_unique<Ticker>());
    t->schedule_update();
    tick(60);
    EXPECT_NEAR(t->total, 1.0, 1e-5);
    // This has to stop the per-tick update as well as delayed callbacks; five more updates would
    // add about 0.083 to the total.
    t->unschedule_all();
    tick(5);
    EXPECT_NEAR(t->total, 1.0, 1e-5);
}
