#include <cstdio>
#include "platform/audio/Synth.hpp"

#include "platform/audio/RecordingAudioBackend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

using namespace zibu;

namespace {

struct ClipCase {
    std::string name, recipe;
    double seconds;
};

// Every clip of the home scene's and the minigames' sound boards.
void collect(const nlohmann::json& j, const std::string& prefix, std::vector<ClipCase>& out) {
    for (const auto& [name, v] : j.items()) {
        if (!v.is_object()) continue;
        if (v.contains("recipe"))
            out.push_back({prefix + name, v["recipe"].get<std::string>(), v["seconds"].get<double>()});
        else
            collect(v, prefix + name + "_", out);
    }
}
std::vector<ClipCase> homeClips() {
    std::vector<ClipCase> out;
    for (const char* board : {"principal", "juegos"}) {
        std::ifstream in(std::string(ZIBU_CONTENT_DIR) + "/sonidos_" + board + ".json");
        collect(nlohmann::json::parse(in), std::string(board) + "_", out);
    }
    return out;
}

int peak(const rt::Pcm& p) {
    int m = 0;
    for (auto s : p.samples) m = std::max(m, std::abs(static_cast<int>(s)));
    return m;
}

// The biggest step between neighbouring samples of one channel, over the frames [from, to).
int largestStep(const rt::Pcm& p, int channel, std::size_t from = 1, std::size_t to = SIZE_MAX) {
    int m = 0;
    to = std::min(to, p.frames());
    for (std::size_t f = std::max<std::size_t>(from, 1); f < to; ++f) {
        const std::size_t i = f * 2 + static_cast<std::size_t>(channel);
        m = std::max(m, std::abs(p.samples[i] - p.samples[i - 2]));
    }
    return m;
}

class HomeClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(HomeClips, AreMadeTheSameEveryTimeAtTheirLengthAndLevel) {
    const ClipCase& c = GetParam();
    const rt::Synth synth;
    EXPECT_TRUE(rt::Synth::knows(c.recipe)) << c.recipe;
    const rt::Pcm a = synth.make(c.recipe, c.seconds);
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_EQ(a.frames(), static_cast<std::size_t>(std::lround(c.seconds * 44100.0)));
    EXPECT_EQ(a.samples, synth.make(c.recipe, c.seconds).samples);
    // Heard, but never at full scale: the limiter bends peaks before they clip.
    EXPECT_GT(peak(a), 3000);
    EXPECT_LT(peak(a), 32000);
    if (!rt::Synth::loops(c.recipe)) {
        // One-shots fade in and out so they never click.
        EXPECT_LT(std::abs(a.samples.front()), 64);
        EXPECT_LT(std::abs(a.samples.back()), 64);
    }
}

INSTANTIATE_TEST_SUITE_P(Board, HomeClips, ::testing::ValuesIn(homeClips()),
                         [](const auto& clip) { return clip.param.name; });

// Long clips are made a few seconds at a time; the windows join into the very samples of a clip made
// at once, loops (whose ends wrap round) and one-shots (whose ends fade) alike.
TEST(Synth, ClipsMadeInWindowsAreTheSameAsMadeAtOnce) {
    rt::SynthDef entero, ventanas;
    entero.windowSeconds = 0.0;
    ventanas.windowSeconds = 0.9;
    const rt::Synth a(entero), b(ventanas), porDefecto;
    // Every recipe of the boards, the tunes cut short (the windows do not care how long they run).
    std::vector<ClipCase> clips;
    for (ClipCase c : homeClips()) {
        if (rt::Synth::loops(c.recipe)) c.seconds = 9.1;
        clips.push_back(c);
    }
    clips.push_back({"motor", "motor", 7.3});
    for (const ClipCase& c : clips) {
        const rt::Pcm whole = a.make(c.recipe, c.seconds);
        EXPECT_EQ(whole.samples, b.make(c.recipe, c.seconds).samples) << c.name;
        if (c.seconds > 8.0) {
            EXPECT_EQ(whole.samples, porDefecto.make(c.recipe, c.seconds).samples) << c.name;
        }
    }
}

// Strikes and interface sounds are what a player must hear on a phone or laptop speaker, which
// plays little below 1 kHz: a good share of each one's energy lies between 1 and 5 kHz.
TEST(Synth, EffectsAndControlsReachSmallSpeakers) {
    const rt::Synth synth;
    for (const ClipCase& c : homeClips()) {
        const bool effect =
            c.name.rfind("principal_clipSfx", 0) == 0 || c.name.rfind("principal_clipUi", 0) == 0;
        if (!effect) continue;
        rt::Pcm p = synth.make(c.recipe, c.seconds);
        p.samples.resize(std::max<std::size_t>(p.samples.size(), 8192 * 2), 0);  // room for the analysis
        EXPECT_GT(rt::measureMix(p).bandShare, 0.2) << c.name << " " << c.recipe;
    }
}

// Each family of controls (menu, close, section, item arrows) sounds its own.
TEST(Synth, EachControlFamilySoundsItsOwn) {
    std::ifstream in(std::string(ZIBU_CONTENT_DIR) + "/sonidos_principal.json");
    const auto board = nlohmann::json::parse(in);
    std::set<std::string> recipes;
    const char* families[] = {"clipUiMenus", "clipUiCerrar", "clipUiSubMenu", "clipUiItems", "clipUiStart"};
    for (const char* f : families) recipes.insert(board.at(f).at("recipe").get<std::string>());
    EXPECT_EQ(recipes.size(), std::size(families));
}

TEST(Synth, EachVoiceOfThePetSoundsItsOwn) {
    const rt::Synth synth;
    std::set<std::vector<std::int16_t>> voices;
    const char* names[] = {"purr",  "munch1",  "munch2", "no1",  "no2", "no3",
                           "happy", "content", "sad",    "sick", "otro"};
    for (const char* n : names) voices.insert(synth.make(std::string("chirp:") + n, 0.5).samples);
    EXPECT_EQ(voices.size(), std::size(names));
}

TEST(Synth, AnUnknownRecipeMakesTheSoftDefaultBlip) {
    const rt::Synth synth;
    EXPECT_FALSE(rt::Synth::knows("gong:big"));
    EXPECT_FALSE(rt::Synth::knows("blip:loud"));
    EXPECT_FALSE(rt::Synth::knows(""));
    const rt::Pcm a = synth.make("gong:big", 0.2), b = synth.make("", 0.2);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_GT(peak(a), 2000);
    EXPECT_LT(peak(a), peak(synth.make("blip:660", 0.2)));
}

class TuneLengths : public ::testing::TestWithParam<double> {};

TEST_P(TuneLengths, LoopWithoutASeam) {
    for (const char* recipe :
         {"tune:home", "tune:juego1", "tune:juego2", "tune:juego3", "tune:juego4", "motor"}) {
        const rt::Pcm tune = rt::Synth().make(recipe, GetParam());
        ASSERT_TRUE(rt::Synth::loops(recipe));
        ASSERT_EQ(tune.frames(), static_cast<std::size_t>(std::lround(GetParam() * 44100.0)));
        const std::size_t last = tune.samples.size() - 2;
        for (int ch = 0; ch < 2; ++ch) {
            const int seam = std::abs(tune.samples[last + static_cast<std::size_t>(ch)] -
                                      tune.samples[static_cast<std::size_t>(ch)]);
            // Going from the last sample round to the first is a step like any other in the tune.
            // Nor larger than the steps just after the start or just before the end.
            const std::size_t near = 4410;
            EXPECT_LE(seam, std::max(largestStep(tune, ch, 1, near),
                                     largestStep(tune, ch, tune.frames() - near, tune.frames())))
                << recipe << " channel " << ch;
            EXPECT_LT(seam, 6000) << recipe << " channel " << ch;
        }
        EXPECT_GT(peak(tune), 8000);
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, TuneLengths, ::testing::Values(32.0, 10.0, 7.3));

// The home tune is a song of sections, not one phrase played again: no sixteen seconds of it
// repeat the sixteen before, and its drums are heard above the rest.
TEST(Synth, TheHomeTuneChangesFromSectionToSectionWithDrums) {
    const rt::Pcm tune = rt::Synth().make("tune:home", 64.0);
    const std::size_t part = 16 * 44100 * 2;
    for (std::size_t a = 0; a + 2 * part <= tune.samples.size(); a += part / 2) {
        double diff = 0.0, level = 0.0;
        for (std::size_t i = 0; i < part; ++i) {
            diff += std::abs(tune.samples[a + i] - tune.samples[a + part + i]);
            level += std::abs(tune.samples[a + i]);
        }
        EXPECT_GT(diff, 0.3 * level) << "seconds " << a / 88200 << " and " << a / 88200 + 16;
    }
    // Drums: the hats and snares show as energy above 5 kHz, where no other part reaches.
    EXPECT_GT(rt::measureMix(tune, 5000.0, 16000.0).bandShare, 0.01);
}

TEST(Synth, HoldsLengthsInRangeAndChecksItsDefinition) {
    const rt::Synth synth;
    EXPECT_EQ(synth.make("blip:880", 0.0).frames(), 441u);
    EXPECT_EQ(synth.make("blip:880", std::nan("")).frames(), 441u);
    rt::SynthDef slow;
    slow.sampleRate = 22050;
    EXPECT_EQ(rt::Synth(slow).make("plop", 0.5).frames(), 11025u);
    slow.sampleRate = 100;
    EXPECT_THROW(rt::Synth{slow}, std::invalid_argument);
    rt::SynthDef loud;
    loud.volume = 1.5f;
    EXPECT_THROW(rt::Synth{loud}, std::invalid_argument);
}

}  // namespace

// The minigames' blasts and crashes keep their deep thud and rumble, and carry crackle in the band
// small speakers play, so that an explosion is heard on a phone as more than a click.
TEST(Synth, ExplosionsCrackleOnSmallSpeakersAndKeepTheirThud) {
    const rt::Synth synth;
    for (const auto& [recipe, seconds] :
         {std::pair{"boom", 1.3}, std::pair{"crash", 0.45}, std::pair{"crash", 1.2}}) {
        rt::Pcm p = synth.make(recipe, seconds);
        p.samples.resize(std::max<std::size_t>(p.samples.size(), 8192 * 2), 0);
        const double band = rt::measureMix(p).bandShare, low = rt::measureMix(p, 20.0, 250.0).bandShare;
        std::printf("%s %.2f s: 1-5 kHz %.0f%%, below 250 Hz %.0f%%\n", recipe, seconds, band * 100.0,
                    low * 100.0);
        EXPECT_GT(band, 0.2) << recipe << " " << seconds;
        EXPECT_GT(low, 0.15) << recipe << " " << seconds;
    }
}
