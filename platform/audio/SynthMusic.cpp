#include <array>
#include <string_view>

#include "platform/audio/SynthMix.hpp"

namespace zibu::rt::synth {

namespace {

// The song has three sections of four bars: a verse (A), a chorus (B) and a bridge (C), played
// A B A C and round again, the second time with more on top. Every part is laid in whole bars of
// the clip's own length, so the loop's end leads into its start as one section into the next.
enum class Section { A, B, C };
constexpr std::array<Section, 4> kOrder = {Section::A, Section::B, Section::A, Section::C};

struct Chord {
    int root;                  // the bass note
    std::array<int, 4> tones;  // the chord, from middle C up
};
const std::array<Chord, 4>& chordsOf(Section s) {
    static const std::array<Chord, 4> a = {
        {{48, {60, 64, 67, 72}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}}}};
    static const std::array<Chord, 4> b = {
        {{41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}}, {40, {55, 59, 64, 67}}, {45, {57, 60, 64, 69}}}};
    static const std::array<Chord, 4> c = {
        {{38, {57, 62, 65, 69}}, {40, {55, 59, 64, 67}}, {41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}}}};
    return s == Section::A ? a : s == Section::B ? b : c;
}

struct MelodyNote {
    int at, length;  // eighths within the section
    int midi;
};
const std::vector<MelodyNote>& melodyOf(Section s) {
    static const std::vector<MelodyNote> a = {
        {0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 2, 79},  {5, 1, 76},  {6, 2, 72},  {8, 1, 76},
        {9, 1, 74},  {10, 1, 72}, {11, 3, 69}, {14, 2, 72}, {16, 1, 77}, {17, 1, 76}, {18, 1, 74},
        {19, 2, 72}, {21, 1, 74}, {22, 2, 76}, {24, 2, 74}, {26, 1, 71}, {27, 1, 74}, {28, 4, 79}};
    static const std::vector<MelodyNote> b = {{0, 2, 81},  {2, 1, 84},  {3, 1, 81},  {4, 2, 77},  {6, 2, 81},
                                              {8, 2, 83},  {10, 1, 86}, {11, 1, 83}, {12, 2, 79}, {14, 2, 74},
                                              {16, 2, 79}, {18, 1, 83}, {19, 1, 79}, {20, 2, 76}, {22, 2, 71},
                                              {24, 2, 72}, {26, 1, 76}, {27, 1, 81}, {28, 4, 81}};
    static const std::vector<MelodyNote> c = {{0, 3, 77},  {3, 1, 76},  {4, 2, 74},  {6, 2, 69},
                                              {8, 3, 79},  {11, 1, 77}, {12, 2, 76}, {14, 2, 71},
                                              {16, 3, 81}, {19, 1, 79}, {20, 2, 77}, {22, 2, 72},
                                              {24, 2, 74}, {26, 2, 79}, {28, 2, 83}, {30, 2, 86}};
    return s == Section::A ? a : s == Section::B ? b : c;
}

// The grid of a loop: as many whole sections as fit at about the given tempo.
struct Grid {
    int phrases;
    double beat, eighth;
    int offset;  // the section the loop opens on
    Section section(int phrase) const {
        return kOrder[static_cast<std::size_t>((phrase + offset) % static_cast<int>(kOrder.size()))];
    }
    bool secondTime(int phrase) const {
        return ((phrase + offset) / static_cast<int>(kOrder.size())) % 2 == 1;
    }
    const Chord& chord(int bar) const {
        return chordsOf(section(bar / 4))[static_cast<std::size_t>(bar % 4)];
    }
};
Grid gridOf(const Mix& m, double bpm, int offset) {
    const int phrases = std::max(1, static_cast<int>(std::lround(m.seconds() * bpm / 60.0 / 16.0)));
    const double beat = m.seconds() / (phrases * 16.0);
    return {phrases, beat, beat * 0.5, offset};
}

void kick(Mix& m, double t, float amp) {
    Note k;
    k.start = t;
    k.length = 0.24;
    k.hz = 160.0;
    k.hzEnd = 50.0;
    k.glide = 0.03;
    k.amp = amp;
    k.attack = 0.001f;
    k.decay = 0.1f;
    m.note(k);
    // The beater's click is what small speakers play of a kick.
    m.noise(t, 0.012, amp * 0.5f, 0.004f, 0.6f, 0.0f, 5);
}

void snare(Mix& m, double t, float amp, std::uint32_t seed) {
    Note body;
    body.start = t;
    body.length = 0.12;
    body.hz = 240.0;
    body.hzEnd = 180.0;
    body.glide = 0.03;
    body.amp = amp * 0.5f;
    body.attack = 0.001f;
    body.decay = 0.04f;
    body.wave = Wave::Triangle;
    m.note(body);
    m.noise(t, 0.2, amp, 0.055f, 0.55f, 0.05f, seed);
    m.noise(t, 0.12, amp * 0.6f, 0.03f, 0.35f, 0.05f, seed + 7, true);
}

