#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace zibu::rt {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A small deterministic noise source (the standard distributions differ between libraries).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

std::uint32_t hashOf(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

enum class Wave { Sine, Triangle, Bell, Soft, Voice, Pluck };

struct Note {
    double start = 0.0;   // seconds
    double length = 0.3;  // seconds, the release included
    double hz = 440.0;
    double hzEnd = 0.0;  // glide target (0: none), reached exponentially with time constant glide
    double glide = 0.05;
    float amp = 0.5f;
    float attack = 0.004f;
    float decay = 0.0f;  // exponential time constant; 0 holds
    float release = 0.02f;
    float pan = 0.0f;  // -1 left .. 1 right
    Wave wave = Wave::Sine;
    float vibratoHz = 0.0f, vibratoSemitones = 0.0f;
    float tremoloHz = 0.0f, tremoloDepth = 0.0f;
};

// The mix being made, in floats. A circular mix wraps what runs past its end back to its start, so a
// loop's last notes ring on into its first beat exactly as they would when it plays again.
class Mix {
  public:
    Mix(int rate, double seconds, bool circular)
        : rate_(rate),
          frames_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate)))),
          circular_(circular),
          left_(frames_, 0.0f),
          right_(frames_, 0.0f) {}

    int rate() const { return rate_; }
    std::size_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / rate_; }

    // Equal-power gains: the centre keeps its level on both sides.
    struct Pan {
        float left, right;
    };
    static Pan panGains(float pan) {
        const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
        return {std::cos(a) * 1.41421356f, std::sin(a) * 1.41421356f};
    }

    void add(std::size_t i, float v, Pan pan) {
        if (i >= frames_) {
            if (!circular_) return;
            i %= frames_;
        }
        left_[i] += v * pan.left;
        right_[i] += v * pan.right;
    }

    void note(const Note& n) {
        const auto first = static_cast<std::size_t>(std::max(0.0, n.start) * rate_);
        const auto count = static_cast<std::size_t>(n.length * rate_);
        if (!circular_ && first >= frames_) return;
        const Pan pan = panGains(n.pan);
        const double dt = 1.0 / rate_;
        const float fdt = static_cast<float>(dt);
        // Pitch moves (glides, vibrato) are slow next to the wave, so they are taken once per block
        // of samples; inside a block the oscillator is a rotation, which needs no sine per sample.
        constexpr std::size_t kBlock = 32;
        const float decayStep = n.decay > 0.0f ? std::exp(-fdt / n.decay) : 1.0f;
        const double glideStep = n.hzEnd > 0.0 ? std::exp(-dt * static_cast<double>(kBlock) / n.glide) : 1.0;
        const float step08 = std::exp(-fdt / 0.08f), step04 = std::exp(-fdt / 0.04f),
                    step12 = std::exp(-fdt / 0.12f);
        float decayEnv = 1.0f, e08 = 1.0f, e04 = 1.0f, e12 = 1.0f;
        double glideLeft = n.hz - n.hzEnd;
        const double vibrato = n.vibratoSemitones / 12.0 * 0.69314718056;
        double phase = 0.0;
        float sn = 0.0f, cs = 1.0f;  // the oscillator: sine and cosine of the phase
        for (std::size_t k0 = 0; k0 < count; k0 += kBlock) {
            const double t0 = static_cast<double>(k0) * dt;
            double hz = n.hz;
            if (n.hzEnd > 0.0) {
                hz = n.hzEnd + glideLeft;
                glideLeft *= glideStep;
            }
            if (vibrato > 0.0) hz *= std::exp(vibrato * std::sin(kTwoPi * n.vibratoHz * t0));
            const double w = kTwoPi * hz * dt;
            const float rc = static_cast<float>(std::cos(w)), rs = static_cast<float>(std::sin(w));
            const float norm = 1.0f / std::sqrt(sn * sn + cs * cs);
            sn *= norm;
            cs *= norm;
            const float tremolo =
                n.tremoloDepth > 0.0f
                    ? 1.0f - n.tremoloDepth *
                                 (0.5f + 0.5f * static_cast<float>(std::sin(kTwoPi * n.tremoloHz * t0)))
                    : 1.0f;
            const std::size_t k1 = std::min(count, k0 + kBlock);
            for (std::size_t k = k0; k < k1; ++k) {
                const float t = static_cast<float>(static_cast<double>(k) * dt);
                float env = std::min(1.0f, t / std::max(n.attack, 1e-4f)) * decayEnv * tremolo;
                env *= std::min(1.0f, (static_cast<float>(n.length) - t) / std::max(n.release, 1e-4f));
                // Harmonics from the one sine and cosine: sin 2x = 2 s c, sin 3x = 3 s - 4 s^3.
                const float s2 = 2.0f * sn * cs, s3 = sn * (3.0f - 4.0f * sn * sn);
                float wv = sn;
                switch (n.wave) {
                    case Wave::Sine:
                        break;
                    case Wave::Triangle:
                        wv = 4.0f * std::abs(static_cast<float>(phase) - 0.5f) - 1.0f;
                        break;
                    // A bright partial that dies quickly over a pure ringing tone.
                    case Wave::Bell:
                        wv = sn + 0.35f * e08 * s2 + 0.18f * e04 * s3;
                        break;
                    case Wave::Soft:
                        wv = sn + 0.3f * s3 +
                             0.12f * sn * (5.0f - 20.0f * sn * sn + 16.0f * sn * sn * sn * sn);
                        break;
                    case Wave::Voice:
                        wv = 0.8f * sn + 0.35f * s2 + 0.12f * s3;
                        break;
                    case Wave::Pluck:
                        wv = sn + 0.4f * e12 * s2;
                        break;
                }
                add(first + k, n.amp * env * wv, pan);
                decayEnv *= decayStep;
                e08 *= step08;
                e04 *= step04;
                e12 *= step12;
                const float ns = sn * rc + cs * rs;
                cs = cs * rc - sn * rs;
                sn = ns;
                phase += hz * dt;
                if (phase >= 1.0) phase -= 1.0;
            }
        }
    }

    // A burst of noise, darkened by a one-pole low-pass (tone 0 dark .. 1 bright); highPass keeps
    // only what the low-pass takes away (hats and shakers).
    void noise(double start, double length, float amp, float decay, float tone, float pan, std::uint32_t seed,
               bool highPass = false) {
        Noise n(seed);
        const Pan gains = panGains(pan);
        const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        float low = 0.0f;
        const float k = std::clamp(tone, 0.01f, 1.0f);
        const float step = std::exp(-1.0f / (static_cast<float>(rate_) * std::max(decay, 1e-4f)));
        float fall = 1.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float x = n.next();
            low += k * (x - low);
            const float v = highPass ? x - low : low;
            float env = std::min(1.0f, t / 0.001f) * fall;
            env *= std::min(1.0f, (static_cast<float>(length) - t) / 0.004f);
            fall *= step;
            add(first + i, amp * env * v, gains);
        }
    }

    Pcm finish(float volume, bool fadeEnds) const {
        Pcm out;
        out.sampleRate = rate_;
        out.samples.resize(frames_ * 2);
        // Short fades keep one-shot sounds from clicking at their edges; a loop has no edges.
        const std::size_t fade =
            fadeEnds ? std::min<std::size_t>(frames_ / 4, static_cast<std::size_t>(rate_ / 333)) : 0;
        for (std::size_t i = 0; i < frames_; ++i) {
            float g = volume;
            if (fade) {
                if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
                if (frames_ - 1 - i < fade)
                    g *= static_cast<float>(frames_ - 1 - i) / static_cast<float>(fade);
            }
            // A soft limiter: quiet sounds pass untouched, peaks bend instead of clipping.
            out.samples[i * 2] = toSample(std::tanh(left_[i]) * g);
            out.samples[i * 2 + 1] = toSample(std::tanh(right_[i]) * g);
        }
        return out;
    }

  private:
    static std::int16_t toSample(float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    int rate_;
    std::size_t frames_;
    bool circular_;
    std::vector<float> left_, right_;
};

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

