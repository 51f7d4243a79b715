#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

namespace zibu::test {

// A headless engine on a fresh data folder, with the log captured (not echoed).
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() {
        // Tests never reach the network: the calendar's time service is a closed local port.
        setenv("ZIBU_TIME_SERVICE", "http://127.0.0.1:1/api/timezone/America/Lima.txt", 1);
        makeEngine();
    }

    void makeEngine() {
        engine.reset();
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
#ifdef ZIBU_CONTENT_DIR
        cfg.contentFolder = ZIBU_CONTENT_DIR;
#endif
        cfg.seed = 1234;
        engine = std::make_unique<rt::Engine>(cfg, log);
    }
    // Runs whole frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    void seconds(double s) {
        frames(static_cast<int>(s * 60.0 + 0.5));
    }

    TempDir dir;
    rt::Log log{false};
    std::unique_ptr<rt::Engine> engine;
};

}  // namespace zibu::test
