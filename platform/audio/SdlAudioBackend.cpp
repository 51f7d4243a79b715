/*
 * Plays sources through SDL_mixer, giving each one a mixer channel. Ordinary clips are synthesised
 * whole, cached in clips_ and played as raw chunks; long looping tunes start from a cached head
 * and are filled in window by window by a worker thread while an effect feeds them to the mixer.
 * The worker also makes clips ahead of need and hands them over through futures. aheadMutex_
 * guards what the two threads share: the queue, ahead_, streams_ and the stop flag. Without a
 * device the object still exists, but open_ stays false and playback calls do nothing.
 */
#include "platform/audio/SdlAudioBackend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

namespace zibu::rt {

namespace {

SynthDef synthDefFor(const SdlAudioDef& def) {
    SynthDef s;
    s.sampleRate = def.sampleRate;
    return s;
}

// The name is not part of the key, so clips with the same recipe and length share samples. Six
// decimals keep lengths such as 0.5 and 0.25 apart.
std::string keyOf(const AudioClip& clip) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", clip.seconds);
    return clip.recipe + "|" + seconds;
}

// Tunes heard in windows: long, and meant to loop.
bool inWindows(const AudioClip& clip) {
    return clip.seconds >= SdlAudioBackend::kLongSeconds && Synth::loops(clip.recipe);
}

// The prefix keeps a tune's head apart from the same tune made whole, as ahead_ can hold either
// kind.
std::string headKeyOf(const AudioClip& clip) {
    return "head|" + keyOf(clip);
}

// The mixer's call for a stream's channel: the carrier's silence is replaced by the tune.
void streamEffect(int, void* stream, int bytes, void* udata) {
    // SDL_mixer calls this from its audio thread with a byte count, while read wants frames: with
    // two channels, 4096 bytes are 1024 frames. The pointer owns nothing, so the stream must stay
    // in streams_ until the effect is unregistered.
    static_cast<TuneStream*>(udata)->read(
        static_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * Pcm::kChannels));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(Log& log, const SdlAudioDef& def)
    : log_(log), def_(def), synth_(synthDefFor(def)) {
    // The ranges are checked before SDL is touched, so a throw here leaves no device or subsystem
    // open.
    if (def_.bufferFrames < 256 || def_.bufferFrames > 8192)
        throw std::invalid_argument("Audio buffer must be 256..8192 frames");
    if (def_.startChannels < 1 || def_.startChannels > 256)
        throw std::invalid_argument("Audio start channels must be 1..256");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game goes on silent");
        return;
    }
    // No format changes allowed: SDL converts for the device, so raw clips always match what was opened.
    if (Mix_OpenAudioDevice(def_.sampleRate, AUDIO_S16SYS, Pcm::kChannels, def_.bufferFrames, nullptr, 0) !=
        0) {
        log_.warning(std::string("Audio: no sound device (") + Mix_GetError() + "); the game goes on silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    silence_.assign(static_cast<std::size_t>(def_.bufferFrames) * Pcm::kChannels, 0);
    // The chunk does not copy silence_, which must therefore keep its size and outlive carrier_.
    // It exists only to keep a channel running for streamEffect to write into.
    carrier_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                 static_cast<Uint32>(silence_.size() * sizeof(std::int16_t)));
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(def_.startChannels)));
    log_.info(std::string("Audio: ") + SDL_GetCurrentAudioDriver() + " at " +
              std::to_string(def_.sampleRate) + " Hz");
}

// The worker is joined first because it uses members of this object. After that the order is
// channels, effects, streams, chunks and then samples, so that the mixer never reads memory
// already freed.
SdlAudioBackend::~SdlAudioBackend() {
    {
        std::lock_guard lock(aheadMutex_);
        // Set under the mutex, so the worker cannot check the flag, miss the change and then sleep
        // through the notification.
        stopAhead_ = true;
    }
    aheadWake_.notify_all();
    if (aheadWorker_.joinable()) aheadWorker_.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [c, stream] : streams_) Mix_UnregisterAllEffects(c);
    streams_.clear();
    if (carrier_) Mix_FreeChunk(carrier_);
    for (auto& [key, clip] : clips_)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL as a whole is shut down only when no other subsystem is still in use.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

