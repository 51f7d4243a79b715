/*
 * Checks how a particle effect emits, ages and drops its particles by stepping a loaded scene.
 * Each test passes a definition to the fixture's load, which builds a one-object scene, then
 * advances time and compares counts, positions and velocities with numbers worked out by hand.
 * Sixty frames make one second, so changing a frame count means working out the expected values
 * again.
 */
#include "platform/anim/ParticleEffect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

class ParticleEffectTest : public EngineFixture {
  protected:
    // The callback captures the definition by value, so it does not depend on the caller's
    // temporary. The returned reference belongs to the active scene and holds only while that
    // scene stays loaded.
    rt::ParticleEffect& load(const rt::ParticleEffectDef& def) {
        engine->registerScene("S", [def](rt::Scene& s) {
            auto& o = s.createObject("Sparks");
            o.transform().position = {1, 2, 3};
            o.addComponent<rt::ParticleEffect>(def);
        });
        engine->loadInitialScene("S");
        return *engine->activeScene()->findFirst<rt::ParticleEffect>();
    }
};

TEST_F(ParticleEffectTest, PlayEmitsABurstThenAtItsRateAndStopLetsTheLiveOnesDie) {
    auto& fx = load({.rate = 60, .burst = 5, .lifetime = 0.5f, .speed = 2, .spread = 0});
    frames(1);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0);
    fx.play();
    EXPECT_EQ(fx.particleCount(), 5);
    frames(15);
    EXPECT_NEAR(fx.particleCount(), 5 + 15, 1);
    // The burst started at the object and went straight up at speed 2 for a quarter of a second.
    EXPECT_NEAR(glm::distance(fx.particles().front().position, glm::vec3(1, 2.5f, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(fx.sizeOf(fx.particles().front()), 0.05f, 1e-4f);
    frames(30);
    EXPECT_NEAR(fx.particleCount(), 30, 1);  // rate times lifetime, the burst long gone

    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    frames(15);
    EXPECT_GT(fx.particleCount(), 0);
    // Together with the 15 frames above this makes 31 frames, about 0.517 s, just past the 0.5 s
    // that the youngest particle can live after the stop.
    frames(16);
    EXPECT_EQ(fx.particleCount(), 0);
    fx.play();
    fx.stop(true);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleEffectTest, ALimitedEmissionPlaysUntilItsLastParticleDies) {
    auto& fx = load({.rate = 50, .duration = 0.2f, .lifetime = 0.3f, .playOnStart = true});
    frames(1);
    EXPECT_TRUE(fx.isPlaying());
    frames(23);  // 0.4 s: emission over, the last particles still alive
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying());
    // Only particles born between 0.1 s and 0.2 s are still younger than 0.3 s here: 0.1 s at 50 a
    // second gives 5.
    EXPECT_NEAR(fx.particleCount(), 5, 2);
    frames(12);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleEffectTest, ParticlesLeaveInsideTheConeAndFallWithGravityUpToTheCap) {
    auto& fx = load({.burst = 100,
                     .lifetime = 10,
                     .speed = 1,
                     .direction = {1, 0, 0},
                     .spread = 40,
                     .gravity = {0, -10, 0},
                     .maxParticles = 64});
    frames(1);
    fx.play();
    ASSERT_EQ(fx.particleCount(), 64);
    // The speed is 1, so the dot product below is the cosine of the angle from the axis, at least
    // about 0.766 for 40 degrees.
    const float cosSpread = std::cos(glm::radians(40.0f));
    for (const rt::Particle& p : fx.particles())
        EXPECT_GE(glm::dot(p.velocity, glm::vec3(1, 0, 0)), cosSpread - 1e-5f);
    const glm::vec3 before = fx.particles().front().velocity;
    frames(30);
    // Half a second at -10 takes 5 off the vertical velocity; the 10 s lifetime keeps the same
    // particle at the front.
    EXPECT_NEAR(fx.particles().front().velocity.y, before.y - 5.0f, 1e-3f);
    EXPECT_THROW(rt::ParticleEffect({.lifetime = 0}), std::invalid_argument);
    EXPECT_THROW(rt::ParticleEffect({.direction = {0, 0, 0}}), std::invalid_argument);
}

}  // namespace
