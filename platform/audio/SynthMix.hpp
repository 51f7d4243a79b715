#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.hpp"

// The synthesiser's own pieces, shared by its effects and its music; nothing outside it uses them.
namespace zibu::rt::synth {

constexpr double kTwoPi = 6.283185307179586;

inline double midiHz(double note) {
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

inline std::uint32_t hashOf(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Reed: odd partials, hollow like a clarinet; Bright: every partial to the sixth, like a saw, so
// even a low note has partials small speakers can play.
enum class Wave { Sine, Triangle, Bell, Soft, Voice, Pluck, Reed, Bright };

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
// A mix may hold only a window of its frames: the same sounds are laid down and what falls outside
// the window is dropped, so a long clip is made window by window without a float copy of the whole
// (each sample sums the same sounds in the same order: the windows join into the same samples).
class Mix {
  public:
    static std::size_t framesOf(int rate, double seconds) {
        return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * rate)));
    }
    Mix(int rate, double seconds, bool circular) : Mix(rate, seconds, circular, 0, framesOf(rate, seconds)) {}
    // Only the frames [from, from + count) of the whole are kept.
    Mix(int rate, double seconds, bool circular, std::size_t from, std::size_t count)
        : rate_(rate),
          frames_(framesOf(rate, seconds)),
          circular_(circular),
          from_(std::min(from, frames_)),
          count_(std::min(count, frames_ - from_)),
          left_(count_, 0.0f),
          right_(count_, 0.0f) {}

    int rate() const { return rate_; }
    std::size_t frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / rate_; }
    std::size_t count() const { return count_; }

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
        if (i < from_ || i - from_ >= count_) return;
        left_[i - from_] += v * pan.left;
        right_[i - from_] += v * pan.right;
    }

    // Whether a sound over the frames [first, first + count) lands in the window at all.
    bool reaches(std::size_t first, std::size_t count) const {
        if (count == 0) return false;
        if (from_ == 0 && count_ == frames_) return true;
        const std::size_t to = from_ + count_;
        if (!circular_) return first < to && first + count > from_;
        if (count >= frames_) return true;
        const std::size_t a = first % frames_, b = a + count;  // b may run past the end: it wraps
        return (a < to && b > from_) || (b > frames_ && b - frames_ > from_);
    }

    void note(const Note& n) {
        const auto first = static_cast<std::size_t>(std::max(0.0, n.start) * rate_);
        const auto count = static_cast<std::size_t>(n.length * rate_);
        if (!circular_ && first >= frames_) return;
        if (!reaches(first, count)) return;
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
                    // A throat that rings above the note, as a small creature's voice does.
                    case Wave::Voice: {
                        const float s4 = 2.0f * cs * s3 - s2;
                        wv = 0.7f * sn + 0.45f * s2 + 0.3f * s3 + 0.15f * s4;
                        break;
                    }
                    case Wave::Pluck:
                        wv = sn + 0.4f * e12 * s2;
                        break;
                    case Wave::Reed:
                    case Wave::Bright: {
                        // sin (k+1)x = 2 cos x sin kx - sin (k-1)x
                        float prev = sn, cur = s2;
                        const float c2 = 2.0f * cs;
                        wv = sn;
                        for (int h = 2; h <= 7; ++h) {
                            const bool odd = h % 2 == 1;
                            if (n.wave == Wave::Bright && h <= 6) wv += cur * 0.85f / static_cast<float>(h);
                            if (n.wave == Wave::Reed && odd) wv += cur / static_cast<float>(h);
                            const float next = c2 * cur - prev;
                            prev = cur;
                            cur = next;
                        }
                        wv *= 0.7f;
                        break;
                    }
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
        if (!reaches(first, count)) return;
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

    // A burst of noise between two corner frequencies (one-pole high- and low-pass), its level as
    // loud as full-band noise of that amplitude: crackle and hiss placed where speakers play them.
    void bandNoise(double start, double length, float amp, float decay, double lowHz, double highHz,
                   float pan, std::uint32_t seed) {
        Noise n(seed);
        const Pan gains = panGains(pan);
        const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate_);
        const auto count = static_cast<std::size_t>(std::max(0.0, length) * rate_);
        if (!reaches(first, count)) return;
        const auto coef = [&](double hz) {
            return static_cast<float>(1.0 - std::exp(-kTwoPi * std::clamp(hz, 10.0, rate_ * 0.45) / rate_));
        };
        const float kl = coef(lowHz), kh = coef(highHz);
        const float share = static_cast<float>(std::clamp((highHz - lowHz) / (rate_ * 0.5), 0.02, 1.0));
        const float gain = std::min(4.0f, 1.0f / std::sqrt(share));
        const float step = std::exp(-1.0f / (static_cast<float>(rate_) * std::max(decay, 1e-4f)));
        float below = 0.0f, band = 0.0f, fall = 1.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float x = n.next();
            below += kl * (x - below);
            band += kh * ((x - below) - band);
            float env = std::min(1.0f, t / 0.001f) * fall;
            env *= std::min(1.0f, (static_cast<float>(length) - t) / 0.004f);
            fall *= step;
            add(first + i, amp * gain * env * band, gains);
        }
    }

    // How hard the mix is pushed into the soft limiter: above 1 it is made denser and louder.
    void setDrive(float d) { drive_ = d; }

    Pcm finish(float volume, bool fadeEnds) const {
        Pcm out;
        out.sampleRate = rate_;
        out.samples.resize(frames_ * 2);
        finishInto(out, volume, fadeEnds);
        return out;
    }
    // Writes the window's samples into their place in `out`, which holds the whole clip.
    void finishInto(Pcm& out, float volume, bool fadeEnds) const {
        finishAt(out.samples.data() + from_ * 2, volume, fadeEnds);
    }
    // Writes the window's samples from `out` on (count() frames).
    void finishAt(std::int16_t* out, float volume, bool fadeEnds) const {
        // Short fades keep one-shot sounds from clicking at their edges; a loop has no edges.
        const std::size_t fade =
            fadeEnds ? std::min<std::size_t>(frames_ / 4, static_cast<std::size_t>(rate_ / 333)) : 0;
        for (std::size_t w = 0; w < count_; ++w) {
            const std::size_t i = from_ + w;
            float g = volume;
            if (fade) {
                if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
                if (frames_ - 1 - i < fade)
                    g *= static_cast<float>(frames_ - 1 - i) / static_cast<float>(fade);
            }
            // A soft limiter: quiet sounds pass untouched, peaks bend instead of clipping.
            out[w * 2] = toSample(std::tanh(left_[w] * drive_) * g);
            out[w * 2 + 1] = toSample(std::tanh(right_[w] * drive_) * g);
        }
    }

  private:
    static std::int16_t toSample(float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    int rate_;
    std::size_t frames_;
    bool circular_;
    std::size_t from_, count_;
    float drive_ = 1.0f;
    std::vector<float> left_, right_;
};

// The loops of music: "home" and "juego1" to "juego4".
void music(Mix& m, std::string_view which);

}  // namespace zibu::rt::synth