// Returns the cached clip, or else takes the one made ahead, or else makes it on the spot. The
// result may have a null chunk; it is cached all the same, so the load is not tried again on each
// play.
SdlAudioBackend::Clip* SdlAudioBackend::clipFor(const AudioClip& clip) {
    const std::string key = keyOf(clip);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second.get();
    if (!Synth::knows(clip.recipe))
        log_.warning("Audio: clip '" + clip.name + "' has an unknown recipe '" + clip.recipe +
                     "'; a blip plays");
    auto made = std::make_unique<Clip>();
    std::future<std::vector<std::int16_t>> ahead;
    {
        std::lock_guard lock(aheadMutex_);
        if (auto a = ahead_.find(key); a != ahead_.end()) {
            // Taking the future out removes the entry but leaves the job's flag set, so a job
            // still in the queue is carried out and its promise kept.
            ahead = std::move(a->second.future);
            ahead_.erase(a);
        }
    }
    try {
        // get() waits if the worker is not done, and must do so without the mutex: the worker
        // needs it to fetch its next job. A failure in the worker is thrown again here and leads
        // to a second try on this thread.
        made->samples = ahead.valid() ? ahead.get() : synth_.make(clip).samples;
    } catch (const std::exception& e) {
        log_.warning("Audio: clip '" + clip.name + "' made ahead failed (" + e.what() + "); made now");
        made->samples = synth_.make(clip).samples;
    }
    // The chunk points into the samples, which live as long as the chunk does.
    made->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made->samples.data()),
                                    static_cast<Uint32>(made->samples.size() * sizeof(std::int16_t)));
    if (!made->chunk) log_.warning("Audio: clip '" + clip.name + "' could not be loaded: " + Mix_GetError());
    return clips_.emplace(key, std::move(made)).first->second.get();
}

void SdlAudioBackend::preload(const AudioClip& clip) {
    if (open_) clipFor(clip);
}

// Queues the clips not yet made or asked for. Heads and whole clips are told apart by key, and a
// clip listed twice is queued once because the first pass has already entered it in ahead_.
void SdlAudioBackend::synthesiseAhead(std::vector<AudioClip> clips) {
    if (!open_ || noWorker_) return;
    std::vector<Trabajo> nuevos;
    {
        std::lock_guard lock(aheadMutex_);
        for (AudioClip& c : clips) {
            const bool head = inWindows(c);
            const std::string key = head ? headKeyOf(c) : keyOf(c);
            // Unknown recipes are left to clipFor, which warns about them when they are first
            // needed.
            if (clips_.count(key) || tunes_.count(key) || ahead_.count(key) || !Synth::knows(c.recipe))
                continue;
            Trabajo t{std::move(c), head, {}, std::make_shared<std::atomic<bool>>(true)};
            // The future is taken before the job moves into the queue; both sides then share the
            // promise's state and the flag.
            ahead_[key] = Ahead{t.hecho.get_future(), t.querido};
            nuevos.push_back(std::move(t));
        }
        if (nuevos.empty()) return;
        for (Trabajo& t : nuevos) cola_.push_back(std::move(t));
    }
    aheadWake_.notify_one();
    // Starting after the notification loses nothing: a new worker checks the queue before it
    // sleeps.
    startWorker();
}

