/*
 * Logs each start, cut and mixer change with its clock time, and later turns that log into samples
 * and measurements. While the game runs, play, stop and mixerChanged only append to or close
 * entries in plays_ and levels_; no sound is made then. render replays both lists over a time
 * span, synthesising the clips it needs and summing them at the gain in force at each frame.
 * measureMix then works on the finished samples alone, through a loudness filter and a Fourier
 * transform.
 */
#include "platform/audio/RecordingAudioBackend.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

// A biquad in direct form I.
struct Biquad {
    // The coefficients are already divided by a0, so run has no division. The state starts at zero
    // and belongs to one signal, so each channel needs its own filter.
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K weighting (a head-shaped shelf and a low cut), at any sample rate.
Biquad shelf(double rate) {
    const double g = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    const double k = std::tan(kPi * fc / rate), vh = std::pow(10.0, g / 20.0),
                 vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
// The numerator 1, -2, 1 sums to zero, so a constant offset in the samples adds nothing to the
// loudness once the filter has settled.
Biquad lowCut(double rate) {
    const double q = 0.5003270373238773, fc = 38.13547087602444;
    const double k = std::tan(kPi * fc / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Filters each channel, sums the power per frame, averages it over overlapping blocks and gates
// the blocks twice. At 48000 Hz a block is 19200 frames and the hop 4800. Audio shorter than one
// block yields no blocks and so the floor of -70.
double integratedLoudness(const Pcm& pcm) {
    const std::size_t frames = pcm.frames();
    const auto rate = static_cast<double>(pcm.sampleRate);
    std::vector<double> power(frames, 0.0);  // K-weighted power, both channels summed
    for (int ch = 0; ch < Pcm::kChannels; ++ch) {
        // Fresh filters for each channel, so the tail of one does not leak into the start of the
        // next.
        Biquad a = shelf(rate), b = lowCut(rate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = b.run(a.run(pcm.samples[i * 2 + static_cast<std::size_t>(ch)] / 32768.0));
            power[i] += y * y;
        }
    }
    // Blocks of 400 ms every 100 ms, gated at -70 LUFS and then 10 LU under the mean of the rest.
    const auto block = static_cast<std::size_t>(0.4 * rate), hop = static_cast<std::size_t>(0.1 * rate);
    std::vector<double> blocks;
    for (std::size_t s = 0; s + block <= frames; s += hop) {
        double sum = 0.0;
        for (std::size_t i = s; i < s + block; ++i) sum += power[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto lufs = [](double z) {
        return z > 0.0 ? -0.691 + 10.0 * std::log10(z) : -std::numeric_limits<double>::infinity();
    };
    // Averages power, not decibels, over the blocks strictly louder than the gate; 0 means that
    // none passed.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        std::size_t n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) {
                sum += z;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -70.0;
    // The second gate depends on the result of the first: if the blocks over -70 average -20 LUFS,
    // only those above -30 count in the final mean, so pauses do not pull the figure down.
    return std::max(-70.0, lufs(gatedMean(lufs(absolute) - 10.0)));
}

// In-place forward radix-2 transform, without scaling. The size must be a power of two, since the
// bit reversal and the doubling of len both rely on it.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j follows i with its bits reversed, by adding one from the top bit down: for n = 8 it runs
    // 4, 2, 6 as i runs 1, 2, 3. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// The share of the spectrum's energy inside [low, high], from Hann-windowed blocks half overlapping.
double bandShare(const Pcm& pcm, double low, double high) {
    constexpr std::size_t kSize = 4096;
    const std::size_t frames = pcm.frames();
    if (frames < kSize) return 0.0;
    std::vector<double> window(kSize);
    for (std::size_t i = 0; i < kSize; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(kSize));
    const double binHz = static_cast<double>(pcm.sampleRate) / static_cast<double>(kSize);
    double inside = 0.0, total = 0.0;
    std::vector<std::complex<double>> buf(kSize);
    for (std::size_t s = 0; s + kSize <= frames; s += kSize / 2)
        for (int ch = 0; ch < Pcm::kChannels; ++ch) {
            for (std::size_t i = 0; i < kSize; ++i)
                buf[i] = window[i] * pcm.samples[(s + i) * 2 + static_cast<std::size_t>(ch)] / 32768.0;
            fft(buf);
            // Bin 0 is left out so that a constant offset does not count as energy. At 48000 Hz
            // the bins are about 11.72 Hz apart, so 1000 to 5000 Hz covers bins 86 to 426. The
            // missing scale of fft cancels out in the ratio.
            for (std::size_t k = 1; k < kSize / 2; ++k) {
                const double e = std::norm(buf[k]), hz = static_cast<double>(k) * binHz;
                total += e;
                if (hz >= low && hz <= high) inside += e;
            }
        }
    return total > 0.0 ? inside / total : 0.0;
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend(Engine& engine, const SynthDef& def)
    : engine_(engine), synth_(def), rate_(def.sampleRate) {
    // There is always at least one level, which lets mixerChanged read back() and render find a
    // gain from time 0. Its empty map means gain 1 for every group.
    levels_.push_back({0.0, {}});
}

// Closes the source's open play. Plays that ended earlier keep their end, and the source pointer
// is only compared, never followed.
void RecordingAudioBackend::cut(const AudioSource& source, double at) {
    for (Play& p : plays_)
        if (p.source == &source && p.end > at) p.end = at;
}

// Clip, group and volume are copied as they are at the start, so later changes to the source do
// not alter this play. A volume that is not finite counts as 0.
void RecordingAudioBackend::play(const AudioSource& source) {
    if (!source.clip) return;
    const double now = engine_.clock().realtime;
    cut(source, now);
    const float volume = std::isfinite(source.volume) ? std::max(0.0f, source.volume) : 0.0f;
    plays_.push_back({&source, *source.clip, source.loop, source.group, volume, now, kForever});
}

void RecordingAudioBackend::stop(const AudioSource& source) {
    cut(source, engine_.clock().realtime);
}

void RecordingAudioBackend::mixerChanged(const AudioMixer& mixer) {
    Levels l{engine_.clock().realtime, {}};
    for (const auto& [name, db] : mixer.parameters()) l.gains[name] = mixer.gain(name);
    // Several changes at one instant leave a single entry, the last, so the times in levels_ do
    // not repeat.
    if (levels_.back().at == l.at)
        levels_.back() = std::move(l);
    else
        levels_.push_back(std::move(l));
}

std::vector<std::string> RecordingAudioBackend::played() const {
    std::vector<std::string> out;
    for (const Play& p : plays_) out.push_back(p.clip.name);
    return out;
}

Pcm RecordingAudioBackend::render(double from, double to) const {
    Pcm out;
    out.sampleRate = rate_;
    const auto frames = static_cast<std::size_t>(std::max(0.0, to - from) * rate_);
    std::vector<float> mix(frames * 2, 0.0f);
    std::map<std::string, Pcm> made;
    // Frames count from the start of the span, so a time before it gives a negative number.
    auto frameOf = [&](double t) { return static_cast<std::int64_t>(std::llround((t - from) * rate_)); };
    for (const Play& p : plays_) {
        const std::int64_t first = std::max<std::int64_t>(0, frameOf(p.start));
        // An open end is handled apart because infinity cannot be rounded to an integer.
        const std::int64_t last =
            std::min<std::int64_t>(static_cast<std::int64_t>(frames),
                                   p.end == kForever ? static_cast<std::int64_t>(frames) : frameOf(p.end));
        if (first >= last) continue;
        // Clips that differ only in name share one synthesis within this render.
        const std::string key = p.clip.recipe + "|" + std::to_string(p.clip.seconds);
        auto it = made.find(key);
        if (it == made.end()) it = made.emplace(key, synth_.make(p.clip)).first;
        const Pcm& clip = it->second;
        const auto length = static_cast<std::int64_t>(clip.frames());
        // Unlike first, origin is not held at 0, so a play begun earlier is joined midway: with
        // from = 10, a start at 9 and 48000 Hz, origin is -48000 and frame 0 takes clip frame
        // 48000.
        const std::int64_t origin = frameOf(p.start);
        // The gain changes only where the mixer did; between changes it is one level.
        for (std::size_t level = 0; level < levels_.size(); ++level) {
            const std::int64_t a = std::max(first, frameOf(levels_[level].at));
            const std::int64_t b =
                level + 1 < levels_.size() ? std::min(last, frameOf(levels_[level + 1].at)) : last;
            if (a >= b) continue;
            const auto& gains = levels_[level].gains;
            const auto g = gains.find(p.group);
            const float group = g == gains.end() ? 1.0f : g->second;
            // A gain of 0.5 becomes 64/128, anything below half a step becomes silence, and a gain
            // above 1 is held at 1, so boosting a group cannot lift a channel past its full level.
            const float steps = std::round(std::clamp(group * p.volume, 0.0f, 1.0f) * 128.0f) / 128.0f;
            for (std::int64_t f = a; f < b; ++f) {
                std::int64_t k = f - origin;
                if (k >= length) {
                    if (!p.loop) break;
                    k %= length;
                }
                const auto src = static_cast<std::size_t>(k) * 2, dst = static_cast<std::size_t>(f) * 2;
                mix[dst] += steps * clip.samples[src];
                mix[dst + 1] += steps * clip.samples[src + 1];
            }
        }
    }
    // Clipping waits until all plays are summed, so loud clips that cancel each other out are not
    // distorted on the way.
    out.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i]), -32768L, 32767L));
    return out;
}

// Levels are relative to full scale at 32768: a peak of 16384 reads about -6.02 dBFS. Silence and
// anything quieter stop at -96, and an empty mix returns the defaults.
MixMeasure measureMix(const Pcm& pcm, double bandLowHz, double bandHighHz) {
    MixMeasure m;
    if (pcm.samples.empty()) return m;
    double sum = 0.0;
    int peak = 0;
    for (std::int16_t s : pcm.samples) {
        sum += static_cast<double>(s) * s;
        // Widened to int first, because -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    const double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size())) / 32768.0;
    m.rmsDbfs = rms > 0.0 ? std::max(-96.0, 20.0 * std::log10(rms)) : -96.0;
    m.peakDbfs = peak > 0 ? std::max(-96.0, 20.0 * std::log10(peak / 32768.0)) : -96.0;
    m.loudnessLufs = integratedLoudness(pcm);
    m.bandShare = bandShare(pcm, bandLowHz, bandHighHz);
    return m;
}

}  // namespace zibu::rt
