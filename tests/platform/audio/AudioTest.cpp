/*
 * Checks the mixer's levels on their own, then an audio source's record of its playback inside a
 * running scene. The mixer test writes levels and reads them back as decibels and gain. The
 * channel test moves engine time past the clip's length to tell a one-shot from a loop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

TEST(MixerTest, LevelsStayFiniteAndKnown) {
    rt::AudioMixer m;
    m.addParameter("musica");
    float db = 1;
    EXPECT_TRUE(m.setFloat("musica", -6.0f));
    m.addParameter("musica");  // adding again keeps the level
    EXPECT_TRUE(m.getFloat("musica", db));
    EXPECT_FLOAT_EQ(db, -6.0f);
    EXPECT_TRUE(m.setFloat("musica", -INFINITY));
    m.getFloat("musica", db);
    // Minus infinity is accepted but stored as the finite floor, where the gain is exactly zero.
    EXPECT_FLOAT_EQ(db, rt::AudioMixer::kMinDecibels);
    EXPECT_FLOAT_EQ(m.gain("musica"), 0.0f);
    EXPECT_TRUE(m.setFloat("musica", std::nanf("")));
    m.getFloat("musica", db);
    EXPECT_FLOAT_EQ(db, rt::AudioMixer::kMinDecibels);
    EXPECT_FALSE(m.setFloat("nada", 0.0f));
}

class ChannelTest : public test::EngineFixture {};

TEST_F(ChannelTest, AChannelRemembersWhatItLastStartedAndWhetherItPlays) {
    engine->registerScene("S", [](rt::Scene& s) { s.createObject("Canal").addComponent<rt::AudioSource>(); });
    engine->loadInitialScene("S");
    auto& src = *engine->activeScene()->findFirst<rt::AudioSource>();
    auto corto = std::make_shared<rt::AudioClip>(rt::AudioClip{"blip", 0.1, ""});
    src.clip = corto;
    src.play();
    EXPECT_TRUE(src.isPlaying());
    seconds(0.2);
    EXPECT_FALSE(src.isPlaying());  // a one-shot ends with its clip
    EXPECT_EQ(src.lastClip(), "blip");
    src.loop = true;
    src.play();
    // Fifty times the 0.1 s clip, so only looping can keep it playing.
    seconds(5.0);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    // Counted before the play without a clip below, so the two are the one-shot and the loop.
    EXPECT_EQ(src.playCount(), 2u);
    src.clip = nullptr;
    src.play();
    EXPECT_TRUE(log.contains("Audio: channel 'Canal' has no clip to play"));
}

}  // namespace
