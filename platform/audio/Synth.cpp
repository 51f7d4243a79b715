#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/audio/SynthMix.hpp"

namespace zibu::rt {

namespace {

using synth::hashOf;
using synth::midiHz;
using synth::Mix;
using synth::Note;
using synth::Wave;

std::string_view argOf(std::string_view recipe) {
    const auto colon = recipe.find(':');
    return colon == std::string_view::npos ? std::string_view{} : recipe.substr(colon + 1);
}
std::string_view kindOf(std::string_view recipe) {
    return recipe.substr(0, recipe.find(':'));
}

std::optional<double> number(std::string_view s) {
    if (s.empty() || s.size() > 16) return std::nullopt;
    const std::string str(s);
    char* end = nullptr;
    const double v = std::strtod(str.c_str(), &end);
    if (end != str.c_str() + str.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

void blip(Mix& m, double hz, float amp = 0.42f) {
    Note n;
    n.hz = hz * 1.06;
    n.hzEnd = hz;
    n.glide = 0.012;
    n.length = m.seconds();
    n.amp = amp;
    n.attack = 0.003f;
    n.decay = static_cast<float>(m.seconds() * 0.45);
    n.release = 0.012f;
    n.wave = Wave::Pluck;
    m.note(n);
}

// The interface's controls, one sound per family so that a player hears what a press did:
//   menu  a panel opens: two bright notes leaping up
//   close it closes: the same two, falling back
//   tab   a section or tab: a crisp tick
//   item  an arrow steps through items: a light wooden tock
void uiSound(Mix& m, std::string_view family) {
    const double total = m.seconds();
    if (family == "menu" || family == "close") {
        const bool up = family == "menu";
        for (int i = 0; i < 2; ++i) {
            Note n;
            n.start = total * 0.38 * i;
            n.length = total - n.start;
            n.hz = midiHz((i == 0) == up ? 81 : 88);  // A5, E6
            n.amp = 0.42f;
            n.attack = 0.002f;
            n.decay = static_cast<float>(total * 0.35);
            n.release = 0.01f;
            n.wave = up ? Wave::Bright : Wave::Soft;
            n.pan = i == 0 ? -0.1f : 0.1f;
            m.note(n);
        }
    } else if (family == "tab") {
        Note n;
        n.length = total;
        n.hz = 2400.0;
        n.amp = 0.5f;
        n.attack = 0.001f;
        n.decay = 0.014f;
        n.release = 0.005f;
        n.wave = Wave::Bell;
        m.note(n);
        m.noise(0.0, std::min(total, 0.012), 0.45f, 0.003f, 0.5f, 0.0f, 13, true);
    } else {
        Note n;
        n.length = total;
        n.hz = 1900.0;
        n.hzEnd = 1600.0;
        n.glide = 0.01;
        n.amp = 0.55f;
        n.attack = 0.001f;
        n.decay = 0.022f;
        n.release = 0.005f;
        n.wave = Wave::Pluck;
        m.note(n);
        m.noise(0.0, std::min(total, 0.006), 0.25f, 0.002f, 0.7f, 0.0f, 17, true);
    }
}

void thump(Mix& m, bool hard) {
    // A cartoon knock: a wooden "bonk" that small speakers carry, over a short body that big
    // ones add weight with, and the crack of the contact.
    Note knock;
    knock.length = m.seconds();
    knock.hz = hard ? 1050.0 : 1500.0;
    knock.hzEnd = hard ? 480.0 : 820.0;
    knock.glide = hard ? 0.035 : 0.02;
    knock.amp = hard ? 0.8f : 0.6f;
    knock.attack = 0.001f;
    knock.decay = hard ? 0.07f : 0.035f;
    knock.release = 0.01f;
    knock.wave = Wave::Bright;
    m.note(knock);
    if (hard) {
        Note ring = knock;
        ring.hz = 2700.0;
        ring.hzEnd = 1900.0;
        ring.amp = 0.25f;
        ring.decay = 0.05f;
        ring.wave = Wave::Bell;
        m.note(ring);
    }
    Note body;
    body.length = m.seconds();
    body.hz = hard ? 260.0 : 320.0;
    body.hzEnd = hard ? 70.0 : 140.0;
    body.glide = 0.025;
    body.amp = hard ? 0.4f : 0.18f;
    body.attack = 0.001f;
    body.decay = hard ? 0.07f : 0.035f;
    body.release = 0.01f;
    m.note(body);
    m.noise(0.0, hard ? 0.03 : 0.012, hard ? 0.5f : 0.35f, hard ? 0.008f : 0.004f, 0.6f, 0.0f, 7, true);
}

void arpeggio(Mix& m, bool major) {
    const std::array<double, 4> notes = {72, 76, 79, 84};  // C E G C
    const double total = m.seconds();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Note n;
        n.start = major ? 0.055 * static_cast<double>(i) : total * 0.16 * static_cast<double>(i);
        n.length = total - n.start;
        n.hz = midiHz(notes[i]);
        n.amp = major ? 0.2f : 0.26f;
        n.decay = major ? 0.35f : 0.16f;
        n.wave = Wave::Bell;
        n.pan = -0.3f + 0.2f * static_cast<float>(i);
        m.note(n);
    }
}

void rise(Mix& m, double octaves) {
    Note n;
    n.length = m.seconds();
    n.hz = 520.0;
    n.amp = 0.32f;
    n.attack = 0.05f;
    n.release = 0.06f;
    n.wave = Wave::Bright;
    n.tremoloHz = 12.0f;
    n.tremoloDepth = 0.35f;
    // The sweep is a glide towards a target it nearly reaches by the end.
    n.hzEnd = 520.0 * std::pow(2.0, std::clamp(octaves, -3.0, 3.0) * 1.25);
    n.glide = m.seconds() * 0.72;
    m.note(n);
}

void buzz(Mix& m, double hz) {
    // Two buzzy honks: the bright partials carry the "no" on speakers that cannot play the note.
    const double total = m.seconds();
    for (int i = 0; i < 2; ++i) {
        for (double detune : {1.0, 1.008}) {
            Note n;
            n.start = total * 0.5 * i;
            n.length = total * 0.42;
            n.hz = hz * detune;
            n.amp = 0.26f;
            n.attack = 0.006f;
            n.release = 0.03f;
            n.wave = Wave::Bright;
            m.note(n);
            // The nasal ring of a kazoo two octaves up.
            n.hz *= 4.0;
            n.amp = 0.1f;
            n.wave = Wave::Soft;
            m.note(n);
        }
    }
}

void chime(Mix& m, bool up) {
    const double a = midiHz(88), b = midiHz(93);  // E6, A6
    const double total = m.seconds();
    for (int i = 0; i < 2; ++i) {
        Note n;
        n.start = total * 0.3 * i;
        n.length = total - n.start;
        n.hz = (i == 0) == up ? a : b;
        n.amp = 0.22f;
        n.decay = 0.12f;
        n.wave = Wave::Bell;
        n.pan = i == 0 ? -0.15f : 0.15f;
        m.note(n);
    }
}

void plop(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 520.0;
    n.hzEnd = 1700.0;
    n.glide = 0.03;
    n.amp = 0.7f;
    n.attack = 0.002f;
    n.decay = static_cast<float>(m.seconds() * 0.3);
    n.wave = Wave::Soft;
    m.note(n);
}

// A coin: two quick bell notes up a fourth.
void coin(Mix& m) {
    for (int i = 0; i < 2; ++i) {
        Note n;
        n.start = 0.07 * i;
        n.length = m.seconds() - n.start;
        n.hz = midiHz(i == 0 ? 83 : 88);  // B5, E6
        n.amp = 0.24f;
        n.decay = 0.16f;
        n.wave = Wave::Bell;
        m.note(n);
    }
}

// A sparkle of rising bell notes, more of them the bigger the reward.
void sparkle(Mix& m, int size) {
    static const std::array<double, 8> scale = {76, 79, 83, 84, 88, 91, 95, 96};
    const int count = std::clamp(2 + size * 2, 2, static_cast<int>(scale.size()));
    const double step = std::min(0.07, m.seconds() * 0.6 / count);
    for (int i = 0; i < count; ++i) {
        Note n;
        n.start = step * i;
        n.length = m.seconds() - n.start;
        n.hz = midiHz(scale[static_cast<std::size_t>(i)]);
        n.amp = 0.18f;
        n.decay = 0.2f;
        n.wave = Wave::Bell;
        n.pan = -0.4f + 0.8f * static_cast<float>(i) / static_cast<float>(count);
        m.note(n);
    }
}

// A celebration: a quick bright run up to a held chord, over a shimmer of sparkles, pitched where a
// phone's speaker is loudest.
void fanfare(Mix& m) {
    const double total = m.seconds();
    static const std::array<double, 4> run = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (std::size_t i = 0; i < run.size(); ++i) {
        Note n;
        n.start = 0.06 * static_cast<double>(i);
        n.length = i + 1 == run.size() ? total - n.start : 0.16;
        n.hz = midiHz(run[i]);
        n.amp = i + 1 == run.size() ? 0.3f : 0.26f;
        n.attack = 0.003f;
        n.decay = i + 1 == run.size() ? static_cast<float>(total * 0.5) : 0.08f;
        n.release = 0.04f;
        n.wave = Wave::Bright;
        n.pan = -0.3f + 0.2f * static_cast<float>(i);
        m.note(n);
    }
    // The chord under the last note, in bells, left and right.
    for (double note : {88.0, 91.0}) {
        Note n;
        n.start = 0.18;
        n.length = total - n.start;
        n.hz = midiHz(note);
        n.amp = 0.16f;
        n.decay = static_cast<float>(total * 0.45);
        n.wave = Wave::Bell;
        n.pan = note < 90.0 ? -0.35f : 0.35f;
        m.note(n);
    }
    synth::Noise at(83);
    for (int i = 0; i < 10; ++i)
        m.bandNoise(0.12 + (total - 0.25) * (0.1 * i + 0.04 * at.next()), 0.03,
                    0.22f - 0.015f * static_cast<float>(i), 0.012f, 2500.0, 6000.0, 0.6f * at.next(),
                    static_cast<std::uint32_t>(90 + i));
}

// A jump: a short springy glide upwards.
void hop(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 480.0;
    n.hzEnd = 1250.0;
    n.glide = m.seconds() * 0.6;
    n.amp = 0.45f;
    n.attack = 0.004f;
    n.decay = static_cast<float>(m.seconds() * 0.5);
    n.wave = Wave::Bright;
    m.note(n);
}

// Debris: short snaps of mid-bright noise scattered over a span, fading, left and right, where a
// phone's speaker plays (a lot of 1..5 kHz), so a blast is heard there as more than a click.
void crackle(Mix& m, double start, double span, int count, float amp, std::uint32_t seed) {
    synth::Noise jitter(seed);
    for (int i = 0; i < count; ++i) {
        const double f = (static_cast<double>(i) + 0.5f + 0.45 * jitter.next()) / count;
        const double at = start + span * f * f;  // thicker at first, thinning out
        const float a = amp * (1.0f - 0.6f * static_cast<float>(i) / static_cast<float>(count));
        m.bandNoise(at, 0.018 + 0.012 * (0.5 + 0.5 * jitter.next()), a, 0.008f, 1300.0,
                    3600.0 + 900.0 * jitter.next(), 0.5f * jitter.next(),
                    seed + 1u + static_cast<std::uint32_t>(i));
    }
}

// An impact: a low thud under a burst of noise, the crack of it and bits flying.
void crash(Mix& m) {
    const double total = m.seconds();
    Note n;
    n.length = total;
    n.hz = 160.0;
    n.hzEnd = 40.0;
    n.glide = 0.08;
    n.amp = 0.6f;
    n.attack = 0.002f;
    n.decay = 0.11f;
    m.note(n);
    m.noise(0.0, total * 0.8, 0.45f, static_cast<float>(total * 0.35), 0.6f, 0.0f, 23);
    m.noise(0.0, total * 0.6, 0.4f, static_cast<float>(total * 0.2), 0.3f, 0.0f, 29, true);
    m.bandNoise(0.0, total * 0.7, 0.55f, static_cast<float>(total * 0.18), 900.0, 4000.0, 0.0f, 37);
    crackle(m, 0.04, total * 0.7, 6 + static_cast<int>(total * 8.0), 0.6f, 101);
}

// A laser shot: a bright tone diving fast from its pitch to a third of it, over a breath of noise.
void laser(Mix& m, double hz) {
    Note n;
    n.length = m.seconds();
    n.hz = hz;
    n.hzEnd = hz * 0.32;
    n.glide = m.seconds() * 0.35;
    n.amp = 0.34f;
    n.attack = 0.002f;
    n.decay = static_cast<float>(m.seconds() * 0.4);
    n.release = 0.015f;
    n.wave = Wave::Soft;
    m.note(n);
    n.hz *= 1.5;
    n.hzEnd *= 1.5;
    n.amp = 0.1f;
    n.pan = 0.2f;
    m.note(n);
    m.noise(0.0, m.seconds() * 0.5, 0.08f, static_cast<float>(m.seconds() * 0.2), 0.8f, 0.0f, 31, true);
}

// The pet's voice: short sung syllables, each a glide from one pitch to another, placed in
// fractions of the clip so they fill whatever length it has.
struct Syllable {
    float at, length;  // fractions of the clip
    double hz, hzEnd;
    float vibrato = 0.0f;  // semitones
};

void voice(Mix& m, const std::vector<Syllable>& syllables, float amp, float breath) {
    const double total = m.seconds();
    std::uint32_t seed = 11;
    for (const Syllable& s : syllables) {
        Note n;
        n.start = total * s.at;
        n.length = total * s.length;
        n.hz = s.hz;
        n.hzEnd = s.hzEnd;
        n.glide = n.length * 0.45;
        n.amp = amp;
        n.attack = 0.012f;
        n.release = static_cast<float>(n.length * 0.35);
        n.wave = Wave::Voice;
        n.vibratoHz = 7.0f;
        n.vibratoSemitones = s.vibrato;
        m.note(n);
        if (breath > 0.0f)
            m.noise(n.start, n.length, amp * breath, static_cast<float>(n.length * 0.5), 0.3f, 0.0f, seed++);
    }
}

void chirp(Mix& m, std::string_view name) {
    if (name == "purr") {
        Note n;
        n.length = m.seconds();
        n.hz = 250.0;
        n.hzEnd = 285.0;
        n.glide = m.seconds() * 0.5;
        n.amp = 0.55f;
        n.attack = 0.06f;
        n.release = 0.15f;
        n.wave = Wave::Bright;
        n.tremoloHz = 23.0f;
        n.tremoloDepth = 0.7f;
        m.note(n);
        // A contented hum a little higher, so the purr is heard on a phone too.
        n.hz = 760.0;
        n.hzEnd = 900.0;
        n.amp = 0.3f;
        n.wave = Wave::Voice;
        m.note(n);
        m.noise(0.0, m.seconds(), 0.12f, static_cast<float>(m.seconds()), 0.4f, 0.0f, 3);
    } else if (name == "munch1" || name == "munch2") {
        const bool two = name == "munch2";
        const double base = two ? 560.0 : 500.0;
        const int count = two ? 2 : 3;
        std::vector<Syllable> s;
        for (int i = 0; i < count; ++i) {
            const float at = 0.04f + static_cast<float>(i) * (0.92f / static_cast<float>(count));
            s.push_back({at, 0.6f / static_cast<float>(count), base * (1.0 + 0.06 * i), base * 0.78});
            m.noise(m.seconds() * (at + 0.12f / static_cast<float>(count)), 0.03, 0.22f, 0.008f, 0.7f, 0.1f,
                    static_cast<std::uint32_t>(20 + i));
        }
        voice(m, s, 0.36f, 0.0f);
    } else if (name == "no1") {
        voice(m, {{0.02f, 0.42f, 720, 620}, {0.5f, 0.46f, 560, 420}}, 0.4f, 0.0f);
    } else if (name == "no2") {
        voice(m, {{0.02f, 0.9f, 820, 430, 0.4f}}, 0.4f, 0.0f);
    } else if (name == "no3") {
        voice(m, {{0.02f, 0.26f, 660, 600}, {0.33f, 0.26f, 620, 560}, {0.64f, 0.34f, 540, 430}}, 0.38f, 0.0f);
    } else if (name == "happy") {
        voice(m, {{0.02f, 0.28f, 700, 920}, {0.33f, 0.28f, 820, 1060}, {0.64f, 0.34f, 960, 1320}}, 0.38f,
              0.0f);
    } else if (name == "content") {
        voice(m, {{0.03f, 0.45f, 600, 730}, {0.5f, 0.47f, 720, 640}}, 0.34f, 0.0f);
    } else if (name == "sad") {
        voice(m, {{0.02f, 0.62f, 640, 410, 0.5f}, {0.66f, 0.32f, 430, 360, 0.4f}}, 0.36f, 0.05f);
    } else if (name == "sick") {
        voice(m, {{0.03f, 0.5f, 390, 300, 1.2f}, {0.55f, 0.43f, 340, 255, 1.4f}}, 0.36f, 0.18f);
    } else {
        // A voice of its own for any other name: two or three syllables pitched from the name.
        const std::uint32_t h = hashOf(name);
        const int count = 2 + static_cast<int>(h % 2u);
        const double base = 520.0 + static_cast<double>((h >> 3) % 400u);
        const bool upwards = (h >> 12) & 1u;
        std::vector<Syllable> s;
        for (int i = 0; i < count; ++i) {
            const float at = 0.02f + static_cast<float>(i) * (0.96f / static_cast<float>(count));
            const double from = base * (1.0 + 0.08 * ((h >> (16 + i)) & 3u));
            s.push_back({at, 0.85f / static_cast<float>(count), from, upwards ? from * 1.25 : from * 0.8});
        }
        voice(m, s, 0.36f, 0.0f);
    }
}

// A pop: a wet click that leaps up and drops, in a puff of bright noise. A burst adds a splash of
// droplets falling away after it.
void pop(Mix& m, bool burst) {
    Note n;
    n.length = std::min(m.seconds(), 0.09);
    n.hz = burst ? 520.0 : 900.0;
    n.hzEnd = burst ? 1600.0 : 2200.0;
    n.glide = 0.008;
    n.amp = burst ? 0.6f : 0.42f;
    n.attack = 0.001f;
    n.decay = burst ? 0.035f : 0.02f;
    n.release = 0.01f;
    m.note(n);
    m.noise(0.0, std::min(m.seconds(), burst ? 0.12 : 0.05), burst ? 0.5f : 0.35f, burst ? 0.03f : 0.012f,
            0.9f, 0.0f, 41, true);
    if (!burst) return;
    const double total = m.seconds();
    for (int i = 0; i < 5; ++i) {
        Note d;
        d.start = 0.07 + (total - 0.12) * 0.17 * i;
        d.length = 0.07;
        d.hz = 1400.0 - 160.0 * i;
        d.hzEnd = d.hz * 0.55;
        d.glide = 0.02;
        d.amp = 0.2f - 0.025f * static_cast<float>(i);
        d.attack = 0.002f;
        d.decay = 0.025f;
        d.wave = Wave::Bell;
        d.pan = i % 2 ? 0.35f : -0.35f;
        m.note(d);
    }
}

// A motor's hum that loops without a seam: every partial and its throb make whole cycles over the
// clip, and each note runs a little past the end, so its tail fades out over the start as the loop
// fades in.
void motor(Mix& m) {
    const double total = m.seconds();
    const double overlap = std::min(0.08, total * 0.25);
    auto whole = [&](double hz) { return std::max(1.0, std::round(hz * total)) / total; };
    const float throb = static_cast<float>(whole(9.0));
    struct Partial {
        double hz;
        float amp;
        Wave wave;
    };
    static const std::array<Partial, 3> partials = {
        {{150.0, 0.24f, Wave::Reed}, {300.0, 0.14f, Wave::Bright}, {1200.0, 0.03f, Wave::Sine}}};
    for (const Partial& p : partials) {
        Note n;
        n.length = total + overlap;
        n.hz = whole(p.hz);
        n.amp = p.amp;
        n.attack = static_cast<float>(overlap);
        n.release = static_cast<float>(overlap);
        n.wave = p.wave;
        n.tremoloHz = throb;
        n.tremoloDepth = 0.3f;
        m.note(n);
    }
}

// A boost: a bright sweep up over a rush of air.
void boost(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 220.0;
    n.hzEnd = 1100.0;
    n.glide = m.seconds() * 0.45;
    n.amp = 0.3f;
    n.attack = 0.01f;
    n.decay = static_cast<float>(m.seconds() * 0.6);
    n.release = 0.05f;
    n.wave = Wave::Triangle;
    n.tremoloHz = 18.0f;
    n.tremoloDepth = 0.25f;
    m.note(n);
    n.hz *= 1.5;
    n.hzEnd *= 1.5;
    n.amp = 0.12f;
    n.pan = 0.3f;
    m.note(n);
    m.noise(0.0, m.seconds(), 0.3f, static_cast<float>(m.seconds() * 0.4), 0.7f, -0.2f, 53, true);
}

// A motor switching off: a hum that sinks and slows to nothing.
void powerdown(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 900.0;
    n.hzEnd = 90.0;
    n.glide = m.seconds() * 0.4;
    n.amp = 0.32f;
    n.attack = 0.005f;
    n.decay = static_cast<float>(m.seconds() * 0.55);
    n.release = 0.08f;
    n.wave = Wave::Bright;
    n.tremoloHz = 11.0f;
    n.tremoloDepth = 0.4f;
    m.note(n);
}

// A blast: a deep thud, a long rumble, the crack of it and crackles flying off.
void boom(Mix& m) {
    const double total = m.seconds();
    Note n;
    n.length = total;
    n.hz = 110.0;
    n.hzEnd = 32.0;
    n.glide = 0.15;
    n.amp = 0.65f;
    n.attack = 0.002f;
    n.decay = static_cast<float>(total * 0.18);
    m.note(n);
    m.noise(0.0, total, 0.5f, static_cast<float>(total * 0.35), 0.35f, 0.0f, 61);
    // The blast's roar: noise as loud as the thud, bright enough for small speakers.
    m.bandNoise(0.0, total, 0.6f, static_cast<float>(total * 0.22), 900.0, 4000.0, 0.0f, 67);
    crackle(m, 0.05, total * 0.75, 18, 0.7f, 71);
    for (int i = 0; i < 6; ++i)
        m.noise(0.05 + total * 0.09 * i, 0.04, 0.3f - 0.03f * static_cast<float>(i), 0.012f, 0.95f,
                i % 2 ? 0.45f : -0.45f, static_cast<std::uint32_t>(70 + i), true);
}

}  // namespace

Synth::Synth(const SynthDef& def) : def_(def) {
    if (def_.sampleRate < 8000 || def_.sampleRate > 192000)
        throw std::invalid_argument("Synth sample rate must be in [8000, 192000]");
    if (!(def_.volume > 0.0f && def_.volume <= 1.0f))
        throw std::invalid_argument("Synth volume must be in (0, 1]");
}

bool Synth::knows(std::string_view recipe) {
    const std::string_view kind = kindOf(recipe), arg = argOf(recipe);
    if (kind == "blip" || kind == "rise") return number(arg).has_value() && *number(arg) > 0.0;
    if (kind == "thump") return arg == "soft" || arg == "hard";
    if (kind == "ui") return arg == "menu" || arg == "close" || arg == "tab" || arg == "item";
    if (kind == "arpeggio") return arg == "up" || arg == "major";
    if (kind == "buzz") return arg == "low" || (number(arg) && *number(arg) > 0.0);
    if (kind == "chime") return arg == "up" || arg == "down";
    if (kind == "plop") return arg.empty();
    if (kind == "chirp") return !arg.empty();
    if (kind == "tune")
        return arg == "home" || arg == "juego1" || arg == "juego2" || arg == "juego3" || arg == "juego4";
    if (kind == "pop") return arg == "burst" || arg == "balloon";
    if (kind == "laser") return number(arg).has_value() && *number(arg) > 0.0;
    if (kind == "coin" || kind == "hop" || kind == "fanfare" || kind == "crash" || kind == "motor" ||
        kind == "boost" || kind == "powerdown" || kind == "boom")
        return arg.empty();
    if (kind == "sparkle") return number(arg) && *number(arg) >= 1.0 && *number(arg) <= 3.0;
    return false;
}

bool Synth::loops(std::string_view recipe) {
    return (kindOf(recipe) == "tune" || kindOf(recipe) == "motor") && knows(recipe);
}

namespace {

// Lays the recipe's sounds into the mix (or the part of them its window holds).
void lay(Mix& m, std::string_view recipe) {
    const std::string_view kind = kindOf(recipe), arg = argOf(recipe);
    if (!Synth::knows(recipe)) {
        blip(m, 660.0, 0.3f);
    } else if (kind == "blip") {
        blip(m, std::clamp(*number(arg), 20.0, 12000.0));
    } else if (kind == "thump") {
        thump(m, arg == "hard");
    } else if (kind == "ui") {
        uiSound(m, arg);
    } else if (kind == "arpeggio") {
        arpeggio(m, arg == "major");
    } else if (kind == "rise") {
        rise(m, *number(arg));
    } else if (kind == "buzz") {
        buzz(m, arg == "low" ? 415.0 : std::clamp(*number(arg), 20.0, 2000.0));
    } else if (kind == "chime") {
        chime(m, arg == "up");
    } else if (kind == "plop") {
        plop(m);
    } else if (kind == "chirp") {
        chirp(m, arg);
    } else if (kind == "tune") {
        synth::music(m, arg);
    } else if (kind == "coin") {
        coin(m);
    } else if (kind == "sparkle") {
        sparkle(m, static_cast<int>(*number(arg)));
    } else if (kind == "hop") {
        hop(m);
    } else if (kind == "fanfare") {
        fanfare(m);
    } else if (kind == "crash") {
        crash(m);
    } else if (kind == "laser") {
        laser(m, std::clamp(*number(arg), 40.0, 8000.0));
    } else if (kind == "pop") {
        pop(m, arg == "burst");
    } else if (kind == "motor") {
        motor(m);
    } else if (kind == "boost") {
        boost(m);
    } else if (kind == "powerdown") {
        powerdown(m);
    } else if (kind == "boom") {
        boom(m);
    }
}

}  // namespace

namespace {

double heldSeconds(double seconds) {
    return std::isfinite(seconds) ? std::clamp(seconds, 0.01, 600.0) : 0.01;
}

}  // namespace

std::size_t Synth::framesOf(double seconds) const {
    return Mix::framesOf(def_.sampleRate, heldSeconds(seconds));
}

std::vector<std::int16_t> Synth::makePart(std::string_view recipe, double seconds, std::size_t from,
                                          std::size_t count) const {
    seconds = heldSeconds(seconds);
    const bool loop = loops(recipe);
    Mix m(def_.sampleRate, seconds, loop, from, count);
    lay(m, recipe);
    std::vector<std::int16_t> out(m.count() * 2);
    m.finishAt(out.data(), def_.volume, !loop);
    return out;
}

Pcm Synth::make(std::string_view recipe, double seconds) const {
    seconds = heldSeconds(seconds);
    const bool loop = loops(recipe);
    const std::size_t frames = Mix::framesOf(def_.sampleRate, seconds);
    const auto window = static_cast<std::size_t>(std::max(0.0, def_.windowSeconds) * def_.sampleRate);
    if (window == 0 || frames <= window) {
        Mix m(def_.sampleRate, seconds, loop);
        lay(m, recipe);
        return m.finish(def_.volume, !loop);
    }
    // A long clip (a tune) window by window: a float mix of the whole would be twice the clip's size.
    Pcm out;
    out.sampleRate = def_.sampleRate;
    out.samples.resize(frames * 2);
    for (std::size_t from = 0; from < frames; from += window) {
        Mix m(def_.sampleRate, seconds, loop, from, window);
        lay(m, recipe);
        m.finishInto(out, def_.volume, !loop);
    }
    return out;
}

}  // namespace zibu::rt
