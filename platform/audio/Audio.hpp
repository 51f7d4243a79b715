#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

// A sound: its name and length; the samples are made by the synthesiser of the sound backend.
struct AudioClip {
    std::string name;
    double seconds = 0.5;
    std::string recipe;  // how the synthesiser makes it (a tone, a chirp, a tune...)
};
using ClipRef = std::shared_ptr<const AudioClip>;

// Volume parameters in decibels, one per mixer group the channels are routed through.
class AudioMixer {
  public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    // Adds a parameter if it is not there yet (the mixer outlives scenes: a level already set stays).
    void addParameter(const std::string& name, float db = 0.0f) { params_.emplace(name, db); }
    // False for an unknown parameter. A level below the floor (or not a number) is held at the floor.
    bool setFloat(const std::string& name, float db);
    bool getFloat(const std::string& name, float& db) const;
    const std::map<std::string, float>& parameters() const { return params_; }
    // The linear gain of a group, 1 at 0 dB.
    float gain(const std::string& name) const;

  private:
    std::map<std::string, float> params_;
};

class AudioSource;

// What actually makes the sound; none when headless.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void mixerChanged(const AudioMixer& mixer) = 0;
};

// The game's mixer and the backend. Headless it plays nothing; the channels still keep what they
// last started and whether it plays, so tests and the dump can see what was heard.
class AudioSystem : public Subsystem {
  public:
    explicit AudioSystem(Engine& engine);
    AudioMixer& mixer() { return mixer_; }
    void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
    AudioBackend* backend() const { return backend_.get(); }
    void setMixerFloat(const std::string& name, float db);
    Engine& engine() { return engine_; }

  private:
    Engine& engine_;
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
};

// A channel: plays one clip at a time, once or looped, through a mixer group.
class AudioSource : public ComponentOf<AudioSource> {
  public:
    ZIBU_COMPONENT(AudioSource)
    ClipRef clip;
    bool loop = false;
    float volume = 1.0f;
    std::string group;  // mixer parameter this channel is routed through

    void play();  // from the beginning; cuts what this channel was playing
    void stop();
    bool isPlaying() const;
    const std::string& lastClip() const { return lastClip_; }
    double startedAt() const { return startedAt_; }
    std::uint64_t playCount() const { return plays_; }  // starts since the channel was made

    void onDisable() override;
    void describe(nlohmann::json& out) const override;

  private:
    std::string lastClip_;
    bool playing_ = false;
    double startedAt_ = 0.0;
    std::uint64_t plays_ = 0;
};

}  // namespace zibu::rt
