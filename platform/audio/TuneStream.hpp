#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/Synth.hpp"

namespace zibu::rt {

// A long clip (a tune) played window by window instead of kept whole: its first seconds (the head,
// made ahead and kept while the tune may play) and then windows made a few seconds ahead of what is
// heard, let go once heard. The samples are the very ones of the whole clip; a looped one flows
// from its end back into its head. The mixer reads it and never waits: whatever is not made yet
// when it is needed is silence, counted as an underrun.
class TuneStream {
  public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    // `head` holds the clip's first frames (interleaved stereo); windowFrames > 0.
    TuneStream(AudioClip clip, bool loop, std::size_t frames, Samples head, std::size_t windowFrames,
               std::size_t windowsAhead);

    // Mixer side: the next `count` frames into `out`, interleaved.
    void read(std::int16_t* out, std::size_t count);
    // Maker side: whether a window should be made now, and making it.
    bool wantsWindow() const;
    void makeNext(const Synth& synth);

    const AudioClip& clip() const { return clip_; }
    std::size_t underruns() const { return underruns_; }
    std::size_t windowsWaiting() const;

  private:
    struct Window {
        std::size_t from = 0;
        std::vector<std::int16_t> samples;
    };
    const AudioClip clip_;
    const bool loop_;
    const std::size_t frames_, headFrames_, windowFrames_, ahead_;
    const Samples head_;
    mutable std::mutex mutex_;  // guards windows_, next_ and done_
    std::deque<Window> windows_;
    std::size_t next_;  // the first frame of the next window to make
    bool done_ = false;
    std::size_t pos_ = 0;     // read by the mixer only
    std::size_t offset_ = 0;  // into the front window
    std::atomic<std::size_t> underruns_{0};
};

}  // namespace zibu::rt
