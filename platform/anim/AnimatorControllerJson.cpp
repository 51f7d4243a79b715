// Reading an AnimatorController from its JSON form: every key is checked here; names and numbers
// are checked by the controller itself.
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.hpp"
#include "platform/services/Content.hpp"

namespace zibu::rt {

namespace {

using nlohmann::json;

// Walks the parsed JSON from the top down, controller() calling layer(), layer() calling state()
// and transition(), and fills plain definition structs in which references are still names. The
// `where` argument carries the path of the value being read, such as layers[0].states[2].clip, so
// that an error can point at it. Nothing is recovered or collected: the first bad value throws out
// of the whole read.
class Reader {
  public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    // Being noreturn, it can end a branch of a function that returns a value, as need() does, and
    // code after a failed check can rely on that check.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw AnimatorControllerError("Animator controller '" + name_ + "': " + where + ": " + what);
    }

    // An object whose keys are all among `allowed`.
    void object(const json& j, const std::string& where, std::initializer_list<const char*> allowed) const {
        // Runs before the key loop, and in the readers that call this first it also guarantees
        // that the later find() calls look into a real object.
        if (!j.is_object()) fail(where, "expected an object");
        // A misspelt optional key would otherwise go unnoticed and leave its default in force, so
        // one key outside the list is enough to fail.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) fail(where, "unknown key '" + it.key() + "'");
        }
    }
    // Returns a pointer into `j`, valid only while that document lives unchanged. An explicit null
    // counts as present: {"clip": null} yields a pointer, and the type check that follows rejects
    // it, so null is no way to ask for the default.
    const json* find(const json& j, const char* key) const {
        const auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    // Like find(), but absence is an error. The reference returned points into `j`, not to a copy.
    const json& need(const json& j, const std::string& where, const char* key) const {
        if (const json* v = find(j, key)) return *v;
        fail(where, std::string("missing \"") + key + "\"");
    }
    std::string text(const json& j, const std::string& where) const {
        if (!j.is_string()) fail(where, "expected a string");
        return j.get<std::string>();
    }
    // Whole and decimal numbers are both accepted, so 1 and 1.0 read the same. The finiteness
    // check matters for JSON values built in code, which can hold a NaN.
    float number(const json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) fail(where, "expected a finite number");
        return static_cast<float>(v);
    }
    int integer(const json& j, const std::string& where) const {
        // Goes by how the number is stored, not by its value: 2 passes, while 2.0 is held as a
        // floating-point number and is refused.
        if (!j.is_number_integer()) fail(where, "expected a whole number");
        return j.get<int>();
    }
    bool boolean(const json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where, "expected true or false");
        return j.get<bool>();
    }
    const json& array(const json& j, const std::string& where) const {
        if (!j.is_array()) fail(where, "expected an array");
        return j;
    }
    // The default stands in for an absent key only. A key that is present with the wrong type
    // still fails, with the key added to the path.
    float numberOr(const json& j, const std::string& where, const char* key, float def) const {
        const json* v = find(j, key);
        return v ? number(*v, where + "." + key) : def;
    }
    // An absent key gives an empty string, which the definitions read as not set, for example a
    // state without a clip or a next state.
    std::string textOr(const json& j, const std::string& where, const char* key) const {
        const json* v = find(j, key);
        return v ? text(*v, where + "." + key) : std::string();
    }

    ParameterDef parameter(const json& j, const std::string& where) const {
        object(j, where, {"name", "type", "default"});
        ParameterDef p;
        p.name = text(need(j, where, "name"), where + ".name");
        // The type has to be known before the default is read, because it decides which JSON type
        // the default may have and which field receives it.
        const std::string type = text(need(j, where, "type"), where + ".type");
        if (type == "float")
            p.type = ParameterType::Float;
        else if (type == "int")
            p.type = ParameterType::Int;
        else if (type == "bool")
            p.type = ParameterType::Bool;
        else if (type == "trigger")
            p.type = ParameterType::Trigger;
        else
            fail(where + ".type", "unknown type '" + type + "' (float, int, bool or trigger)");
        // Without this key the zero or false from ParameterDef stays. An int parameter with
        // "default": 1.5 fails here instead of being rounded.
        if (const json* d = find(j, "default")) {
            const std::string dw = where + ".default";
            switch (p.type) {
                case ParameterType::Float:
                    p.defaultFloat = number(*d, dw);
                    break;
                case ParameterType::Int:
                    p.defaultInt = integer(*d, dw);
                    break;
                case ParameterType::Bool:
                    p.defaultBool = boolean(*d, dw);
                    break;
                case ParameterType::Trigger:
                    // The key itself is the error for a trigger, whatever its value, so even
                    // "default": false is refused.
                    fail(dw, "a trigger has no default");
            }
        }
        return p;
    }

    Curve curve(const json& j, const std::string& where) const {
        // The allowed keys depend on the kind, so object() can't run until the kind is read. This
        // check comes first so that a curve written as, say, a number is reported as a wrong type
        // and not as a missing "kind".
        if (!j.is_object()) fail(where, "expected an object");
        Curve c;
        const std::string kind = text(need(j, where, "kind"), where + ".kind");
        if (kind == "constant") {
            object(j, where, {"kind", "value"});
            c.kind = CurveKind::Constant;
            c.value = number(need(j, where, "value"), where + ".value");
        } else if (kind == "sine" || kind == "pulse") {
            // The two kinds share their fields except width, so a sine given a width is refused as
            // having an unknown key.
            if (kind == "sine")
                object(j, where, {"kind", "amplitude", "frequency", "phase"});
            else
                object(j, where, {"kind", "amplitude", "frequency", "phase", "width"});
            c.kind = kind == "sine" ? CurveKind::Sine : CurveKind::Pulse;
            c.amplitude = number(need(j, where, "amplitude"), where + ".amplitude");
            c.frequency = number(need(j, where, "frequency"), where + ".frequency");
            c.phase = numberOr(j, where, "phase", 0.0f);
            // For a sine this always yields 0.5, since the key check above has already ruled the
            // key out, and evaluate() doesn't use width for that kind.
            c.width = numberOr(j, where, "width", 0.5f);
        } else if (kind == "ramp") {
            object(j, where, {"kind", "from", "to", "start", "duration"});
            c.kind = CurveKind::Ramp;
            // Only the target value and the duration are required. {"kind": "ramp", "to": 1,
            // "duration": 2} therefore rises from 0 to 1 over the first two seconds.
            c.from = numberOr(j, where, "from", 0.0f);
            c.to = number(need(j, where, "to"), where + ".to");
            c.start = numberOr(j, where, "start", 0.0f);
            c.duration = number(need(j, where, "duration"), where + ".duration");
        } else if (kind == "keys") {
            object(j, where, {"kind", "keys"});
            c.kind = CurveKind::Keys;
            const std::string kw = where + ".keys";
            const json& keys = array(need(j, where, "keys"), kw);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const std::string iw = kw + "[" + std::to_string(i) + "]";
                // The size is checked before the two elements are indexed. Whether the times
                // increase is not looked at here; Curve::problem() tests that.
                if (!keys[i].is_array() || keys[i].size() != 2) fail(iw, "expected [time, value]");
                // Time goes into x and value into y, the order Curve::evaluate() and Curve::end()
                // rely on.
                c.keys.emplace_back(number(keys[i][0], iw), number(keys[i][1], iw));
            }
        } else {
            fail(where + ".kind", "unknown curve kind '" + kind + "' (constant, sine, pulse, ramp or keys)");
        }
        return c;
    }

    TrackDef track(const json& j, const std::string& where) const {
        object(j, where, {"target", "property", "axis", "curve"});
        TrackDef t;
        t.target = textOr(j, where, "target");
        const std::string prop = text(need(j, where, "property"), where + ".property");
        if (prop == "position")
            t.property = TrackProperty::Position;
        else if (prop == "rotation")
            t.property = TrackProperty::Rotation;
        else if (prop == "scale")
            t.property = TrackProperty::Scale;
        else
            fail(where + ".property", "unknown property '" + prop + "' (position, rotation or scale)");
        const std::string axis = text(need(j, where, "axis"), where + ".axis");
        // TrackDef starts with y set, so the flags must be cleared first; otherwise a track with
        // axis "x" would drive y as well.
        t.axes = {false, false, false};
        for (char a : axis) {
            // The range test comes first so that the subtraction gives an index from 0 to 2 before
            // the array is read. "xz" sets flags 0 and 2, while "xx" fails on its second letter
            // because flag 0 is already set.
            if (a < 'x' || a > 'z' || t.axes[static_cast<std::size_t>(a - 'x')])
                fail(where + ".axis", "expected some of x, y and z, each once, not '" + axis + "'");
            t.axes[static_cast<std::size_t>(a - 'x')] = true;
        }
        t.curve = curve(need(j, where, "curve"), where + ".curve");
        return t;
    }

    // The name is passed in because it is the clip's key in the "clips" object, not a field of the
    // clip; a "name" inside the clip is an unknown key.
    ClipDef clip(const std::string& name, const json& j, const std::string& where) const {
        object(j, where, {"duration", "loop", "tracks"});
        ClipDef c;
        c.name = name;
        c.duration = numberOr(j, where, "duration", 0.0f);
        // Read only when present, so that a clip without it keeps the looping default of ClipDef.
        if (const json* loop = find(j, "loop")) c.loop = boolean(*loop, where + ".loop");
        const std::string tw = where + ".tracks";
        // Required even for a clip that moves nothing, which can give an empty array.
        const json& tracks = array(need(j, where, "tracks"), tw);
        for (std::size_t i = 0; i < tracks.size(); ++i)
            c.tracks.push_back(track(tracks[i], tw + "[" + std::to_string(i) + "]"));
        return c;
    }

    ConditionDef condition(const json& j, const std::string& where) const {
        object(j, where, {"parameter", "is", "greater", "less", "equals", "notEquals"});
        ConditionDef c;
        c.parameter = text(need(j, where, "parameter"), where + ".parameter");
        // One key is the parameter, which leaves room for a single test. {"parameter": "Vida",
        // "greater": 1, "less": 5} has three keys and fails; a range needs two conditions on the
        // transition.
        if (j.size() > 2) fail(where, "a condition takes one of is, greater, less, equals or notEquals");
        if (const json* is = find(j, "is")) {
            c.kind = boolean(*is, where + ".is") ? ConditionKind::True : ConditionKind::False;
        } else {
            static const std::pair<const char*, ConditionKind> kinds[] = {
                {"greater", ConditionKind::Greater},
                {"less", ConditionKind::Less},
                {"equals", ConditionKind::Equals},
                {"notEquals", ConditionKind::NotEqual}};
            // At most one of these keys can be present after the size check. If none is, the
            // condition keeps the Trigger kind it started with, which is how {"parameter":
            // "Saltar"} becomes a trigger test.
            for (const auto& [key, kind] : kinds)
                if (const json* v = find(j, key)) {
                    c.kind = kind;
                    c.threshold = number(*v, where + "." + key);
                }
        }
        return c;
    }

    TransitionDef transition(const json& j, const std::string& where) const {
        object(j, where, {"from", "to", "conditions", "exitTime"});
        TransitionDef t;
        t.from = text(need(j, where, "from"), where + ".from");
        t.to = text(need(j, where, "to"), where + ".to");
        // An absent key leaves the optional empty, which differs from an exit time of 0: only the
        // latter is a time condition at all.
        if (const json* e = find(j, "exitTime")) t.exitTime = number(*e, where + ".exitTime");
        if (const json* cs = find(j, "conditions")) {
            const std::string cw = where + ".conditions";
            array(*cs, cw);
            for (std::size_t i = 0; i < cs->size(); ++i)
                t.conditions.push_back(condition((*cs)[i], cw + "[" + std::to_string(i) + "]"));
        }
        return t;
    }

    // Clip and next state are stored as plain names here; no lookup is made, so a state may name
    // one that appears later in the array.
    StateDef state(const json& j, const std::string& where) const {
        object(j, where, {"name", "clip", "speed", "duration", "next"});
        StateDef s;
        s.name = text(need(j, where, "name"), where + ".name");
        s.clip = textOr(j, where, "clip");
        s.speed = numberOr(j, where, "speed", 1.0f);
        s.duration = numberOr(j, where, "duration", 0.0f);
        s.next = textOr(j, where, "next");
        return s;
    }

    LayerDef layer(const json& j, const std::string& where) const {
        object(j, where, {"name", "default", "blending", "states", "transitions"});
        LayerDef l;
        l.name = textOr(j, where, "name");
        l.defaultState = textOr(j, where, "default");
        // Without this key the layer keeps Override, the default of LayerDef.
        if (const json* b = find(j, "blending")) {
            const std::string mode = text(*b, where + ".blending");
            if (mode == "override")
                l.blending = LayerBlending::Override;
            else if (mode == "additive")
                l.blending = LayerBlending::Additive;
            else
                fail(where + ".blending", "unknown blending '" + mode + "' (override or additive)");
        }
        const std::string sw = where + ".states";
        const json& states = array(need(j, where, "states"), sw);
        // The order of the array is kept, and it matters: the first state is the default when the
        // layer names none.
        for (std::size_t i = 0; i < states.size(); ++i)
            l.states.push_back(state(states[i], sw + "[" + std::to_string(i) + "]"));
        if (const json* ts = find(j, "transitions")) {
            const std::string tw = where + ".transitions";
            array(*ts, tw);
            // Order is kept here too, as it decides which transition is tried first.
            for (std::size_t i = 0; i < ts->size(); ++i)
                l.transitions.push_back(transition((*ts)[i], tw + "[" + std::to_string(i) + "]"));
        }
        return l;
    }

    // Only "layers" is required. A controller without parameters or clips reads as one with empty
    // lists.
    AnimatorControllerDef controller(const json& j) const {
        object(j, "top level", {"parameters", "clips", "layers"});
        AnimatorControllerDef d;
        if (const json* ps = find(j, "parameters")) {
            array(*ps, "parameters");
            for (std::size_t i = 0; i < ps->size(); ++i)
                d.parameters.push_back(parameter((*ps)[i], "parameters[" + std::to_string(i) + "]"));
        }
        if (const json* cs = find(j, "clips")) {
            // Checked directly and not through object(), because the keys are clip names and so
            // can't be compared with a fixed list.
            if (!cs->is_object()) fail("clips", "expected an object of clips by name");
            // nlohmann::json keeps object keys sorted, so clips end up in name order, not in the
            // order of the text. A clip's index can shift when another clip is added.
            for (auto it = cs->begin(); it != cs->end(); ++it)
                d.clips.push_back(clip(it.key(), it.value(), "clips." + it.key()));
        }
        const json& layers = array(need(j, "top level", "layers"), "layers");
        for (std::size_t i = 0; i < layers.size(); ++i)
            d.layers.push_back(layer(layers[i], "layers[" + std::to_string(i) + "]"));
        return d;
    }

  private:
    std::string name_;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& json,
                                                                       std::string name) {
    // The reader takes a copy of the name, which leaves the original intact for the move into the
    // controller below.
    AnimatorControllerDef def = Reader(name).controller(json);
    // The constructor does the second half of the checking, on references and ranges, and throws
    // the same error type as the reader.
    return std::make_shared<const AnimatorController>(std::move(def), std::move(name));
}

std::shared_ptr<const AnimatorController> AnimatorController::fromText(std::string_view text,
                                                                       std::string name) {
    // The final false turns off the parser's exceptions; a syntax error gives a discarded value
    // instead, which the next line turns into this controller's own error type.
    const json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) Reader(name).fail("text", "not valid JSON");
    return fromJson(parsed, std::move(name));
}

std::shared_ptr<const AnimatorController> AnimatorController::fromContent(const std::filesystem::path& folder,
                                                                          const std::string& file) {
    json parsed;
    try {
        // Only the load sits inside the try block. Errors from fromJson() already have the right
        // type and pass through unchanged.
        parsed = loadContent(folder, file);
    } catch (const ContentError& e) {
        throw AnimatorControllerError(e.what());
    }
    // The file name doubles as the controller's name, so later error messages point to the file.
    return fromJson(parsed, file);
}

}  // namespace zibu::rt