void thump(Mix& m, bool hard) {
    Note n;
    n.hz = hard ? 230.0 : 170.0;
    n.hzEnd = hard ? 48.0 : 62.0;
    n.glide = hard ? 0.03 : 0.025;
    n.length = m.seconds();
    n.amp = hard ? 1.1f : 0.75f;
    n.attack = 0.002f;
    n.decay = hard ? 0.09f : 0.05f;
    n.release = 0.01f;
    m.note(n);
    m.noise(0.0, hard ? 0.03 : 0.015, hard ? 0.45f : 0.12f, hard ? 0.008f : 0.005f, hard ? 0.5f : 0.2f, 0.0f,
            7);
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
    n.hz = 330.0;
    n.amp = 0.26f;
    n.attack = 0.05f;
    n.release = 0.06f;
    n.wave = Wave::Triangle;
    n.tremoloHz = 12.0f;
    n.tremoloDepth = 0.35f;
    // The sweep is a glide towards a target it nearly reaches by the end.
    n.hzEnd = 330.0 * std::pow(2.0, std::clamp(octaves, -3.0, 3.0) * 1.25);
    n.glide = m.seconds() * 0.72;
    m.note(n);
}

void buzz(Mix& m, double hz) {
    const double total = m.seconds();
    for (int i = 0; i < 2; ++i) {
        for (double detune : {1.0, 1.008}) {
            Note n;
            n.start = total * 0.5 * i;
            n.length = total * 0.42;
            n.hz = hz * detune;
            n.amp = 0.16f;
            n.attack = 0.006f;
            n.release = 0.03f;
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
    n.hz = 240.0;
    n.hzEnd = 880.0;
    n.glide = 0.03;
    n.amp = 0.55f;
    n.attack = 0.002f;
    n.decay = static_cast<float>(m.seconds() * 0.3);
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

// A jump: a short springy glide upwards.
void hop(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 300.0;
    n.hzEnd = 760.0;
    n.glide = m.seconds() * 0.6;
    n.amp = 0.34f;
    n.attack = 0.004f;
    n.decay = static_cast<float>(m.seconds() * 0.5);
    n.wave = Wave::Triangle;
    m.note(n);
}

// An impact: a low thud under a burst of noise.
void crash(Mix& m) {
    Note n;
    n.length = m.seconds();
    n.hz = 160.0;
    n.hzEnd = 40.0;
    n.glide = 0.08;
    n.amp = 0.9f;
    n.attack = 0.002f;
    n.decay = 0.18f;
    m.note(n);
    m.noise(0.0, m.seconds() * 0.8, 0.5f, static_cast<float>(m.seconds() * 0.35), 0.6f, 0.0f, 23);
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
        n.hz = 180.0;
        n.hzEnd = 205.0;
        n.glide = m.seconds() * 0.5;
        n.amp = 0.5f;
        n.attack = 0.06f;
        n.release = 0.15f;
        n.wave = Wave::Voice;
        n.tremoloHz = 23.0f;
        n.tremoloDepth = 0.7f;
        m.note(n);
        m.noise(0.0, m.seconds(), 0.08f, static_cast<float>(m.seconds()), 0.15f, 0.0f, 3);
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

// The home tune: sixteen bars (or as many whole four-bar phrases as fit at about 120 beats a
// minute) of melody over C - Am - F - G, with a pad, a bass and soft drums, mixed round the loop.
// The minigame tune is the same song, a fourth higher and faster, opening on its second phrase.
void tune(Mix& m, int transpose = 0, double bpm = 120.0) {
    const double seconds = m.seconds();
    const int phrases = std::max(1, static_cast<int>(std::lround(seconds * bpm / 60.0 / 16.0)));
    const int bars = phrases * 4;
    const double beat = seconds / (bars * 4.0);
    const double eighth = beat * 0.5;

    struct Chord {
        double root;
        std::array<double, 3> pad;
    };
    const std::array<Chord, 4> chords = {
        {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}}};
    struct MelodyNote {
        int at, length;  // eighths within a 4-bar phrase
        int midi;
    };
    static const std::vector<MelodyNote> phraseA = {
        {0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 2, 79},  {5, 1, 76},  {6, 2, 72},  {8, 1, 76},
        {9, 1, 74},  {10, 1, 72}, {11, 3, 69}, {14, 2, 72}, {16, 1, 77}, {17, 1, 76}, {18, 1, 74},
        {19, 2, 72}, {21, 1, 74}, {22, 2, 76}, {24, 2, 74}, {26, 1, 71}, {27, 1, 74}, {28, 4, 79}};
    static const std::vector<MelodyNote> phraseB = {
        {0, 2, 84},  {2, 1, 81},  {3, 1, 79},  {4, 2, 76},  {6, 2, 79},  {8, 1, 81},  {9, 1, 79},
        {10, 2, 76}, {12, 2, 72}, {14, 2, 76}, {16, 2, 77}, {18, 2, 81}, {20, 1, 79}, {21, 1, 77},
        {22, 2, 76}, {24, 1, 74}, {25, 1, 76}, {26, 1, 74}, {27, 1, 71}, {28, 2, 67}, {30, 2, 74}};

    for (int p = 0; p < phrases; ++p) {
        const double phraseStart = p * 16.0 * beat;
        const bool first = (p % 2 == 0) == (transpose == 0);
        for (const MelodyNote& mn : first ? phraseA : phraseB) {
            Note n;
            n.start = phraseStart + mn.at * eighth;
            n.length = mn.length * eighth + 0.45;
            n.hz = midiHz(mn.midi + transpose);
            n.amp = 0.15f;
            n.attack = 0.006f;
            n.decay = 0.42f;
            n.release = 0.12f;
            n.wave = Wave::Pluck;
            n.pan = -0.2f;
            n.vibratoHz = 5.5f;
            n.vibratoSemitones = 0.06f;
            m.note(n);
            // A quiet echo an eighth later, to the other side.
            n.start += eighth * 1.5;
            n.amp = 0.05f;
            n.pan = 0.45f;
            m.note(n);
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar % 4)];
        const double barStart = bar * 4.0 * beat;
        for (std::size_t k = 0; k < c.pad.size(); ++k) {
            Note n;
            n.start = barStart;
            n.length = 4.0 * beat + 0.25;
            n.hz = midiHz(c.pad[k] + transpose);
            n.amp = 0.045f;
            n.attack = 0.12f;
            n.release = 0.3f;
            n.wave = Wave::Triangle;
            n.pan = -0.35f + 0.35f * static_cast<float>(k);
            m.note(n);
        }
        for (int e = 0; e < 8; ++e) {
            const double t = barStart + e * eighth;
            if (e == 0 || e == 4 || e == 3 ||
                e == 7) {  // bass: root on 1 and 3, the octave pushing into them
                Note n;
                n.start = t;
                n.length = (e % 4 == 0 ? 2.5 : 1.0) * eighth + 0.1;
                n.hz = midiHz(c.root + transpose + (e % 4 == 0 ? 0 : 12));
                n.amp = e % 4 == 0 ? 0.32f : 0.16f;
                n.attack = 0.008f;
                n.decay = 0.3f;
                n.release = 0.06f;
                n.wave = Wave::Pluck;
                m.note(n);
            }
            if (e == 0 || e == 4) {  // kick
                Note k;
                k.start = t;
                k.length = 0.22;
                k.hz = 130.0;
                k.hzEnd = 46.0;
                k.glide = 0.03;
                k.amp = 0.42f;
                k.attack = 0.002f;
                k.decay = 0.09f;
                m.note(k);
            }
            if (e == 2 || e == 6)  // a soft clap on 2 and 4
                m.noise(t, 0.16, 0.16f, 0.045f, 0.45f, 0.1f, static_cast<std::uint32_t>(100 + bar * 8 + e));
            // A shaker on every eighth, lighter off the beat.
            m.noise(t, 0.05, e % 2 ? 0.05f : 0.075f, 0.014f, 0.5f, 0.35f,
                    static_cast<std::uint32_t>(1000 + bar * 8 + e), true);
        }
    }
}

// Over the minigame 2 tune: soft bell notes of each bar's chord on every sixteenth, rising and
// falling and wandering from side to side, like stars twinkling.
void twinkles(Mix& m, int transpose, double bpm) {
    const double seconds = m.seconds();
    const int phrases = std::max(1, static_cast<int>(std::lround(seconds * bpm / 60.0 / 16.0)));
    const int bars = phrases * 4;
    const double sixteenth = seconds / (bars * 16.0);
    static const std::array<std::array<int, 4>, 4> chords = {
        {{72, 76, 79, 84}, {69, 72, 76, 81}, {69, 72, 77, 81}, {67, 71, 74, 79}}};
    static const std::array<int, 8> pattern = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& c = chords[static_cast<std::size_t>(bar % 4)];
        for (int k = 0; k < 16; ++k) {
            Note n;
            n.start = (bar * 16.0 + k) * sixteenth;
            n.length = sixteenth * 3.0 + 0.2;
            n.hz = midiHz(c[static_cast<std::size_t>(pattern[static_cast<std::size_t>(k % 8)])] + 12 +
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
void bubbles(Mix& m, int transpose, double bpm) {
    const double seconds = m.seconds();
    const int phrases = std::max(1, static_cast<int>(std::lround(seconds * bpm / 60.0 / 16.0)));
    const int bars = phrases * 4;
    const double eighth = seconds / (bars * 8.0);
    static const std::array<std::array<int, 4>, 4> chords = {
        {{72, 76, 79, 84}, {69, 72, 76, 81}, {65, 69, 72, 77}, {67, 71, 74, 79}}};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& c = chords[static_cast<std::size_t>(bar % 4)];
        for (int e = 1; e < 8; e += 2) {
            Note n;
            n.start = (bar * 8.0 + e) * eighth;
            n.length = eighth * 0.9;
            n.hz = midiHz(c[static_cast<std::size_t>((e / 2 + bar) % 4)] + transpose);
            n.hzEnd = n.hz * 1.5;
            n.glide = eighth * 0.4;
            n.amp = 0.06f;
            n.attack = 0.004f;
            n.decay = static_cast<float>(eighth * 0.35);
            n.wave = Wave::Triangle;
            n.pan = static_cast<float>(std::sin(0.9 * (bar * 4 + e)));
            m.note(n);
        }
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

// Over the minigame 4 tune: a rover's radio beeps, short blips of the bar's chord falling a fourth on
// every eighth, an octave up, bouncing from side to side.
void beeps(Mix& m, int transpose, double bpm) {
    const double seconds = m.seconds();
    const int phrases = std::max(1, static_cast<int>(std::lround(seconds * bpm / 60.0 / 16.0)));
    const int bars = phrases * 4;
    const double eighth = seconds / (bars * 8.0);
    static const std::array<std::array<int, 4>, 4> chords = {
        {{72, 76, 79, 84}, {69, 72, 76, 81}, {65, 69, 72, 77}, {67, 71, 74, 79}}};
    static const std::array<int, 8> pattern = {0, 2, 1, 3, 2, 0, 3, 1};
    for (int bar = 0; bar < bars; ++bar) {
        const auto& c = chords[static_cast<std::size_t>(bar % 4)];
        for (int e = 0; e < 8; ++e) {
            if (e == 7 && bar % 2 == 1) continue;  // a breath at the end of every other bar
            Note n;
            n.start = (bar * 8.0 + e) * eighth;
            n.length = eighth * 0.45;
            n.hz = midiHz(c[static_cast<std::size_t>(pattern[static_cast<std::size_t>(e)])] + 12 + transpose);
            n.hzEnd = n.hz * 0.75;
            n.glide = eighth * 0.3;
            n.amp = e % 2 ? 0.035f : 0.05f;
            n.attack = 0.003f;
            n.decay = static_cast<float>(eighth * 0.3);
            n.release = 0.01f;
            n.wave = Wave::Soft;
            n.pan = e % 2 ? 0.5f : -0.5f;
            m.note(n);
        }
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
        {{72.0, 0.28f, Wave::Soft}, {144.0, 0.1f, Wave::Triangle}, {216.0, 0.05f, Wave::Sine}}};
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
    n.hz = 420.0;
    n.hzEnd = 50.0;
    n.glide = m.seconds() * 0.4;
    n.amp = 0.32f;
    n.attack = 0.005f;
    n.decay = static_cast<float>(m.seconds() * 0.55);
    n.release = 0.08f;
    n.wave = Wave::Soft;
    n.tremoloHz = 11.0f;
    n.tremoloDepth = 0.4f;
    m.note(n);
}

// A blast: a deep thud, a long rumble and a few crackles flying off.
void boom(Mix& m) {
    const double total = m.seconds();
    Note n;
    n.length = total;
    n.hz = 110.0;
    n.hzEnd = 32.0;
    n.glide = 0.15;
    n.amp = 1.0f;
    n.attack = 0.002f;
    n.decay = static_cast<float>(total * 0.3);
    m.note(n);
    m.noise(0.0, total, 0.55f, static_cast<float>(total * 0.35), 0.35f, 0.0f, 61);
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
    if (kind == "arpeggio") return arg == "up" || arg == "major";
    if (kind == "buzz") return arg == "low" || (number(arg) && *number(arg) > 0.0);
    if (kind == "chime") return arg == "up" || arg == "down";
    if (kind == "plop") return arg.empty();
    if (kind == "chirp") return !arg.empty();
    if (kind == "tune")
        return arg == "home" || arg == "juego1" || arg == "juego2" || arg == "juego3" || arg == "juego4";
    if (kind == "pop") return arg == "burst" || arg == "balloon";
    if (kind == "laser") return number(arg).has_value() && *number(arg) > 0.0;
    if (kind == "coin" || kind == "hop" || kind == "crash" || kind == "motor" || kind == "boost" ||
        kind == "powerdown" || kind == "boom")
        return arg.empty();
    if (kind == "sparkle") return number(arg) && *number(arg) >= 1.0 && *number(arg) <= 3.0;
    return false;
}

bool Synth::loops(std::string_view recipe) {
    return (kindOf(recipe) == "tune" || kindOf(recipe) == "motor") && knows(recipe);
}

Pcm Synth::make(std::string_view recipe, double seconds) const {
    if (!std::isfinite(seconds)) seconds = 0.01;
    seconds = std::clamp(seconds, 0.01, 600.0);
    const bool loop = loops(recipe);
    Mix m(def_.sampleRate, seconds, loop);
    const std::string_view kind = kindOf(recipe), arg = argOf(recipe);
    if (!knows(recipe)) {
        blip(m, 660.0, 0.3f);
    } else if (kind == "blip") {
        blip(m, std::clamp(*number(arg), 20.0, 12000.0));
    } else if (kind == "thump") {
        thump(m, arg == "hard");
    } else if (kind == "arpeggio") {
        arpeggio(m, arg == "major");
    } else if (kind == "rise") {
        rise(m, *number(arg));
    } else if (kind == "buzz") {
        buzz(m, arg == "low" ? 110.0 : std::clamp(*number(arg), 20.0, 2000.0));
    } else if (kind == "chime") {
        chime(m, arg == "up");
    } else if (kind == "plop") {
        plop(m);
    } else if (kind == "chirp") {
        chirp(m, arg);
    } else if (kind == "tune") {
        if (arg == "juego1") {
            tune(m, 5, 150.0);
        } else if (arg == "juego2") {
            tune(m, 2, 136.0);
            twinkles(m, 2, 136.0);
        } else if (arg == "juego3") {
            tune(m, 7, 128.0);
            bubbles(m, 7, 128.0);
        } else if (arg == "juego4") {
            tune(m, -3, 112.0);
            beeps(m, -3, 112.0);
        } else {
            tune(m);
        }
    } else if (kind == "coin") {
        coin(m);
    } else if (kind == "sparkle") {
        sparkle(m, static_cast<int>(*number(arg)));
    } else if (kind == "hop") {
        hop(m);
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
    return m.finish(def_.volume, !loop);
}

}  // namespace zibu::rt
