/*
 * Checks an animation controller's definition and compiles it into the indexed form an Animator
 * runs. The constructor does this through compile(): names become indexes, missing durations are
 * filled in and transitions are put in the order they are tried. The first mistake throws with a
 * path to the offending entry, so a constructed controller holds only valid indexes. The compiled
 * layers point into def_, whose layers and states must therefore stay in place afterwards.
 */
#include "platform/anim/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace zibu::rt {

const char* parameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

// Calls are nested to build the path for a message, such as layers[0].states[2].
std::string at(const std::string& base, std::size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

// Decides which tests a parameter type can take. conditionsFor() puts the same rules into words
// for the error message, so the two must change together.
bool fits(ParameterType type, ConditionKind kind) {
    switch (type) {
        case ParameterType::Bool:
            return kind == ConditionKind::True || kind == ConditionKind::False;
        case ParameterType::Trigger:
            return kind == ConditionKind::Trigger;
        case ParameterType::Float:
            return kind == ConditionKind::Greater || kind == ConditionKind::Less;
        case ParameterType::Int:
            return kind == ConditionKind::Greater || kind == ConditionKind::Less ||
                   kind == ConditionKind::Equals || kind == ConditionKind::NotEqual;
    }
    return false;
}

const char* conditionsFor(ParameterType type) {
    switch (type) {
        case ParameterType::Bool:
            return "true or false";
        case ParameterType::Trigger:
            return "only whether it is set";
        case ParameterType::Float:
            return "greater or less";
        case ParameterType::Int:
            return "greater, less, equals or notEquals";
    }
    return "";
}

bool nonNegative(float v) {
    // NaN fails the comparison and infinity fails isfinite().
    return v >= 0.0f && std::isfinite(v);
}

}  // namespace

AnimatorController::AnimatorController(AnimatorControllerDef def, std::string name)
    : def_(std::move(def)), name_(std::move(name)) {
    compile();
}

// Throws on every call, so the checks in compile() can go on to use the value they have just
// tested.
void AnimatorController::fail(const std::string& where, const std::string& what) const {
    throw AnimatorControllerError("Animator controller '" + name_ + "': " + where + ": " + what);
}

