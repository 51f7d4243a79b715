/*
 * Drives scene audio sources through play, stop and mixer changes, and reads the results back from
 * the SDL backend that the audio system owns. Setup loads two sources and adds their mixer groups;
 * a test then installs a backend, gives a source its clip and plays it. Clips may also be made
 * ahead by a worker, and the tests follow them as they pass from the waiting set to the cache or
 * to a stream.
 */
#include "platform/audio/SdlAudioBackend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// Two channels of a scene, and the backend on SDL's dummy sound driver (or on one that does not exist).
class SdlAudioBackendTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) {
            s.createObject("Musica").addComponent<rt::AudioSource>();
            s.createObject("Efectos").addComponent<rt::AudioSource>();
        });
        engine->loadInitialScene("S");
        auto& mixer = engine->subsystem<rt::AudioSystem>().mixer();
        mixer.addParameter("volMusica");
        mixer.addParameter("volSfx");
    }
    // The driver variable must be set before the backend is built, because SDL reads it when audio
    // starts. Ownership moves to the audio system, so the raw pointer only observes. A second
    // install replaces the first backend, and references to the earlier one must not be used
    // afterwards.
    rt::SdlAudioBackend& install(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        auto made = std::make_unique<rt::SdlAudioBackend>(log);
        backend = made.get();
        engine->subsystem<rt::AudioSystem>().setBackend(std::move(made));
        return *backend;
    }
    // Refits an existing source rather than adding one, so two calls with the same name return the
    // same component. The clip is named after the source, not the recipe.
    rt::AudioSource& source(const std::string& name, const char* recipe, double seconds, bool loop = false) {
        auto& s = *engine->activeScene()->find(name)->getComponent<rt::AudioSource>();
        s.clip = std::make_shared<rt::AudioClip>(rt::AudioClip{name + "Clip", seconds, recipe});
        s.loop = loop;
        s.group = name == "Musica" ? "volMusica" : "volSfx";
        return s;
    }
    rt::SdlAudioBackend* backend = nullptr;
};

TEST_F(SdlAudioBackendTest, PlaysAndStopsEachSourceOnItsOwnChannel) {
    auto& b = install("dummy");
    ASSERT_TRUE(b.available());
    auto& music = source("Musica", "tune:home", 4.0, true);
    auto& sfx = source("Efectos", "blip:880", 0.5);
    music.play();
    sfx.play();
    EXPECT_TRUE(b.channelPlaying(music));
    EXPECT_TRUE(b.channelPlaying(sfx));
    sfx.stop();
    EXPECT_FALSE(b.channelPlaying(sfx));
    EXPECT_TRUE(b.channelPlaying(music)) << "stopping one channel leaves the other";
    music.play();
    music.play();
    EXPECT_TRUE(b.channelPlaying(music));
    EXPECT_EQ(b.cachedClips(), 2u) << "a clip is made once, however often it plays";
    engine->activeScene()->find("Musica")->setActive(false);
    EXPECT_FALSE(b.channelPlaying(music)) << "a channel that goes off stops";
}

TEST_F(SdlAudioBackendTest, LongClipsAreMadeAheadAndAGoingBackendWaitsOnlyForTheOneUnderWay) {
    auto& b = install("dummy");
    ASSERT_TRUE(b.available());
    b.synthesiseAhead({{"a", 8.0, "tune:home"}, {"b", 0.5, "nope:unknown"}});
    EXPECT_EQ(b.clipsAhead(), 1u) << "an unknown recipe is left to its play, which logs it";
    // This clip is called MusicaClip while the one made ahead is called a, so the match rests on
    // recipe and length, not on the name.
    auto& music = source("Musica", "tune:home", 8.0, true);
    music.play();  // takes the clip made ahead, waiting for it if need be
    EXPECT_TRUE(b.channelPlaying(music));
    EXPECT_EQ(b.clipsAhead(), 0u);
    EXPECT_EQ(b.cachedClips(), 1u);

    auto& otra = install("dummy");
    ASSERT_TRUE(otra.available());
    otra.synthesiseAhead({{"x", 60.0, "tune:home"}, {"y", 60.0, "tune:juego1"}, {"z", 60.0, "tune:juego2"}});
    install("dummy");  // the busy one goes at once: its worker stops after the clip it is making
    // There is nothing to compare: the test passes by coming back from the replacement without
    // making all three minutes of sound.
    SUCCEED();
}

TEST_F(SdlAudioBackendTest, LongClipsNotKeptAreLetGoUnlessTheyAreSounding) {
    auto& b = install("dummy");
    ASSERT_TRUE(b.available());
    const rt::AudioClip casa{"casa", 8.0, "tune:home"}, juego{"juego", 8.0, "tune:juego1"},
        otro{"otro", 9.0, "tune:juego2"};
    b.synthesiseAhead({casa, juego});
    b.synthesiseAhead({otro, casa});  // queued behind the first; what is asked already is not again
    // Two from the first call and one from the second, since casa was already asked for.
    EXPECT_EQ(b.clipsAhead(), 3u);
    auto& music = source("Musica", "tune:home", 8.0, true);
    auto& efectos = source("Efectos", "blip:440", 0.2);
    music.play();
    efectos.play();
    b.releaseLongClips({juego});
    // Playing the music took casa, leaving juego and otro waiting; keeping only juego drops otro.
    EXPECT_EQ(b.clipsAhead(), 1u) << "the one still wanted waits; the other is never made";
    EXPECT_EQ(b.cachedClips(), 2u) << "the tune sounding and the short clip stay";
    EXPECT_TRUE(b.channelPlaying(music));
    music.stop();
    b.releaseLongClips({juego});
    EXPECT_EQ(b.cachedClips(), 1u) << "a tune that stopped goes";
    music.play();  // made again at its play
    EXPECT_TRUE(b.channelPlaying(music));
    // This is the same component as music, now with another clip, so both names refer to one
    // channel.
    auto& j = source("Musica", "tune:juego1", 8.0, true);
    j.play();  // takes the one made ahead
    EXPECT_EQ(b.clipsAhead(), 0u);
    EXPECT_TRUE(b.channelPlaying(j));
}