void hat(Mix& m, double t, float amp, bool open, std::uint32_t seed) {
    m.noise(t, open ? 0.25 : 0.05, amp, open ? 0.08f : 0.016f, 0.45f, 0.3f, seed, true);
}

void drums(Mix& m, const Grid& g) {
    for (int p = 0; p < g.phrases; ++p) {
        const Section s = g.section(p);
        const bool more = g.secondTime(p);
        const bool change = g.section(p + 1) != s || p + 1 == g.phrases;
        for (int bar = 0; bar < 4; ++bar) {
            const int index = p * 4 + bar;
            const double barStart = index * 4.0 * g.beat;
            const bool fill = change && bar == 3;
            for (int e = 0; e < 8; ++e) {
                const double t = barStart + e * g.eighth;
                const auto seed = static_cast<std::uint32_t>(1000 + index * 16 + e);
                if (s == Section::C) {
                    // The bridge breathes: half time, the kick on one, the snare on three.
                    if (e == 0) kick(m, t, 0.36f);
                    if (e == 4) snare(m, t, 0.3f, seed);
                } else {
                    if (e == 0 || e == 4 || (s == Section::B && e == 5)) kick(m, t, 0.38f);
                    if ((e == 2 || e == 6) && !(fill && e == 6)) snare(m, t, 0.3f, seed);
                }
                if (!(fill && e >= 6)) {
                    const bool open = (s == Section::B || more) && e % 2 == 1;
                    hat(m, t, e % 2 ? 0.13f : 0.18f, open, seed + 3);
                }
            }
            if (fill)  // a roll of sixteenths, growing into the next section
                for (int k = 0; k < 4; ++k)
                    snare(m, barStart + 3.0 * g.beat + k * g.beat * 0.25,
                          0.14f + 0.05f * static_cast<float>(k),
                          static_cast<std::uint32_t>(5000 + index * 4 + k));
            if (bar == 0 && s == Section::B)  // a cymbal opens the chorus
                m.noise(barStart, 1.2, 0.14f, 0.5f, 0.5f, -0.25f, static_cast<std::uint32_t>(7000 + index),
                        true);
        }
    }
}

void song(Mix& m, const Grid& g, int transpose) {
    for (int p = 0; p < g.phrases; ++p) {
        const Section s = g.section(p);
        const bool more = g.secondTime(p);
        const double start = p * 16.0 * g.beat;
        for (const MelodyNote& mn : melodyOf(s)) {
            Note n;
            n.start = start + mn.at * g.eighth;
            n.length = mn.length * g.eighth + 0.35;
            n.hz = midiHz(mn.midi + transpose);
            n.amp = 0.28f;
            n.attack = 0.006f;
            n.decay = 0.4f;
            n.release = 0.1f;
            n.wave = Wave::Bright;
            n.pan = -0.15f;
            n.vibratoHz = 5.5f;
            n.vibratoSemitones = 0.06f;
            m.note(n);
            // A quiet echo a dotted eighth later, to the other side.
            Note echo = n;
            echo.start += g.eighth * 1.5;
            echo.amp = 0.06f;
            echo.pan = 0.45f;
            m.note(echo);
            if (s == Section::B || more) {  // bells an octave up double the tune
                Note bell = n;
                bell.hz *= 2.0;
                bell.amp = 0.08f;
                bell.decay = 0.25f;
                bell.wave = Wave::Bell;
                bell.pan = 0.3f;
                m.note(bell);
            }
        }
    }
    const int bars = g.phrases * 4;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = g.chord(bar);
        const Section s = g.section(bar / 4);
        const double barStart = bar * 4.0 * g.beat;
        for (std::size_t k = 0; k < 3; ++k) {
            Note n;
            n.start = barStart;
            n.length = 4.0 * g.beat + 0.25;
            n.hz = midiHz(c.tones[k] + transpose);
            n.amp = 0.035f;
            n.attack = 0.1f;
            n.release = 0.3f;
            n.wave = s == Section::C ? Wave::Reed : Wave::Triangle;
            n.pan = -0.35f + 0.35f * static_cast<float>(k);
            m.note(n);
        }
        // Off-beat chord stabs two octaves up, the bright part of the accompaniment.
        for (int e = 1; e < 8; e += 2) {
            if (s == Section::C && e % 4 != 3) continue;
            for (std::size_t k = 0; k < 3; ++k) {
                Note n;
                n.start = barStart + e * g.eighth;
                n.length = g.eighth * 0.8;
                n.hz = midiHz(c.tones[k + 1] + 24 + transpose);
                n.amp = 0.055f;
                n.attack = 0.003f;
                n.decay = static_cast<float>(g.eighth * 0.5);
                n.wave = Wave::Pluck;
                n.pan = 0.4f - 0.4f * static_cast<float>(k);
                m.note(n);
            }
        }
        for (int e = 0; e < 8; ++e) {
            if (!(e == 0 || e == 4 || e == 3 || e == 7)) continue;
            // The bass: the root on one and three, the octave pushing into them.
            Note n;
            n.start = barStart + e * g.eighth;
            n.length = (e % 4 == 0 ? 2.5 : 1.0) * g.eighth + 0.1;
            n.hz = midiHz(c.root + transpose + (e % 4 == 0 ? 0 : 12));
            n.amp = e % 4 == 0 ? 0.16f : 0.1f;
            n.attack = 0.006f;
            n.decay = 0.3f;
            n.release = 0.05f;
            n.wave = Wave::Bright;
            m.note(n);
        }
    }
}

