/*
 * Plays a scripted minute in the home scene and measures how the resulting sound mix would be
 * heard. SetUp installs a recording backend before the scene loads; the script then runs clicks,
 * strokes and drags at set times, and the recording is rendered as one mix and measured for
 * loudness, peak and band share. The steps build on one another, as a panel has to be open before
 * its buttons can be clicked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/RecordingAudioBackend.hpp"
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

// A minute at home as a player spends it, heard through the recording backend at the first-start
// volumes: strikes, a stroke, the info panel, the food menu and a meal, the shop and a hold to buy.
class SoundMixTest : public test::PetFixture {
  protected:
    void SetUp() override {
        auto rec = std::make_unique<rt::RecordingAudioBackend>(*engine);
        // The audio system takes ownership on the next line, so this plain pointer is kept for
        // reading the recording and is valid only while that backend stays installed.
        recorder = rec.get();
        engine->subsystem<rt::AudioSystem>().setBackend(std::move(rec));
        loadHome();
    }
    // Runs whole frames up to the given time, and none if it has passed. The small margin keeps
    // rounding in the summed frame times from costing an extra frame.
    void until(double t) {
        while (engine->clock().realtime < t - 1e-6) frames(1);
    }
    void stroke() {
        const glm::vec2 pet = screenOf("Zibu");
        pointerTo(pet);
        down();
        frames(1);
        for (int i = 0; i < 60; ++i) {
            // The offset runs from -40 to 36 in steps of 4 and then jumps back, so 60 frames make
            // three passes over the pet.
            pointerTo(pet + glm::vec2(4.0f * static_cast<float>(i % 20) - 40.0f, 0.0f));
            frames(1);
        }
        up();
        frames(1);
    }
    void feed() {
        const std::string model =
            "Alimento_" + std::to_string(get<ControladorUIAlimentos>().NumeroAlimento());
        const glm::vec2 from = screenOf(model), to = screenOf("Zibu");
        pointerTo(from);
        down();
        frames(1);
        // Starts at 1 because the press already happened at the starting point; step 30 lands
        // exactly on the pet.
        for (int i = 1; i <= 30; ++i) {
            pointerTo(from + (to - from) * (static_cast<float>(i) / 30.0f));
            frames(1);
        }
        up();
        frames(1);
    }
    // A missed click is reported by name without stopping the minute.
    void check(const char* name) { EXPECT_TRUE(click(name)) << name; }
    rt::RecordingAudioBackend* recorder = nullptr;
};

TEST_F(SoundMixTest, AScriptedMinuteIsComfortablyLoudUnclippedAndReachesSmallSpeakers) {
    // Loading has already used some time, so the script's times count from here.
    const double start = engine->clock().realtime;
    zibu().zibuAlimentacion = 60;
    // Keep the times ascending, as until cannot go back. A stroke takes a little over one second
    // and a feed about half of one, so the next step must leave them room. The two ClicComprar
    // steps hold the button for two seconds.
    const std::vector<std::pair<double, std::function<void()>>> script = {
        {2, [&] { tapPet(3); }},
        {4, [&] { tapPet(3); }},
        {7, [&] { stroke(); }},
        {11, [&] { check("BotonInfo"); }},
        {12.5, [&] { check("MenuInfoBotonSeccionOpciones"); }},
        {14, [&] { check("IdiomaSiguiente"); }},
        {15, [&] { check("IdiomaAnterior"); }},
        {16.5, [&] { check("MenuInfoBotonSeccionInfo"); }},
        {18, [&] { check("MenuInfoBotonCerrar"); }},
        {21, [&] { check("BotonSubMenuAlimentos"); }},
        {23, [&] { check("SiguienteAlimento"); }},
        {24.5, [&] { check("AnteriorAlimento"); }},
        {26, [&] { feed(); }},
        {29, [&] { feed(); }},
        {32, [&] { check("botonCerrarAlimentos"); }},
        {35, [&] { check("BotonTienda"); }},
        {37, [&] { check("MenuTiendaBotonSeccionAcc1"); }},
        {39, [&] { check("MenuTiendaBotonSeccionAlimentos"); }},
        {41, [&] { ui().press(obj("ClicComprar")); }},
        {43, [&] { ui().release(obj("ClicComprar")); }},
        {46, [&] { check("BotonCerrarGeneral"); }},
        {50, [&] { tapPet(3); }},
        {54, [&] { stroke(); }},
        {57, [&] { tapPet(3); }},
    };
    for (const auto& [t, step] : script) {
        until(start + t);
        step();
    }
    // Runs out the rest of the minute, so the quiet after the last step is part of the mix.
    until(start + 60.0);
    const rt::Pcm mix = recorder->render(start, start + 60.0);
    const rt::MixMeasure m = rt::measureMix(mix);
    // Printed on success too, so a drift inside the limits can be noticed.
    std::printf("mix of a scripted minute: %.1f LUFS, peak %.1f dBFS, RMS %.1f dBFS, 1-5 kHz share %.0f%%\n",
                m.loudnessLufs, m.peakDbfs, m.rmsDbfs, m.bandShare * 100.0);
    const auto played = recorder->played();
    EXPECT_GT(played.size(), 20u);  // the minute was busy: strikes, strokes, menus, meals, a purchase
    // Accepts -18 to -14 LUFS. The peak must stay more than 1 dB below full scale, and over a
    // quarter must lie in the 1-5 kHz band.
    EXPECT_NEAR(m.loudnessLufs, -16.0, 2.0);
    EXPECT_LT(m.peakDbfs, -1.0);
    EXPECT_GT(m.bandShare, 0.25);
}

}  // namespace
