/*
 * Turns decibel settings into linear gains and keeps each channel's play state, with or without a
 * backend to make the sound. A source finds the AudioSystem through its engine, records its own
 * start and then hands itself to the backend. The backend hears of mixer levels through
 * setMixerFloat; a level set on the mixer directly is stored without telling it.
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

bool AudioMixer::setFloat(const std::string& name, float db) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    if (!std::isfinite(db)) db = db > 0 ? kMaxDecibels : kMinDecibels;  // NaN and -inf end at the floor
    it->second = std::clamp(db, kMinDecibels, kMaxDecibels);
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float& db) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    db = it->second;
    return true;
}

// The floor means silence: -80 dB gives exactly 0 rather than 0.0001, while -20 dB gives 0.1. An
// unknown name gives 1, which leaves the channel's own volume unchanged.
float AudioMixer::gain(const std::string& name) const {
    float db = 0.0f;
    if (!getFloat(name, db)) return 1.0f;
    return db <= kMinDecibels ? 0.0f : std::pow(10.0f, db / 20.0f);
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::setMixerFloat(const std::string& name, float db) {
    if (!mixer_.setFloat(name, db)) {
        engine_.log().warning("Audio: the mixer has no parameter '" + name + "'");
        return;
    }
    if (backend_) backend_->mixerChanged(mixer_);
}

void AudioSource::play() {
    auto& audio = engine().subsystem<AudioSystem>();
    if (!clip) {
        engine().log().warning("Audio: channel '" + gameObject().name() + "' has no clip to play");
        return;
    }
    lastClip_ = clip->name;
    playing_ = true;
    ++plays_;
    startedAt_ = engine().clock().realtime;
    if (audio.backend()) audio.backend()->play(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* b = engine().subsystem<AudioSystem>().backend()) b->stop(*this);
}

// A one-shot ends by the clock, not by word from the backend: a 0.5 s clip started at 10 s stops
// counting as playing at 10.5 s, though playing_ stays set until stop().
bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || !clip) return true;
    return engine().clock().realtime < startedAt_ + clip->seconds;
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::describe(nlohmann::json& out) const {
    out["audio"] = {{"clip", lastClip_}, {"playing", isPlaying()}, {"loop", loop}, {"group", group}};
}

}  // namespace zibu::rt
