/*
 * Checks how stored volumes and slider positions become mixer levels. A position is held between
 * 0.0001 and 1 and turned into decibels as 20 times its base-10 logarithm: 0.5 gives about -6.02,
 * 0.1 gives -20 and 0.0001 gives -80. Each test loads the scene itself, because stored settings
 * have to be in place before loading.
 */
#include <cmath>

#include "shared/ControladorSonidoMaster.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class VolumeTest : public test::HomeFixture {
  protected:
    float level(const char* p) {
        float db = 0;
        EXPECT_TRUE(engine->subsystem<rt::AudioSystem>().mixer().getFloat(p, db));
        return db;
    }
};

TEST_F(VolumeTest, FirstStartWritesHalfVolumeEverywhere) {
    loadHome();
    // Nothing is stored beforehand, so the 0.5 read back below was written by the start itself;
    // the fallback of -1 would reveal a missing key.
    for (const char* p : {"musica", "sfx", "ui", "voces"}) EXPECT_NEAR(level(p), -6.0206f, 1e-3f) << p;
    for (const char* k : {"volumenMusica", "volumenSFX", "volumenUI", "volumenVoces"})
        EXPECT_FLOAT_EQ(engine->settings().getFloat(k, -1.0f), 0.5f) << k;
    EXPECT_EQ(get<ControladorSonidoPrincipal>().audioMusica->lastClip(), "clipMusica1");
    EXPECT_TRUE(get<ControladorSonidoPrincipal>().audioMusica->isPlaying());
}

TEST_F(VolumeTest, StoredVolumesLoadAndMissingOnesGoToTheLowerEnd) {
    // With some volumes stored, a missing one no longer gets 0.5: the sfx key is left out and
    // comes back as 0.0001.
    engine->settings().setFloat("volumenMusica", 0.1f);
    engine->settings().setFloat("volumenUI", 0.0f);  // a stored 0 clamps to the lower end
    loadHome();
    EXPECT_NEAR(level("musica"), -20.0f, 1e-4f);
    EXPECT_NEAR(level("ui"), -80.0f, 1e-3f);
    EXPECT_NEAR(level("sfx"), -80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine->settings().getFloat("volumenSFX", -1.0f), 0.0001f);
    EXPECT_FLOAT_EQ(engine->settings().getFloat("volumenMusica", -1.0f), 0.1f);
    // The logarithm of zero is minus infinity, so clamping has to come before the conversion.
    for (const auto& [k, v] : engine->subsystem<rt::AudioSystem>().mixer().parameters())
        EXPECT_TRUE(std::isfinite(v)) << k;
}

TEST_F(VolumeTest, MovingASliderSetsItsGroupAndStoresThePosition) {
    loadHome();
    get<ControladorSonidoMaster>().sliderVoces->setValue(0.01f);
    EXPECT_NEAR(level("voces"), -40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine->settings().getFloat("volumenVoces"), 0.01f);
    // A position of 3 is held to 1, which is 0 dB.
    get<ControladorSonidoMaster>().sliderVoces->setValue(3.0f);  // past the end
    EXPECT_NEAR(level("voces"), 0.0f, 1e-6f);
}

TEST_F(VolumeTest, ASecondSoundOfAKindCutsTheFirst) {
    loadHome();
    auto& s = get<ControladorSonidoPrincipal>();
    // Both sounds use the interface channel, so the second replaces the first, while voices have a
    // channel of their own.
    s.PlayUIMenu();
    s.PlayUIItems();
    EXPECT_EQ(s.audioInterfaz->lastClip(), "clipUiItems");
    s.PlayVocesComer1();
    EXPECT_TRUE(s.audioInterfaz->isPlaying());  // other kinds overlap
    EXPECT_TRUE(s.audioVoces->isPlaying());
}

}  // namespace
