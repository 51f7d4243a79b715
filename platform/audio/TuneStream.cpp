/*
 * Plays a clip as a kept head followed by windows that one side makes and the other uses up.
 * makeNext() makes the samples without holding the mutex and then queues them, while read() copies
 * from the head by position and after it from the front of the queue. Windows carry no check
 * against the play position, so they must be queued in play order.
 */
#include "platform/audio/TuneStream.hpp"

#include <algorithm>
#include <cstring>

namespace zibu::rt {

// A head that covers the whole clip sets done_ at once, so no window is made, looped or not.
TuneStream::TuneStream(AudioClip clip, bool loop, std::size_t frames, Samples head, std::size_t windowFrames,
                       std::size_t windowsAhead)
    : clip_(std::move(clip)),
      loop_(loop),
      frames_(std::max<std::size_t>(1, frames)),
      headFrames_(std::min(frames_, head ? head->size() / Pcm::kChannels : 0)),
      windowFrames_(std::max<std::size_t>(1, windowFrames)),
      ahead_(std::max<std::size_t>(1, windowsAhead)),
      head_(std::move(head)),
      next_(headFrames_),
      done_(headFrames_ >= frames_) {}

void TuneStream::read(std::int16_t* out, std::size_t count) {
    while (count > 0) {
        if (pos_ >= frames_) {
            if (!loop_) break;
            pos_ = 0;
        }
        if (pos_ < headFrames_) {
            const std::size_t n = std::min(count, headFrames_ - pos_);
            std::memcpy(out, head_->data() + pos_ * Pcm::kChannels, n * Pcm::kChannels * sizeof *out);
            out += n * Pcm::kChannels;
            pos_ += n;
            count -= n;
            continue;
        }
        // Declared before the lock, so it is destroyed after the unlock.
        Window heard;  // let go outside the lock
        std::unique_lock lock(mutex_);
        if (windows_.empty()) {
            // pos_ stays put, so the tune later resumes at the frame it lacked.
            ++underruns_;
            break;
        }
        Window& w = windows_.front();
        const std::size_t length = w.samples.size() / Pcm::kChannels;
        const std::size_t n = std::min(count, length - offset_);
        std::memcpy(out, w.samples.data() + offset_ * Pcm::kChannels, n * Pcm::kChannels * sizeof *out);
        out += n * Pcm::kChannels;
        pos_ += n;
        offset_ += n;
        count -= n;
        if (offset_ == length) {
            offset_ = 0;
            heard = std::move(w);
            windows_.pop_front();
        }
    }
    std::memset(out, 0, count * Pcm::kChannels * sizeof *out);
}

bool TuneStream::wantsWindow() const {
    std::lock_guard lock(mutex_);
    return !done_ && windows_.size() < ahead_;
}

std::size_t TuneStream::windowsWaiting() const {
    std::lock_guard lock(mutex_);
    return windows_.size();
}

void TuneStream::makeNext(const Synth& synth) {
    std::size_t from = 0;
    {
        std::lock_guard lock(mutex_);
        if (done_) return;
        from = next_;
    }
    Window w{from,
             synth.makePart(clip_.recipe, clip_.seconds, from, std::min(windowFrames_, frames_ - from))};
    std::lock_guard lock(mutex_);
    // With 100 frames, a head of 10 and windows of 40, windows start at 10, 50 and 90; the last
    // holds 10 frames, and a loop goes back to 10.
    next_ = from + w.samples.size() / Pcm::kChannels;
    if (next_ >= frames_) {
        next_ = headFrames_;  // the next round of a loop starts after the head, which stays
        done_ = !loop_;
    }
    windows_.push_back(std::move(w));
}

}  // namespace zibu::rt
