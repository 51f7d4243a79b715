#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/Synth.hpp"

namespace zibu::rt {

// Keeps what the game plays and when, on the engine's real clock, and mixes it afterwards as the
// sound device would: one clip per source at a time, each at its group gain times its volume in
// the device's 128 steps, summed and clipped to 16 bits. Headless runs of any length take seconds,
// so tests can listen to a whole scripted session.
class RecordingAudioBackend : public AudioBackend {
  public:
    explicit RecordingAudioBackend(Engine& engine, const SynthDef& def = {});

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void mixerChanged(const AudioMixer& mixer) override;

    // The mix of [from, to) seconds of the real clock.
    Pcm render(double from, double to) const;
    // The names of the clips started, in order.
    std::vector<std::string> played() const;

  private:
    struct Play {
        const AudioSource* source;
        AudioClip clip;
        bool loop;
        std::string group;
        float volume;
        double start;
        double end;  // cut by the source's next play or a stop; infinite while it runs
    };
    struct Levels {
        double at;
        std::map<std::string, float> gains;
    };
    void cut(const AudioSource& source, double at);

    Engine& engine_;
    Synth synth_;
    int rate_;
    std::vector<Play> plays_;
    std::vector<Levels> levels_;
};

// What a listener would measure of a mix.
struct MixMeasure {
    double loudnessLufs = -70.0;  // integrated, K-weighted and gated (ITU-R BS.1770)
    double peakDbfs = -96.0;      // the highest sample
    double rmsDbfs = -96.0;
    double bandShare = 0.0;  // share of the energy between bandLowHz and bandHighHz
};
MixMeasure measureMix(const Pcm& pcm, double bandLowHz = 1000.0, double bandHighHz = 5000.0);

}  // namespace zibu::rt