TEST_F(SdlAudioBackendTest, ALoopedTunePlaysFromWindowsMadeAheadAndAOnceOneWhole) {
    auto& b = install("dummy");
    ASSERT_TRUE(b.available());
    b.synthesiseAhead({{"casa", 20.0, "tune:home"}});
    auto& music = source("Musica", "tune:home", 20.0, true);
    music.play();  // takes the head made ahead
    EXPECT_EQ(b.clipsAhead(), 0u);
    auto stream = b.streamOf(music);
    ASSERT_TRUE(stream);
    // The worker runs on real time, not on the fixture's clock, so the test polls for up to 5 s
    // (500 waits of 10 ms) instead of stepping frames.
    for (int i = 0; i < 500 && stream->windowsWaiting() < rt::SdlAudioBackend::kWindowsAhead; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(stream->windowsWaiting(), rt::SdlAudioBackend::kWindowsAhead) << "the worker keeps ahead";
    EXPECT_EQ(stream->underruns(), 0u);
    EXPECT_TRUE(b.channelPlaying(music));

    music.play();  // from the beginning again, on a stream of its own
    EXPECT_NE(b.streamOf(music), stream);
    music.stop();
    EXPECT_FALSE(b.streamOf(music));
    EXPECT_FALSE(b.channelPlaying(music));

    auto& once = source("Efectos", "tune:juego1", 9.0, false);
    once.play();
    // Length alone does not choose streaming: this 9 s tune gets no stream because it does not
    // loop.
    EXPECT_FALSE(b.streamOf(once)) << "played once, a tune is made whole";
    EXPECT_TRUE(b.channelPlaying(once));
}

struct LevelCase {
    const char* name;
    float groupDb, sourceVolume;
    // Gain times source volume, scaled to 128 and held there. For HalfTimesHalf, -6.0206 dB is a
    // gain of 0.5, and 0.5 x 0.5 x 128 = 32; 12 dB is a gain near 4 and stays at 128.
    int channelVolume;  // of 128
};

class Levels : public SdlAudioBackendTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Levels, AreTheGroupGainTimesTheSourceVolume) {
    auto& b = install("dummy");
    ASSERT_TRUE(b.available());
    auto& sfx = source("Efectos", "chime:up", 0.3);
    sfx.volume = GetParam().sourceVolume;
    sfx.play();
    // Set after the play, so the new level has to reach a channel that is already sounding.
    engine->subsystem<rt::AudioSystem>().setMixerFloat("volSfx", GetParam().groupDb);
    EXPECT_EQ(b.channelVolume(sfx), GetParam().channelVolume);
}

INSTANTIATE_TEST_SUITE_P(Mixer, Levels,
                         ::testing::Values(LevelCase{"Full", 0.0f, 1.0f, 128},
                                           LevelCase{"HalfTimesHalf", -6.0206f, 0.5f, 32},
                                           LevelCase{"Floor", -80.0f, 1.0f, 0},
                                           LevelCase{"AboveZeroHolds", 12.0f, 1.0f, 128}),
                         [](const auto& level) { return std::string(level.param.name); });

TEST_F(SdlAudioBackendTest, WithoutASoundDeviceTheGameGoesOnSilentAfterOneLine) {
    auto& b = install("no-such-driver");
    EXPECT_FALSE(b.available());
    auto& sfx = source("Efectos", "plop", 0.2);
    sfx.play();
    sfx.stop();
    engine->subsystem<rt::AudioSystem>().setMixerFloat("volSfx", -10.0f);
    EXPECT_FALSE(b.channelPlaying(sfx));
    // A search from the end limited to position 0 matches only a prefix, so this counts the lines
    // that begin with the audio tag. Play, stop and the level change must add none of their own.
    const auto lines = std::count_if(log.lines().begin(), log.lines().end(),
                                     [](const std::string& l) { return l.rfind("Audio:", 0) == 0; });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(log.lines().back().rfind("Audio: no sound device", 0), 0u) << log.lines().back();
    EXPECT_EQ(sfx.lastClip(), "EfectosClip") << "the channels keep their record, as headless";
}

TEST_F(SdlAudioBackendTest, AnUnknownRecipeIsReportedOnceAndPlaysTheBlip) {
    auto& b = install("dummy");
    auto& sfx = source("Efectos", "gong:big", 0.2);
    sfx.play();
    sfx.play();
    EXPECT_TRUE(b.channelPlaying(sfx));
    // Counted after two plays of the same clip, so a report at each play would give 2.
    EXPECT_EQ(log.count("Audio: clip 'EfectosClip' has an unknown recipe 'gong:big'; a blip plays"), 1u);
}

}  // namespace
