#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/audio/TuneStream.hpp"

struct Mix_Chunk;

namespace zibu::rt {

struct SdlAudioDef {
    int sampleRate = 44100;   // 8000..192000
    int bufferFrames = 1024;  // device buffer, 256..8192: shorter answers sooner, longer is safer
    int startChannels = 16;   // mixing channels made at once; more are added as sources need them
};

// Sound through SDL2_mixer: one mixing channel per AudioSource, each clip synthesised once (on first
// play, or ahead with preload) and kept; a looped tune is kept as its first seconds only and heard
// from windows the worker makes a few seconds ahead of the mixer (TuneStream). A channel's volume is its
// mixer group's gain times the source's volume, held at full scale (a group above 0 dB plays at 0 dB).
// Without a sound device it logs one line and stays silent; the game goes on.
class SdlAudioBackend : public AudioBackend {
  public:
    explicit SdlAudioBackend(Log& log, const SdlAudioDef& def = {});  // throws std::invalid_argument
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool available() const { return open_; }

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    void mixerChanged(const AudioMixer& mixer) override;

    // Synthesises a clip now, so that its first play does not wait for it.
    void preload(const AudioClip& clip);
    // Clips this long or longer (the tunes) are the ones worth making ahead and letting go.
    static constexpr double kLongSeconds = 8.0;

    // Synthesises these clips, in order after any still waiting, on a worker thread, so that long
    // ones (the tunes) are ready before their first play rather than made in the frame that starts
    // them. A play that comes first waits for its clip; the worker stops at the next clip when the
    // backend goes.
    void synthesiseAhead(std::vector<AudioClip> clips);
    // Lets go of the long clips, made or waiting to be made ahead, that are not in `keep` and not
    // sounding now: a tune that a later scene plays again is made again (ahead, or at its play).
    void releaseLongClips(const std::vector<AudioClip>& keep);
    // Clips handed ahead whose first play has not come yet (made or still being made).
    std::size_t clipsAhead() const;
    std::size_t cachedClips() const { return clips_.size() + tunes_.size(); }
    // Looped long clips play window by window (their first seconds kept, the rest made this far
    // ahead on the worker) where there is a worker to make them; else they are made whole.
    static constexpr double kHeadSeconds = 4.0, kWindowSeconds = 2.0;
    static constexpr std::size_t kWindowsAhead = 3;
    // The stream on the source's channel (none unless it plays a tune window by window).
    std::shared_ptr<const TuneStream> streamOf(const AudioSource& source) const;
    // Whether the source's channel is sounding right now (false when silent).
    bool channelPlaying(const AudioSource& source) const;
    // The volume its channel plays at, 0..128 (SDL_mixer's scale); -1 when it has none.
    int channelVolume(const AudioSource& source) const;

  private:
    struct Clip {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        const AudioSource* owner = nullptr;
        std::string group;
        float volume = 1.0f;
    };
    Clip* clipFor(const AudioClip& clip);
    bool streams(const AudioSource& source) const;
    void halt(int channel);  // stops the channel and ends any stream on it
    TuneStream::Samples headFor(const AudioClip& clip);
    void playStreamed(const AudioSource& source, int channel);
    void startWorker();
    int channelFor(const AudioSource& source);
    void applyVolume(int channel, const AudioMixer& mixer);

    Log& log_;
    SdlAudioDef def_;
    Synth synth_;
    bool open_ = false;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::vector<Channel> channels_;
    std::map<const AudioSource*, int> channelOf_;
    // A clip handed ahead: what its first play takes (under the lock, moving the samples out: never
    // two copies), and whether it is still wanted (the worker skips one let go before its turn).
    struct Ahead {
        std::future<std::vector<std::int16_t>> future;
        std::shared_ptr<std::atomic<bool>> querido;
    };
    struct Trabajo {
        AudioClip clip;
        bool head = false;  // only the first seconds of a tune played in windows
        std::promise<std::vector<std::int16_t>> hecho;
        std::shared_ptr<std::atomic<bool>> querido;
    };
    mutable std::mutex aheadMutex_;  // guards ahead_, cola_ and stopAhead_
    std::condition_variable aheadWake_;
    std::map<std::string, Ahead> ahead_;
    std::deque<Trabajo> cola_;                            // waiting for the worker, in order
    std::map<std::string, TuneStream::Samples> tunes_;    // the heads of the tunes played in windows
    std::map<int, std::shared_ptr<TuneStream>> streams_;  // by channel; guarded by aheadMutex_
    Mix_Chunk* carrier_ = nullptr;                        // silence a stream's channel plays, looped
    std::vector<std::int16_t> silence_;
    bool stopAhead_ = false;
    bool noWorker_ = false;
    std::thread aheadWorker_;
};

}  // namespace zibu::rt
