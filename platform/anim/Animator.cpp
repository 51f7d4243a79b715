/*
 * Plays a controller's layered state machines and turns their clips into local transforms of the
 * parts below the object. Callers set parameter values; update() then moves each layer's state
 * forward and writes the poses. Posing does nothing until rebind() has resolved the parts, which
 * start() takes care of. Parameter values, layer states and per-clip part indexes sit in vectors
 * parallel to the controller's own lists, so an index from one is used directly in the other.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/time/Clock.hpp"

namespace zibu::rt {

namespace {
// About Z, then X, then Y: yaw outermost, so a nod and a tilt stay about the part's own axes.
glm::quat euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}
}  // namespace

Animator::Animator(AnimatorDef def) : controller_(std::move(def.controller)), speed_(def.speed) {
    if (!controller_) throw std::invalid_argument("Animator needs a controller");
    setSpeed(def.speed);
    for (const ParameterDef& p : controller_->def().parameters) {
        // One slot per parameter in the same order, so a parameter's index also finds its value.
        // The list is not resized after construction, which keeps the pointers from find() good.
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values_.push_back(v);
    }
    for (const auto& layer : controller_->layers()) layers_.push_back({layer.defaultState, 0.0f});
}

void Animator::setSpeed(float speed) {
    // Written as a negated >= so that NaN, for which the comparison is false, is rejected too.
    if (!(speed >= 0.0f && std::isfinite(speed)))
        throw std::invalid_argument("Animator speed must not be negative");
    speed_ = speed;
}

void Animator::warnOnce(const std::string& line) const {
    // The whole text is the key, so the same complaint about another parameter or part is still
    // logged.
    if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
    warned_.push_back(line);
    engine().log().warning(line);
}

// Looks a parameter up by name and checks its type before handing out its slot; on null the
// setters do nothing and the getters return false or zero. It is const yet gives a writable
// pointer, which is why values_ is mutable.
Animator::Value* Animator::find(std::string_view name, ParameterType type) const {
    const int i = controller_->parameterIndex(name);
    // Built only for a warning: the setters run every frame.
    auto who = [this] { return "Animator on '" + gameObject().name() + "': "; };
    if (i < 0) {
        warnOnce(who() + "no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const ParameterType actual = controller_->def().parameters[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        warnOnce(who() + "parameter '" + std::string(name) + "' is a " + parameterTypeName(actual) +
                 ", not a " + parameterTypeName(type));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(i)];
}

void Animator::setTrigger(std::string_view name) {
    if (Value* v = find(name, ParameterType::Trigger)) v->b = true;
}
int Animator::parameterId(std::string_view name, ParameterType type) const {
    const Value* v = find(name, type);
    return v ? static_cast<int>(v - values_.data()) : -1;
}
void Animator::setTrigger(int id) {
    const auto& params = controller_->def().parameters;
    if (id >= 0 && static_cast<std::size_t>(id) < params.size() &&
        params[static_cast<std::size_t>(id)].type == ParameterType::Trigger)
        values_[static_cast<std::size_t>(id)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Value* v = find(name, ParameterType::Trigger)) v->b = false;
}
bool Animator::getTrigger(std::string_view name) const {
    const Value* v = find(name, ParameterType::Trigger);
    return v && v->b;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Value* v = find(name, ParameterType::Bool)) v->b = value;
}
bool Animator::getBool(std::string_view name) const {
    const Value* v = find(name, ParameterType::Bool);
    return v && v->b;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Value* v = find(name, ParameterType::Float)) v->f = value;
}
float Animator::getFloat(std::string_view name) const {
    const Value* v = find(name, ParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Value* v = find(name, ParameterType::Int)) v->i = value;
}
int Animator::getInteger(std::string_view name) const {
    const Value* v = find(name, ParameterType::Int);
    return v ? v->i : 0;
}

const std::string& Animator::currentStateName(int layer) const {
    // at() throws std::out_of_range for a bad layer. The state index needs no check, because it
    // comes from the compiled default, a compiled transition or the search in play().
    const auto& l = controller_->layers().at(static_cast<std::size_t>(layer));
    return l.states[static_cast<std::size_t>(layers_.at(static_cast<std::size_t>(layer)).state)].def->name;
}

float Animator::normalizedTime(int layer) const {
    const LayerState& ls = layers_.at(static_cast<std::size_t>(layer));
    const float d = controller_->layers()[static_cast<std::size_t>(layer)]
                        .states[static_cast<std::size_t>(ls.state)]
                        .duration;
    // Not wrapped for looping clips: 5 seconds in a 2-second state gives 2.5.
    return d > 0.0f ? ls.time / d : 0.0f;
}

void Animator::play(std::string_view state, int layer) {
    const auto& l = controller_->layers().at(static_cast<std::size_t>(layer));
    for (std::size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].def->name == state) {
            // Naming the current state restarts it. No conditions are tested and no triggers
            // cleared, and the parts move only at the next applyPose().
            layers_[static_cast<std::size_t>(layer)] = {static_cast<int>(i), 0.0f};
            return;
        }
    warnOnce("Animator on '" + gameObject().name() + "': no state '" + std::string(state) + "' in layer " +
             std::to_string(layer));
}

// Resolves each clip track to a part index, with one shared entry per object so that its rest pose
// is taken once. Called in the middle of an animation, it takes the animated pose as rest, and
// later offsets build on that.
void Animator::rebind() {
    parts_.clear();
    trackParts_.clear();
    SceneObject& root = gameObject();
    for (const ClipDef& clip : controller_->clips()) {
        std::vector<int> indices;
        for (const TrackDef& track : clip.tracks) {
            // An empty target is the animator's own object, one with a slash is a path from it,
            // and a plain name is searched for among its descendants.
            SceneObject* part = track.target.empty() ? &root
                                : track.target.find('/') != std::string::npos
                                    ? root.child(track.target)
                                    : root.findDescendant(track.target);
            if (!part) {
                warnOnce("Animator on '" + root.name() + "': clip '" + clip.name + "' animates '" +
                         track.target + "', which is not under it");
                // The -1 keeps this list as long as the clip's tracks, since applyPose() walks
                // both with the same index.
                indices.push_back(-1);
                continue;
            }
            auto it =
                std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.object == part; });
            if (it == parts_.end()) {
                parts_.push_back({part, part->transform(), {}});
                it = parts_.end() - 1;
            }
            it->bound[static_cast<std::size_t>(track.property)] = true;
            indices.push_back(static_cast<int>(it - parts_.begin()));
        }
        trackParts_.push_back(std::move(indices));
    }
    total_.assign(parts_.size(), Pose{});
    layerPose_.assign(parts_.size(), Pose{});
    bound_ = true;
}

void Animator::start() {
    rebind();
    applyPose();
}

void Animator::update() {
    advance(static_cast<float>(engine().clock().deltaTime) * speed_);
    applyPose();
}

bool Animator::holds(const AnimatorController::Condition& c) const {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInt =
        controller_->def().parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Int;
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.kind) {
        case ConditionKind::True:
        case ConditionKind::Trigger:
            return v.b;
        case ConditionKind::False:
            return !v.b;
        case ConditionKind::Greater:
            return x > c.threshold;
        case ConditionKind::Less:
            return x < c.threshold;
        case ConditionKind::Equals:
            // Thresholds are floats for all kinds, so equality on an int rounds first: 2.0
            // compares as 2 and 2.5 as 3.
            return v.i == static_cast<int>(std::lround(c.threshold));
        case ConditionKind::NotEqual:
            return v.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Layers run in order and share the parameters: a trigger spent by layer 0 is already false when
// layer 1 tests it in the same frame.
void Animator::advance(float dt) {
    const auto& layers = controller_->layers();
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const auto& layer = layers[li];
        LayerState& ls = layers_[li];
        const auto& state = layer.states[static_cast<std::size_t>(ls.state)];
        ls.time += dt * state.def->speed;
        for (const auto& tr : layer.transitions) {
            if (tr.from >= 0 ? tr.from != ls.state : tr.to == ls.state)
                continue;  // any-state: never to itself
            // Exit time counts in state durations: in a 2-second state, 0.75 is reached at 1.5
            // seconds. Time keeps growing past the end, so an exit time of 2 means two full
            // rounds. The epsilon absorbs rounding from summed frame times, and a state without a
            // duration never gets there.
            if (tr.exitTime >= 0.0f &&
                !(state.duration > 0.0f &&
                  ls.time / state.duration >= tr.exitTime - static_cast<float>(kTimeEpsilon)))
                continue;
            if (!std::all_of(tr.conditions.begin(), tr.conditions.end(),
                             [&](const auto& c) { return holds(c); }))
                continue;
            // Triggers are cleared only once the whole transition is taken; one that fails on
            // another condition leaves them set for later.
            for (const auto& c : tr.conditions)
                if (c.kind == ConditionKind::Trigger)
                    values_[static_cast<std::size_t>(c.parameter)].b = false;
            // Time beyond the exit point is dropped, and the break keeps one frame from chaining
            // through several states.
            ls = {tr.to, 0.0f};
            break;
        }
    }
}

void Animator::dropLostParts() {
    // Parts are raw pointers into the subtree: only compare them with what is there now, so that a
    // part destroyed or moved away is let go without ever touching it.
    subtree_.clear();
    std::vector<SceneObject*> stack{&gameObject()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree_.push_back(o);
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
    for (Part& part : parts_)
        if (part.object && std::find(subtree_.begin(), subtree_.end(), part.object) == subtree_.end()) {
            // The entry stays with a null object, since removing it would shift the indexes held
            // in trackParts_.
            part.object = nullptr;
            warnOnce("Animator on '" + gameObject().name() + "': a part it animated is gone");
        }
}

void Animator::applyPose() {
    if (!bound_) return;
    dropLostParts();
    const auto& layers = controller_->layers();
    const auto& clips = controller_->clips();
    std::fill(total_.begin(), total_.end(), Pose{});
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const auto& state = layers[li].states[static_cast<std::size_t>(layers_[li].state)];
        if (state.clip < 0) continue;
        const ClipDef& clip = clips[static_cast<std::size_t>(state.clip)];
        float t = layers_[li].time;
        // For a 2-second clip, 5 seconds becomes 1 when it loops and 2 when it holds its end.
        if (clip.duration > 0.0f) t = clip.loop ? std::fmod(t, clip.duration) : std::min(t, clip.duration);

        std::fill(layerPose_.begin(), layerPose_.end(), Pose{});
        const auto& parts = trackParts_[static_cast<std::size_t>(state.clip)];
        for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
            if (parts[k] < 0) continue;
            const TrackDef& track = clip.tracks[k];
            Pose& pose = layerPose_[static_cast<std::size_t>(parts[k])];
            const auto prop = static_cast<std::size_t>(track.property);
            const float v = track.curve.evaluate(t);
            for (std::size_t a = 0; a < 3; ++a)
                if (track.axes[a]) {
                    // Tracks of one clip on the same part, property and axis add up, whatever the
                    // layer's blending.
                    pose.value[prop][static_cast<glm::length_t>(a)] += v;
                    pose.touched[prop][a] = true;
                }
        }
        const bool additive = layers[li].def->blending == LayerBlending::Additive;
        for (std::size_t p = 0; p < parts_.size(); ++p)
            for (std::size_t prop = 0; prop < 3; ++prop)
                for (std::size_t a = 0; a < 3; ++a) {
                    // Untouched axes pass through, so a layer replaces only what it animates. If
                    // lower layers gave 10 and this one gives 5, the result is 5 for an overriding
                    // layer and 15 for an additive one.
                    if (!layerPose_[p].touched[prop][a]) continue;
                    float& out = total_[p].value[prop][static_cast<glm::length_t>(a)];
                    const float in = layerPose_[p].value[prop][static_cast<glm::length_t>(a)];
                    out = additive ? out + in : in;
                }
    }
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const Part& part = parts_[p];
        if (!part.object) continue;
        Transform& tf = part.object->transform();
        const auto& v = total_[p].value;
        // Written from rest rather than from the current value, so offsets don't pile up between
        // frames. Scale is a relative change: rest 2 with an offset of 0.2 gives 2.4.
        if (part.bound[0]) tf.position = part.rest.position + v[0];
        if (part.bound[1]) tf.rotation = part.rest.rotation * euler(v[1]);
        if (part.bound[2]) tf.scale = part.rest.scale * (glm::vec3(1.0f) + v[2]);
    }
}

}  // namespace zibu::rt
