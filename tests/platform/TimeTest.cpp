/*
 * Checks how routines, scheduled calls and fixed steps follow real time or game time when the
 * clock speed changes. A component in a one-object scene logs the clock as its routines wake, and
 * the tests run simulated frames and compare those logs. Loading the scene runs no frame, so a
 * test can still change settings before start launches the routines. The last test drives a bare
 * clock without an engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

// Logs the real time at every step of a repeating routine, restarting itself by name like the
// game's timers do.
class Ticker : public rt::ComponentOf<Ticker> {
  public:
    ZIBU_COMPONENT(Ticker)
    std::vector<double> realSteps, gameSteps;
    std::vector<std::int64_t> frameSteps;
    int throwAt = -1;

    void start() override {
        startRoutine("Real", real());
        startRoutine("Game", game());
        startRoutine("Frame", frame());
    }
    // The restart comes from inside the run that is ending, under the same name, so each new wait
    // counts from the moment the last one woke.
    rt::Routine real() {
        co_await rt::WaitRealtime{2.0};
        realSteps.push_back(engine().clock().realtime);
        startRoutine("Real", real());
    }
    rt::Routine game() {
        co_await rt::WaitSeconds{1.0};
        gameSteps.push_back(engine().clock().time);
        // Throws after logging but before the restart, so throwAt = 2 leaves exactly two entries.
        // The default of -1 matches no size.
        if (static_cast<int>(gameSteps.size()) == throwAt) throw std::runtime_error("step failed");
        startRoutine("Game", game());
    }
    rt::Routine frame() {
        for (;;) {
            frameSteps.push_back(engine().clock().frameCount);
            co_await rt::NextFrame{};
        }
    }
};

class TimeTest : public EngineFixture {
  protected:
    Ticker& load() {
        engine->registerScene("S", [](rt::Scene& s) { s.createObject("T").addComponent<Ticker>(); });
        engine->loadInitialScene("S");
        return *engine->activeScene()->findFirst<Ticker>();
    }
};

TEST_F(TimeTest, RealTimeWaitsIgnoreTheClockSpeedAndGameWaitsFollowIt) {
    Ticker& t = load();
    frames(1);  // start runs in the first frame, at real time 1/60
    engine->clock().timeScale = 0.5;
    seconds(6.0);
    // The waits end at 2, 4 and 6 s, each plus the first frame, so the third lands on the last
    // frame run.
    ASSERT_EQ(t.realSteps.size(), 3u);
    EXPECT_NEAR(t.realSteps[0], 2.0 + kFrame, 1e-9);
    EXPECT_NEAR(t.realSteps[2], 6.0 + kFrame, 1e-9);
    EXPECT_EQ(t.gameSteps.size(), 3u);  // 6 real seconds at half speed hold 3 game seconds
    engine->clock().timeScale = 0.0;
    seconds(4.0);
    EXPECT_EQ(t.realSteps.size(), 5u);
    EXPECT_EQ(t.gameSteps.size(), 3u);
}

TEST_F(TimeTest, OneFrameWaitsResumeEveryFrameAndStopEndsARoutineByName) {
    Ticker& t = load();
    frames(4);
    // The 1 shows that a routine runs up to its first wait within the frame that starts it.
    EXPECT_EQ(t.frameSteps, (std::vector<std::int64_t>{1, 2, 3, 4}));
    t.stopRoutine("Frame");
    EXPECT_FALSE(t.isRoutineRunning("Frame"));
    EXPECT_TRUE(t.isRoutineRunning("Real"));
    frames(3);
    EXPECT_EQ(t.frameSteps.size(), 4u);
}

// Game wakes about 1 s and 2 s in and throws the second time, while Real, waking every 2 s, still
// logs twice in 5 s.
TEST_F(TimeTest, AThrowInARoutineEndsThatChainOnly) {
    Ticker& t = load();
    t.throwAt = 2;
    seconds(5.0);
    EXPECT_EQ(t.gameSteps.size(), 2u);
    EXPECT_TRUE(log.contains("Exception in Ticker.routine Game on 'T': step failed"));
    EXPECT_EQ(t.realSteps.size(), 2u);
}

TEST_F(TimeTest, DeactivationEndsRoutines) {
    Ticker& t = load();
    frames(1);
    t.gameObject().setActive(false);
    // The routines are gone before another frame runs. The 3 s below outlast the 2 s wait that
    // would have logged.
    EXPECT_EQ(engine->activeScene()->routines().count(), 0u);
    seconds(3.0);
    EXPECT_TRUE(t.realSteps.empty());
}

class Caller : public rt::ComponentOf<Caller> {
  public:
    ZIBU_COMPONENT(Caller)
    std::vector<std::string> calls;
};

TEST_F(TimeTest, ScheduledCallsByNameCancelAndRepeatInGameTime) {
    engine->registerScene("S", [](rt::Scene& s) { s.createObject("C").addComponent<Caller>(); });
    engine->loadInitialScene("S");
    auto& c = *engine->activeScene()->findFirst<Caller>();
    c.invoke("Once", 0.5, [&] { c.calls.push_back("once"); });
    c.invoke("Cancelled", 0.5, [&] { c.calls.push_back("cancelled"); });
    c.invokeRepeating("Tick", 1.0, 1.0, [&] { c.calls.push_back("tick"); });
    c.cancelInvoke("Cancelled");
    EXPECT_TRUE(c.isInvoking("Once"));
    EXPECT_FALSE(c.isInvoking("Cancelled"));
    seconds(3.0);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"once", "tick", "tick", "tick"}));
    engine->clock().timeScale = 0.0;  // scheduled calls follow game time
    seconds(3.0);
    EXPECT_EQ(c.calls.size(), 4u);
    c.cancelInvoke("Tick");
    // Game time must run again here, or the stopped clock alone would explain why no tick comes.
    engine->clock().timeScale = 1.0;
    seconds(2.0);
    EXPECT_EQ(c.calls.size(), 4u);
}

TEST(ClockTest, FixedStepsFollowGameTimeThroughAnAccumulator) {
    rt::Clock clock;
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += clock.advance(1.0 / 60.0);
    EXPECT_EQ(steps, 50);  // 1 s of 0.02-s steps
    clock.timeScale = 0.0;
    EXPECT_EQ(clock.advance(1.0), 0);
    EXPECT_DOUBLE_EQ(clock.deltaTime, 0.0);
    clock.timeScale = 1.0;
    // A third of a second holds 16 whole steps of 0.02 s (16.67). Real time is not cut: 1 + 1 + 5
    // = 7.
    EXPECT_EQ(clock.advance(5.0), 16);  // a hitch is cut to a third of a second
    EXPECT_NEAR(clock.realtime, 7.0, 1e-9);
}

}  // namespace