// Over the minigame 2 tune: soft bell notes of each bar's chord on every sixteenth, rising and
// falling and wandering from side to side, like stars twinkling.
void twinkles(Mix& m, const Grid& g, int transpose) {
    static const std::array<int, 8> pattern = {0, 1, 2, 3, 2, 1, 2, 3};
    const double sixteenth = g.eighth * 0.5;
    for (int bar = 0; bar < g.phrases * 4; ++bar) {
        const Chord& c = g.chord(bar);
        for (int k = 0; k < 16; ++k) {
            Note n;
            n.start = (bar * 16.0 + k) * sixteenth;
            n.length = sixteenth * 3.0 + 0.2;
            n.hz = midiHz(c.tones[static_cast<std::size_t>(pattern[static_cast<std::size_t>(k % 8)])] + 24 +
                          transpose);
            n.amp = k % 4 == 0 ? 0.05f : 0.03f;
            n.decay = 0.18f;
            n.wave = Wave::Bell;
            n.pan = static_cast<float>(std::sin(0.7 * (bar * 16 + k)));
            m.note(n);
        }
    }
}

// Over the minigame 3 tune: bubbles rising on the off-beats, each a short glide up from a note of
// the bar's chord, drifting from side to side.
void bubbles(Mix& m, const Grid& g, int transpose) {
    for (int bar = 0; bar < g.phrases * 4; ++bar) {
        const Chord& c = g.chord(bar);
        for (int e = 1; e < 8; e += 2) {
            Note n;
            n.start = (bar * 8.0 + e) * g.eighth;
            n.length = g.eighth * 0.9;
            n.hz = midiHz(c.tones[static_cast<std::size_t>((e / 2 + bar) % 4)] + 12 + transpose);
            n.hzEnd = n.hz * 1.5;
            n.glide = g.eighth * 0.4;
            n.amp = 0.06f;
            n.attack = 0.004f;
            n.decay = static_cast<float>(g.eighth * 0.35);
            n.wave = Wave::Triangle;
            n.pan = static_cast<float>(std::sin(0.9 * (bar * 4 + e)));
            m.note(n);
        }
    }
}

// Over the minigame 4 tune: a rover's radio beeps, short blips of the bar's chord falling a fourth on
// every eighth, an octave up, bouncing from side to side.
void beeps(Mix& m, const Grid& g, int transpose) {
    static const std::array<int, 8> pattern = {0, 2, 1, 3, 2, 0, 3, 1};
    for (int bar = 0; bar < g.phrases * 4; ++bar) {
        const Chord& c = g.chord(bar);
        for (int e = 0; e < 8; ++e) {
            if (e == 7 && bar % 2 == 1) continue;  // a breath at the end of every other bar
            Note n;
            n.start = (bar * 8.0 + e) * g.eighth;
            n.length = g.eighth * 0.45;
            n.hz = midiHz(c.tones[static_cast<std::size_t>(pattern[static_cast<std::size_t>(e)])] + 24 +
                          transpose);
            n.hzEnd = n.hz * 0.75;
            n.glide = g.eighth * 0.3;
            n.amp = e % 2 ? 0.035f : 0.05f;
            n.attack = 0.003f;
            n.decay = static_cast<float>(g.eighth * 0.3);
            n.release = 0.01f;
            n.wave = Wave::Soft;
            n.pan = e % 2 ? 0.5f : -0.5f;
            m.note(n);
        }
    }
}

}  // namespace

void music(Mix& m, std::string_view which) {
    // The minigames play the same song, higher or lower and at their own pace, opening on the chorus.
    struct Version {
        std::string_view name;
        int transpose;
        double bpm;
        void (*over)(Mix&, const Grid&, int);
    };
    static const std::array<Version, 5> versions = {{{"home", 0, 120.0, nullptr},
                                                     {"juego1", 5, 150.0, nullptr},
                                                     {"juego2", 2, 136.0, twinkles},
                                                     {"juego3", 7, 128.0, bubbles},
                                                     {"juego4", -3, 112.0, beeps}}};
    const Version* v = &versions[0];
    for (const Version& x : versions)
        if (x.name == which) v = &x;
    const Grid g = gridOf(m, v->bpm, v == &versions[0] ? 0 : 1);
    song(m, g, v->transpose);
    drums(m, g);
    if (v->over) v->over(m, g, v->transpose);
    m.setDrive(1.6f);
}

}  // namespace zibu::rt::synth
