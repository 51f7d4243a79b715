#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct ParticleEffectDef {
    float rate = 10.0f;                      // particles per second while emitting, >= 0
    int burst = 0;                           // particles emitted at once by play(), >= 0
    float duration = 0.0f;                   // seconds of emission after play(), >= 0; 0: until stop()
    float lifetime = 1.0f;                   // seconds, > 0
    float speed = 1.0f;                      // initial speed, >= 0
    glm::vec3 direction{0.0f, 1.0f, 0.0f};   // of emission, in the object's local space; not zero
    float spread = 30.0f;                    // half-angle of the emission cone, degrees, in [0, 180]
    float radius = 0.0f;                     // particles start inside this sphere around the object, >= 0
    glm::vec3 gravity{0.0f};                 // world acceleration
    float startSize = 0.1f, endSize = 0.0f;  // over each particle's life, >= 0
    glm::vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 256;  // > 0; emission skips while full
    bool playOnStart = false;
};

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A CPU particle emitter in world space, simulated every frame in game time with the game's random
// generator; a drawer reads particles() with sizeOf() and colorOf().
class ParticleEffect : public ComponentOf<ParticleEffect> {
  public:
    ZIBU_COMPONENT(ParticleEffect)
    explicit ParticleEffect(const ParticleEffectDef& def = {});  // throws std::invalid_argument

    // Starts (or restarts) emitting, with the burst at once.
    void play();
    // Stops emitting; the live particles end their lives, or go at once with clear.
    void stop(bool clear = false);
    // From play() until stop(), or until an emission of limited duration is over and its last
    // particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;
    const ParticleEffectDef& def() const { return def_; }

    void start() override;
    void update() override;

  private:
    void emit(int count);
    void simulate(float dt);

    ParticleEffectDef def_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float emittedFor_ = 0.0f;  // seconds since play()
    float owed_ = 0.0f;        // fraction of a particle carried to the next frame
    // The emission cone, from the def: its axis, two directions square to it, its cosine.
    glm::vec3 axis_{0.0f, 1.0f, 0.0f}, u_{1.0f, 0.0f, 0.0f}, v_{0.0f, 0.0f, 1.0f};
    float cosSpread_ = 1.0f;
};

}  // namespace zibu::rt