// Does nothing once a worker runs or a thread has been refused; noWorker_ is never cleared, so a
// refusal holds for the life of the backend.
void SdlAudioBackend::startWorker() {
    if (aheadWorker_.joinable() || noWorker_) return;
    // A synthesiser of its own, at the device's rate: nothing is shared with the main thread but the
    // queue and the promises.
    try {
        aheadWorker_ = std::thread([this, def = synthDefFor(def_)] {
            const Synth synth(def);
            const std::size_t headFrames = static_cast<std::size_t>(kHeadSeconds * def.sampleRate);
            for (;;) {
                Trabajo t;
                std::vector<std::shared_ptr<TuneStream>> sonando;
                {
                    std::unique_lock lock(aheadMutex_);
                    // While a stream plays it is looked at often enough to stay windows ahead of
                    // the mixer; with none, only new work wakes the worker.
                    const auto woken = [this] { return stopAhead_ || !cola_.empty(); };
                    // With no streams the wait has no time limit, so whoever adds a stream must
                    // notify. With streams it ends after 100 ms at the latest, even when no job
                    // has come.
                    if (streams_.empty())
                        aheadWake_.wait(lock, [&] { return woken() || !streams_.empty(); });
                    else
                        aheadWake_.wait_for(lock, std::chrono::milliseconds(100), woken);
                    if (stopAhead_) return;
                    // These copies keep each stream alive while its windows are made outside the
                    // mutex, even if halt drops it from the map meanwhile.
                    for (auto& [ch, st] : streams_) sonando.push_back(st);
                    if (!cola_.empty()) {
                        t = std::move(cola_.front());
                        cola_.pop_front();
                    }
                }
                // What is heard comes first: a clip waiting ahead can wait a window longer.
                for (auto& st : sonando)
                    while (st->wantsWindow()) {
                        try {
                            st->makeNext(synth);
                        } catch (...) {
                            break;  // out of memory: the mixer plays silence where it is missing
                        }
                    }
                // Let go before the clip is made, which can take long, so that a tune stopped
                // meanwhile does not keep its memory until then.
                sonando.clear();
                if (!t.querido || !*t.querido) continue;  // none, or let go before its turn
                try {
                    t.hecho.set_value(t.head ? synth.makePart(t.clip.recipe, t.clip.seconds, 0, headFrames)
                                             : synth.make(t.clip).samples);
                } catch (...) {
                    // The error travels through the future to whoever collects the clip; left
                    // uncaught it would end the process.
                    t.hecho.set_exception(std::current_exception());
                }
#if defined(__GLIBC__)
                // The mixing was done in this thread's own heap, which the C library would keep.
                bool vacia = false;
                {
                    std::lock_guard lock(aheadMutex_);
                    vacia = cola_.empty();
                }
                if (vacia) malloc_trim(0);
#endif
            }
        });
    } catch (const std::system_error& e) {
        // No thread to be had (a web page without workers, a process at its limit): no clip may
        // wait for a promise no one keeps, so each is made when it first plays.
        noWorker_ = true;
        std::lock_guard lock(aheadMutex_);
        cola_.clear();
        ahead_.clear();
        log_.info(std::string("Audio: the tunes are made as they first play (no worker thread: ") + e.what() +
                  ")");
    }
}

// Frees the long clips, tune heads and pending jobs that are not in keep and not sounding. Keys
// are built as in synthesiseAhead, so a looping tune is kept by its head and other clips by their
// whole form. Short clips stay cached whatever the list says.
void SdlAudioBackend::releaseLongClips(const std::vector<AudioClip>& keep) {
    std::set<std::string> kept;
    for (const AudioClip& c : keep) kept.insert(inWindows(c) ? headKeyOf(c) : keyOf(c));
    {
        std::lock_guard lock(aheadMutex_);
        for (auto it = ahead_.begin(); it != ahead_.end();) {
            if (kept.count(it->first)) {
                ++it;
                continue;
            }
            *it->second.querido = false;
            // The worker skips the job if its turn has not come; if it is already being made, the
            // result is simply dropped with the promise.
            it = ahead_.erase(it);
        }
        // A tune's head goes too, unless a stream still plays from it.
        for (auto it = tunes_.begin(); it != tunes_.end();) {
            bool sonando = false;
            for (auto& [ch, st] : streams_)
                sonando = sonando || (Mix_Playing(ch) && headKeyOf(st->clip()) == it->first);
            it = sonando || kept.count(it->first) ? std::next(it) : tunes_.erase(it);
        }
    }
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& c = *it->second;
        // Counted in samples, two per frame: at 48000 Hz each second is 96000 of them.
        const bool largo = c.samples.size() >= static_cast<std::size_t>(kLongSeconds * def_.sampleRate) * 2;
        bool sonando = false;
        for (int ch = 0; open_ && c.chunk && ch < static_cast<int>(channels_.size()); ++ch)
            sonando = sonando || (Mix_Playing(ch) && Mix_GetChunk(ch) == c.chunk);
        if (!largo || sonando || kept.count(it->first)) {
            ++it;
            continue;
        }
        // The chunk goes before the entry, since it points into the samples erased with it.
        if (c.chunk) Mix_FreeChunk(c.chunk);
        it = clips_.erase(it);
    }
}

