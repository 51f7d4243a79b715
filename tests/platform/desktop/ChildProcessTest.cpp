/*
 * Runs real shell and sleep commands through a child process wrapper and checks the state and the
 * reason it gives for each ending. The first test goes through a table of scripts that check their
 * own surroundings and answer by exit code; the second covers a failed start, a stop and
 * destruction while running.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <thread>

#include "platform/desktop/ChildProcess.hpp"

using namespace zibu;

namespace {

// Polls until the child ends. After 20 seconds it gives up and returns Running, so a stuck child
// fails the comparison instead of hanging the test.
rt::ChildProcess::State finished(rt::ChildProcess& p) {
    const auto t0 = std::chrono::steady_clock::now();
    while (p.state() == rt::ChildProcess::State::Running &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return p.state();
}

// How a helper ended, and that it got only the environment (with the changes asked for): none of the
// parent's open files.
TEST(ChildProcessTest, EndsAreToldAndNothingButTheEnvironmentIsInherited) {
    const int abierto = open("/dev/null", O_RDONLY);
    // Below 3 are the standard streams, which a child may well have open itself.
    ASSERT_GE(abierto, 3);
    // "self" is the process that looks the path up, so in the script it means the child's own
    // descriptors.
    const std::string fd = "/proc/self/fd/" + std::to_string(abierto);
    setenv("ZIBU_CHILD_TEST_KEPT", "kept", 1);
    setenv("ZIBU_CHILD_TEST_CHANGED", "old", 1);
    struct Caso {
        std::string script;
        rt::ChildProcess::State state;
        std::string why;
    } casos[] = {
        {"exit 0", rt::ChildProcess::State::Succeeded, "exit code 0"},
        {"exit 3", rt::ChildProcess::State::Failed, "exit code 3"},
        {"kill -9 $$", rt::ChildProcess::State::Failed, "killed by signal 9"},
        {"test ! -e " + fd, rt::ChildProcess::State::Succeeded, "exit code 0"},
        {"test \"$ZIBU_CHILD_TEST_KEPT/$ZIBU_CHILD_TEST_CHANGED\" = kept/new",
         rt::ChildProcess::State::Succeeded, "exit code 0"},
    };
    for (const Caso& c : casos) {
        rt::ChildProcess p;
        EXPECT_EQ(p.state(), rt::ChildProcess::State::NotStarted);
        std::string error;
        ASSERT_TRUE(p.start("/bin/sh", {"-c", c.script}, {{"ZIBU_CHILD_TEST_CHANGED", "new"}}, error))
            << error;
        EXPECT_EQ(finished(p), c.state) << c.script;
        EXPECT_EQ(p.why(), c.why) << c.script;
    }
    close(abierto);
}

TEST(ChildProcessTest, AMissingProgramIsNotStartedAndARunningOneIsStoppedWithIt) {
    rt::ChildProcess missing;
    std::string error;
    EXPECT_FALSE(missing.start("/nonexistent/zibu-helper", {}, {}, error));
    EXPECT_FALSE(error.empty());
    // A failed start leaves Failed, not NotStarted.
    EXPECT_EQ(missing.state(), rt::ChildProcess::State::Failed);

    rt::ChildProcess p;
    ASSERT_TRUE(p.start("/bin/sleep", {"30"}, {}, error)) << error;
    EXPECT_EQ(p.state(), rt::ChildProcess::State::Running);
    EXPECT_FALSE(p.start("/bin/sleep", {"30"}, {}, error));  // one at a time
    const auto t0 = std::chrono::steady_clock::now();
    p.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(p.state(), rt::ChildProcess::State::Failed);
    EXPECT_EQ(p.why(), "stopped");
    {
        // t0 still dates from before stop(), so the 5 seconds below cover both endings; waiting
        // for either sleep would take 30.
        rt::ChildProcess left;
        ASSERT_TRUE(left.start("/bin/sleep", {"30"}, {}, error)) << error;
    }  // not left running: this returns at once
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_FALSE(rt::ChildProcess::self().empty());
}

}  // namespace
