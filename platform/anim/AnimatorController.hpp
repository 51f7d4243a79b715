#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Curve.hpp"

namespace zibu::rt {

enum class ParameterType { Float, Int, Bool, Trigger };
const char* parameterTypeName(ParameterType type);

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// Bool parameters take True or False, triggers Trigger, floats Greater or Less, ints any of the four
// comparisons.
enum class ConditionKind { True, False, Greater, Less, Equals, NotEqual, Trigger };

struct ConditionDef {
    std::string parameter;
    ConditionKind kind = ConditionKind::Trigger;
    float threshold = 0.0f;  // Greater, Less, Equals, NotEqual
};

inline constexpr std::string_view kAnyState = "*";

// Fires when all its conditions hold and, with an exit time, once the state it leaves has reached
// that normalized time (1 = played once). Triggers among its conditions are consumed when it fires.
struct TransitionDef {
    std::string from;  // a state of the layer, or kAnyState
    std::string to;
    std::vector<ConditionDef> conditions;
    std::optional<float> exitTime;
};

enum class TrackProperty { Position, Rotation, Scale };

// One curve driving one property of a part: position offset (units), rotation (Euler degrees, applied
// about Z, then X, then Y of the part's rest rotation), or scale (a fraction of the rest scale:
// -0.2 is 80 %). The curve is added on every axis set in `axes`.
struct TrackDef {
    std::string target;  // a child of the animator's object: a name searched depth-first, or a path
                         // "a/b"; empty is the animator's object itself
    TrackProperty property = TrackProperty::Position;
    std::array<bool, 3> axes{false, true, false};
    Curve curve;
};

struct ClipDef {
    std::string name;
    float duration = 0.0f;  // 0: the end of its last ramp or keys; a clip of only endless curves has none
    bool loop = true;       // repeats every duration; otherwise it holds its last pose
    std::vector<TrackDef> tracks;
};

struct StateDef {
    std::string name;
    std::string clip;       // empty: a state that moves nothing
    float speed = 1.0f;     // clip seconds per second, >= 0
    float duration = 0.0f;  // in clip seconds; 0: the clip's. Normalized time is time / duration
    std::string next;       // if set, the state goes there once it has played through (exit time 1)
};

// Layers apply in order; where two animate the same property axis of a part, an Override layer
// replaces what the layers before it made and an Additive layer adds to it. Within one clip,
// tracks on the same property axis add up.
enum class LayerBlending { Override, Additive };

struct LayerDef {
    std::string name;
    std::string defaultState;  // empty: the first state
    LayerBlending blending = LayerBlending::Override;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;  // any-state ones are tried first, then in order
};

struct AnimatorControllerDef {
    std::vector<ParameterDef> parameters;
    std::vector<ClipDef> clips;
    std::vector<LayerDef> layers;
};

// A controller that failed its checks: the message names the controller, where, and what is wrong.
struct AnimatorControllerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The shared, checked definition of an animation state machine; every Animator using it keeps its own
// parameters and states.
//
// JSON form (every key is checked; unknown ones are errors):
//   {"parameters": [{"name": "Feliz", "type": "bool", "default": false},   // bool, float, int, trigger
//                   {"name": "Saltar", "type": "trigger"}],
//    "clips": {"Rebote": {"duration": 0.5, "loop": false,
//                         "tracks": [{"target": "Cuerpo", "property": "position", "axis": "y",
//                                     "curve": {"kind": "keys", "keys": [[0, 0], [0.25, 0.3], [0.5, 0]]}}]}},
//    "layers": [{"name": "Base", "default": "Quieto", "blending": "override",     // or "additive"
//                "states": [{"name": "Quieto"}, {"name": "Triste"},
//                           {"name": "Salto", "clip": "Rebote", "next": "Quieto"}],
//                "transitions": [{"from": "Quieto", "to": "Salto", "conditions": [{"parameter": "Saltar"}]},
//                                {"from": "*", "to": "Triste", "conditions": [{"parameter": "Feliz", "is":
//                                false}]},
//                                {"from": "Triste", "to": "Quieto", "exitTime": 2,
//                                 "conditions": [{"parameter": "Feliz", "is": true}]}]}]}
// Conditions: {"parameter": p} for a trigger, "is": true/false for a bool, "greater"/"less": n for a
// float or int, "equals"/"notEquals": n for an int. Curves: {"kind": "constant", "value"},
// {"kind": "sine", "amplitude", "frequency", "phase"}, {"kind": "pulse", "amplitude", "frequency",
// "phase", "width"}, {"kind": "ramp", "from", "to", "start", "duration"}, {"kind": "keys", "keys"}.
// States also take "speed" and "duration"; "axis" is any of x, y, z together ("xyz").
class AnimatorController {
  public:
    // Checks every reference and number; throws AnimatorControllerError.
    explicit AnimatorController(AnimatorControllerDef def, std::string name = "controller");
    AnimatorController(const AnimatorController&) = delete;  // the checked form points into def_
    AnimatorController& operator=(const AnimatorController&) = delete;
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& json, std::string name);
    static std::shared_ptr<const AnimatorController> fromText(std::string_view text, std::string name);
    // content/<file> through the content loader; a parse error is an AnimatorControllerError too.
    static std::shared_ptr<const AnimatorController> fromContent(const std::filesystem::path& folder,
                                                                 const std::string& file);

    const std::string& name() const { return name_; }
    const AnimatorControllerDef& def() const { return def_; }
    int parameterIndex(std::string_view name) const;  // -1 if none
    int layerIndex(std::string_view name) const;      // -1 if none

    // The checked form the Animator runs, with every name resolved to an index.
    struct Condition {
        int parameter;
        ConditionKind kind;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;  // < 0: none
    };
    struct State {
        const StateDef* def;
        int clip;        // -1: none
        float duration;  // 0: none
    };
    struct Layer {
        const LayerDef* def;
        int defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;  // any-state ones first
    };
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<ClipDef>& clips() const { return def_.clips; }  // durations filled in

  private:
    void compile();
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;

    AnimatorControllerDef def_;
    std::string name_;
    std::vector<Layer> layers_;
};

}  // namespace zibu::rt