// Counts jobs waiting, in progress and finished but not yet collected; an entry leaves when its
// clip is first needed or released.
std::size_t SdlAudioBackend::clipsAhead() const {
    std::lock_guard lock(aheadMutex_);
    return ahead_.size();
}

// A source keeps its channel after its sound ends, until another source takes it over. Group and
// volume of a newly assigned channel are only placeholders, which the caller must fill in before
// applyVolume.
int SdlAudioBackend::channelFor(const AudioSource& source) {
    if (auto it = channelOf_.find(&source); it != channelOf_.end()) return it->second;
    // A channel no one is playing on is taken over; else the channel list grows.
    int free = -1;
    for (std::size_t c = 0; c < channels_.size() && free < 0; ++c)
        if (!Mix_Playing(static_cast<int>(c))) free = static_cast<int>(c);
    if (free < 0) {
        // The first of the new channels is the old count: with 8 busy channels the list grows to
        // 16 and channel 8 is used.
        free = static_cast<int>(channels_.size());
        channels_.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
    }
    Channel& ch = channels_[static_cast<std::size_t>(free)];
    if (ch.owner) channelOf_.erase(ch.owner);
    ch = Channel{&source, {}, 1.0f};
    channelOf_[&source] = free;
    return free;
}

// Group gain times source volume, held to 0..1 and scaled to the mixer's 128 steps: 0.5 gives 64,
// and a product of 2 still gives 128.
void SdlAudioBackend::applyVolume(int channel, const AudioMixer& mixer) {
    const Channel& ch = channels_[static_cast<std::size_t>(channel)];
    const float gain = std::clamp(mixer.gain(ch.group) * ch.volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::halt(int c) {
    Mix_HaltChannel(c);
    // Once this returns the mixer reads no stream of this channel: it may go.
    Mix_UnregisterAllEffects(c);
    // Moved out under the mutex but reported and released after it, so the worker is not held up
    // by logging or by freeing the windows.
    std::shared_ptr<TuneStream> ended;
    {
        std::lock_guard lock(aheadMutex_);
        if (auto it = streams_.find(c); it != streams_.end()) {
            ended = std::move(it->second);
            streams_.erase(it);
        }
    }
    if (ended && ended->underruns() > 0)
        log_.warning("Audio: tune '" + ended->clip().name + "' was not made in time " +
                     std::to_string(ended->underruns()) + " times; silence played there");
}

// The clip must not be null. When this is false, a long looping tune is made whole and played like
// any other clip.
bool SdlAudioBackend::streams(const AudioSource& source) const {
    return source.loop && inWindows(*source.clip) && carrier_ && !noWorker_;
}

// Same handover as in clipFor, but for the opening kHeadSeconds only, so a tune can start before
// the rest of it exists. The head is kept in tunes_ for later plays.
TuneStream::Samples SdlAudioBackend::headFor(const AudioClip& clip) {
    const std::string key = headKeyOf(clip);
    if (auto it = tunes_.find(key); it != tunes_.end()) return it->second;
    std::future<std::vector<std::int16_t>> ahead;
    {
        std::lock_guard lock(aheadMutex_);
        if (auto a = ahead_.find(key); a != ahead_.end()) {
            ahead = std::move(a->second.future);
            ahead_.erase(a);
        }
    }
    const auto headFrames = static_cast<std::size_t>(kHeadSeconds * def_.sampleRate);
    std::vector<std::int16_t> samples;
    try {
        samples = ahead.valid() ? ahead.get() : synth_.makePart(clip.recipe, clip.seconds, 0, headFrames);
    } catch (const std::exception& e) {
        log_.warning("Audio: clip '" + clip.name + "' made ahead failed (" + e.what() + "); made now");
        samples = synth_.makePart(clip.recipe, clip.seconds, 0, headFrames);
    }
    auto head = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
    tunes_.emplace(key, head);
    return head;
}

void SdlAudioBackend::playStreamed(const AudioSource& source, int c) {
    const AudioClip& clip = *source.clip;
    // The head is fetched here, before halt, so whatever the channel was playing goes on while
    // this thread waits for it.
    auto stream = std::make_shared<TuneStream>(clip, true, synth_.framesOf(clip.seconds), headFor(clip),
                                               static_cast<std::size_t>(kWindowSeconds * def_.sampleRate),
                                               kWindowsAhead);
    // Must come before the effect is registered, since halt removes every effect from the channel
    // along with its old stream.
    halt(c);
    {
        std::lock_guard lock(aheadMutex_);
        streams_[c] = stream;
    }
    // The worker may be in its wait without a time limit, if this is the first stream.
    aheadWake_.notify_one();
    if (Mix_RegisterEffect(c, streamEffect, nullptr, stream.get()) == 0 ||
        Mix_PlayChannel(c, carrier_, -1) < 0)
        log_.warning("Audio: clip '" + clip.name + "' could not play: " + Mix_GetError());
}

// Null when the source has no channel or its channel plays an ordinary clip. The shared pointer
// stays valid even if the channel is halted afterwards.
std::shared_ptr<const TuneStream> SdlAudioBackend::streamOf(const AudioSource& source) const {
    auto it = channelOf_.find(&source);
    if (it == channelOf_.end()) return nullptr;
    std::lock_guard lock(aheadMutex_);
    auto s = streams_.find(it->second);
    return s == streams_.end() ? nullptr : s->second;
}

// Long looping tunes go through a stream, the rest through a cached chunk. Either way the volume
// is set before the start, so the first buffer is already at the right level.
void SdlAudioBackend::play(const AudioSource& source) {
    if (!open_ || !source.clip) return;
    // Whether there is a worker to make the windows is known once one was asked for.
    if (source.loop && inWindows(*source.clip)) startWorker();
    if (streams(source)) {
        const int c = channelFor(source);
        Channel& ch = channels_[static_cast<std::size_t>(c)];
        ch.group = source.group;
        ch.volume = std::isfinite(source.volume) ? std::max(0.0f, source.volume) : 0.0f;
        applyVolume(c, source.engine().subsystem<AudioSystem>().mixer());
        playStreamed(source, c);
        return;
    }
    Clip* clip = clipFor(*source.clip);
    if (!clip->chunk) return;
    const int c = channelFor(source);
    Channel& ch = channels_[static_cast<std::size_t>(c)];
    ch.group = source.group;
    ch.volume = std::isfinite(source.volume) ? std::max(0.0f, source.volume) : 0.0f;
    applyVolume(c, source.engine().subsystem<AudioSystem>().mixer());
    // Needed even when the new clip is an ordinary one: a stream left in streams_ would keep the
    // worker making windows for it.
    halt(c);
    if (Mix_PlayChannel(c, clip->chunk, source.loop ? -1 : 0) < 0)
        log_.warning("Audio: clip '" + source.clip->name + "' could not play: " + Mix_GetError());
}

void SdlAudioBackend::stop(const AudioSource& source) {
    if (!open_) return;
    if (auto it = channelOf_.find(&source); it != channelOf_.end()) halt(it->second);
}

// Idle channels that still have an owner are updated too; those without one get their level when a
// source claims them.
void SdlAudioBackend::mixerChanged(const AudioMixer& mixer) {
    if (!open_) return;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].owner) applyVolume(static_cast<int>(c), mixer);
}

// Asks the mixer itself, unlike AudioSource::isPlaying, which goes by the clock.
bool SdlAudioBackend::channelPlaying(const AudioSource& source) const {
    if (!open_) return false;
    auto it = channelOf_.find(&source);
    return it != channelOf_.end() && Mix_Playing(it->second) != 0;
}

// Passing -1 to Mix_Volume reads the level, 0 to 128, without changing it; a result of -1 means no
// device or no channel.
int SdlAudioBackend::channelVolume(const AudioSource& source) const {
    if (!open_) return -1;
    auto it = channelOf_.find(&source);
    return it == channelOf_.end() ? -1 : Mix_Volume(it->second, -1);
}

}  // namespace zibu::rt