// A linear search with -1 for no match. The index is also the position of the value in each
// Animator, so the parameter order must stay fixed.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < def_.parameters.size(); ++i)
        if (def_.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::layerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < def_.layers.size(); ++i)
        if (def_.layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Parameters and clips go first because conditions look up the former and states the latter.
void AnimatorController::compile() {
    std::set<std::string> names;
    for (std::size_t i = 0; i < def_.parameters.size(); ++i) {
        const ParameterDef& p = def_.parameters[i];
        if (p.name.empty()) fail(at("parameters", i), "a parameter needs a name");
        if (!names.insert(p.name).second)
            fail(at("parameters", i), "parameter '" + p.name + "' is defined twice");
        if (p.type == ParameterType::Float && !std::isfinite(p.defaultFloat))
            fail(at("parameters", i), "default must be a finite number");
    }

    // One set serves parameters, clips and then each layer's states in turn. Clearing it between
    // them lets a clip share a parameter's name and two layers use the same state name.
    names.clear();
    for (ClipDef& clip : def_.clips) {
        const std::string where = "clips." + clip.name;
        if (clip.name.empty()) fail("clips", "a clip needs a name");
        if (!names.insert(clip.name).second) fail(where, "clip '" + clip.name + "' is defined twice");
        if (!nonNegative(clip.duration)) fail(where + ".duration", "must not be negative");
        float end = 0.0f;
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            const TrackDef& track = clip.tracks[t];
            const std::string tw = at(where + ".tracks", t);
            if (std::none_of(track.axes.begin(), track.axes.end(), [](bool a) { return a; }))
                fail(tw + ".axis", "a track needs at least one axis");
            if (const std::string p = track.curve.problem(); !p.empty()) fail(tw + ".curve", p);
            end = std::max(end, track.curve.end());
        }
        // Zero means not given: the clip then lasts until its latest curve end, so curves ending
        // at 1.0 and 1.5 give 1.5.
        if (clip.duration == 0.0f) clip.duration = end;
    }

    if (def_.layers.empty()) fail("layers", "a controller needs at least one layer");
    std::set<std::string> layerNames;
    for (std::size_t li = 0; li < def_.layers.size(); ++li) {
        const LayerDef& ld = def_.layers[li];
        const std::string lw = at("layers", li);
        if (!layerNames.insert(ld.name).second) fail(lw, "layer '" + ld.name + "' is defined twice");
        if (ld.states.empty()) fail(lw + ".states", "a layer needs at least one state");

        // Without a named default the layer starts in state 0, which the check above guarantees to
        // exist.
        Layer layer{&ld, 0, {}, {}};
        auto stateIndex = [&](const std::string& s) {
            for (std::size_t i = 0; i < ld.states.size(); ++i)
                if (ld.states[i].name == s) return static_cast<int>(i);
            return -1;
        };
        names.clear();
        for (std::size_t si = 0; si < ld.states.size(); ++si) {
            const StateDef& sd = ld.states[si];
            const std::string sw = at(lw + ".states", si);
            if (sd.name.empty()) fail(sw, "a state needs a name");
            if (sd.name == kAnyState) fail(sw, "'*' stands for any state and cannot name one");
            if (!names.insert(sd.name).second) fail(sw, "state '" + sd.name + "' is defined twice");
            if (!nonNegative(sd.speed)) fail(sw + ".speed", "must not be negative");
            if (!nonNegative(sd.duration)) fail(sw + ".duration", "must not be negative");
            // A clip of -1 marks a state that plays nothing. The state's own duration, if not
            // zero, wins over the clip's: a 2-second state with a 1-second clip counts as 2
            // seconds long.
            State state{&sd, -1, sd.duration};
            if (!sd.clip.empty()) {
                const auto it = std::find_if(def_.clips.begin(), def_.clips.end(),
                                             [&](const ClipDef& c) { return c.name == sd.clip; });
                if (it == def_.clips.end()) fail(sw + ".clip", "unknown clip '" + sd.clip + "'");
                state.clip = static_cast<int>(it - def_.clips.begin());
                if (state.duration == 0.0f) state.duration = it->duration;
            }
            if (!sd.next.empty() && stateIndex(sd.next) < 0)
                fail(sw + ".next", "unknown state '" + sd.next + "'");
            // The follow-on state is entered at exit time 1, which a state of duration 0 could
            // never reach.
            if (!sd.next.empty() && state.duration == 0.0f)
                fail(sw + ".next",
                     "state '" + sd.name + "' never ends: give it a duration or a clip that ends");
            layer.states.push_back(state);
        }
        if (!ld.defaultState.empty()) {
            layer.defaultState = stateIndex(ld.defaultState);
            if (layer.defaultState < 0) fail(lw + ".default", "unknown state '" + ld.defaultState + "'");
        }

        std::vector<Transition> fromAny, fromStates;
        for (std::size_t ti = 0; ti < ld.transitions.size(); ++ti) {
            const TransitionDef& td = ld.transitions[ti];
            const std::string tw = at(lw + ".transitions", ti);
            // Here -1 has three meanings: any state as the source, an unknown name as the target,
            // and no exit time given.
            Transition tr{-1, stateIndex(td.to), {}, td.exitTime.value_or(-1.0f)};
            if (td.from != kAnyState) {
                tr.from = stateIndex(td.from);
                if (tr.from < 0) fail(tw + ".from", "unknown state '" + td.from + "'");
            }
            if (tr.to < 0) fail(tw + ".to", "unknown state '" + td.to + "'");
            if (td.exitTime && !nonNegative(*td.exitTime)) fail(tw + ".exitTime", "must not be negative");
            // Any-state transitions are let through, since they can leave states with and without
            // a duration; in the latter their exit time just never comes.
            if (td.exitTime && tr.from >= 0 &&
                layer.states[static_cast<std::size_t>(tr.from)].duration == 0.0f)
                fail(tw + ".exitTime",
                     "state '" + td.from + "' never ends: give it a duration or a clip that ends");
            // With neither, the transition would hold on every frame and the layer would leave the
            // state at once.
            if (!td.exitTime && td.conditions.empty())
                fail(tw, "a transition needs a condition or an exit time");
            for (std::size_t ci = 0; ci < td.conditions.size(); ++ci) {
                const ConditionDef& cd = td.conditions[ci];
                const std::string cw = at(tw + ".conditions", ci);
                const int p = parameterIndex(cd.parameter);
                if (p < 0) fail(cw + ".parameter", "unknown parameter '" + cd.parameter + "'");
                const ParameterType type = def_.parameters[static_cast<std::size_t>(p)].type;
                if (!fits(type, cd.kind))
                    fail(cw, "parameter '" + cd.parameter + "' is a " + parameterTypeName(type) +
                                 ": its conditions are " + conditionsFor(type));
                // Animator rounds this value to an integer for equality tests, which needs a
                // finite number.
                if (!std::isfinite(cd.threshold)) fail(cw, "the threshold must be a finite number");
                tr.conditions.push_back({p, cd.kind, cd.threshold});
            }
            (tr.from < 0 ? fromAny : fromStates).push_back(std::move(tr));
        }
        // A next state becomes an unconditional transition at the end of its state. Added last, it
        // yields to explicit transitions that hold in the same frame.
        for (std::size_t si = 0; si < ld.states.size(); ++si)
            if (!ld.states[si].next.empty())
                fromStates.push_back({static_cast<int>(si), stateIndex(ld.states[si].next), {}, 1.0f});
        // Animator takes the first transition that holds, so this order is the priority: any-state
        // ones, then those from a named state in definition order, then the next links.
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromStates.begin(), fromStates.end());
        layers_.push_back(std::move(layer));
    }
}

}  // namespace zibu::rt
