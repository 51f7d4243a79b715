/*
 * Emits short-lived particles from a cone at the object's place and moves them in world space
 * until they die. play() starts emission and releases the burst; each update() then passes the
 * frame time to simulate(), which ages and moves the living, drops the dead and asks emit() for
 * new ones. Two flags are kept apart: emission may be over while the effect still counts as
 * playing until its last particle is gone. Size and color aren't stored but derived from a
 * particle's age when asked for.
 */
#include "platform/anim/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {
bool nonNegative(float v) {
    return v >= 0.0f && std::isfinite(v);
}
}  // namespace

// Checks every limit before deriving the cone, since normalizing a zero direction would give no
// usable axis. The cone is computed once here and reused for each particle.
ParticleEffect::ParticleEffect(const ParticleEffectDef& def) : def_(def) {
    auto bad = [](const char* what) { throw std::invalid_argument(std::string("ParticleEffect ") + what); };
    if (!nonNegative(def.rate)) bad("rate must not be negative");
    if (def.burst < 0) bad("burst must not be negative");
    if (!nonNegative(def.duration)) bad("duration must not be negative");
    if (!(def.lifetime > 0.0f && std::isfinite(def.lifetime))) bad("lifetime must be positive");
    if (!nonNegative(def.speed)) bad("speed must not be negative");
    if (!(glm::length(def.direction) > 0.0f)) bad("direction must not be zero");
    if (!(def.spread >= 0.0f && def.spread <= 180.0f)) bad("spread must be in [0, 180] degrees");
    if (!nonNegative(def.radius)) bad("radius must not be negative");
    if (!nonNegative(def.startSize) || !nonNegative(def.endSize)) bad("sizes must not be negative");
    if (def.maxParticles <= 0) bad("maxParticles must be positive");
    axis_ = glm::normalize(def_.direction);
    // Any two directions square to the axis, to turn a direction in the cone around it.
    const glm::vec3 other = std::fabs(axis_.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // The helper is x unless the axis lies within about 26 degrees of it, so the cross product
    // can't come close to zero. v_ needs no normalizing, being the product of two perpendicular
    // unit vectors.
    u_ = glm::normalize(glm::cross(axis_, other));
    v_ = glm::cross(axis_, u_);
    cosSpread_ = std::cos(glm::radians(def_.spread));
}

void ParticleEffect::start() {
    // An effect already started by a play() call is left alone, so its burst isn't released twice.
    if (def_.playOnStart && !playing_) play();
}

// Live particles from an earlier run stay and count towards the limit. The burst needs the
// object's position and the engine, so the component must already be attached.
void ParticleEffect::play() {
    playing_ = emitting_ = true;
    emittedFor_ = 0.0f;
    owed_ = 0.0f;
    emit(def_.burst);
}

void ParticleEffect::stop(bool clear) {
    // Playing ends at once, even with particles left; simulate() keeps moving those because it
    // doesn't depend on the flag.
    playing_ = emitting_ = false;
    if (clear) particles_.clear();
}

float ParticleEffect::sizeOf(const Particle& p) const {
    // The share of life used up. With sizes 0.1 to 0 and a lifetime of 1, age 0.25 gives 0.075.
    const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return def_.startSize + (def_.endSize - def_.startSize) * u;
}

glm::vec4 ParticleEffect::colorOf(const Particle& p) const {
    const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return def_.startColor + (def_.endColor - def_.startColor) * u;
}

void ParticleEffect::emit(int count) {
    if (count <= 0 || static_cast<int>(particles_.size()) >= def_.maxParticles) return;
    Random& random = engine().random();
    const SceneObject& o = gameObject();
    const glm::vec3 origin = o.worldPosition();
    const glm::quat rotation = o.worldRotation();
    const glm::vec3 &axis = axis_, &u = u_, &v = v_;
    const float cosSpread = cosSpread_;
    // The limit is tested for each particle: with 250 alive, a limit of 256 and a count of 10, six
    // are added and the other four are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < def_.maxParticles; ++i) {
        // Uniform over the spherical cap of the cone.
        const float cosTheta = random.range(cosSpread, 1.0f);
        // The max guards against rounding that would put a tiny negative number under the root.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.range(0.0f, glm::two_pi<float>());
        const glm::vec3 local = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
        Particle p;
        // Position and velocity are turned into world space once, at birth, so moving or turning
        // the object later doesn't drag live particles along. The object's scale plays no part.
        p.position = origin + rotation * (random.insideUnitSphere() * def_.radius);
        p.velocity = rotation * local * def_.speed;
        p.lifetime = def_.lifetime;
        particles_.push_back(p);
    }
}

void ParticleEffect::update() {
    simulate(static_cast<float>(engine().clock().deltaTime));
}

void ParticleEffect::simulate(float dt) {
    // One pass: the living move and close up over the dead, in their order (no copying before the
    // first death).
    const glm::vec3 dv = def_.gravity * dt;
    // Marks the slot for the next survivor. If the second of three particles dies, the third is
    // copied into the second slot and the erase below removes one element.
    auto vivo = particles_.begin();
    const auto fin = particles_.end();
    for (auto it = particles_.begin(); it != fin; ++it) {
        Particle& p = *it;
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position, so gravity already affects this step's movement.
        p.velocity += dv;
        p.position += p.velocity * dt;
        if (vivo != it) *vivo = p;
        ++vivo;
    }
    // Must come before emission: emit() appends to the same vector, which can invalidate both
    // iterators, and the freed slots make room under the limit.
    particles_.erase(vivo, fin);

    if (emitting_) {
        // Emission up to the end of a limited duration, not beyond it.
        float span = dt;
        // With a duration of 1, 0.95 seconds already emitted and a frame of 0.1, only 0.05 seconds
        // count.
        if (def_.duration > 0.0f) span = std::max(0.0f, std::min(dt, def_.duration - emittedFor_));
        emittedFor_ += dt;
        owed_ += def_.rate * span;
        // Only whole particles are emitted and the fraction is kept. At rate 10 and frames of
        // 0.016 seconds, each frame adds 0.16, so the seventh reaches 1.12, emits one and carries
        // 0.12.
        const int count = static_cast<int>(owed_);
        owed_ -= static_cast<float>(count);
        emit(count);
        if (def_.duration > 0.0f && emittedFor_ >= def_.duration) emitting_ = false;
    }
    // Reached with playing still set only after a limited duration has run out, as stop() clears
    // both flags. It comes after emission so that particles born in this step keep the effect
    // playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace zibu::rt
