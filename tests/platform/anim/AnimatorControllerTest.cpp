/*
 * Checks how animator controllers are read from JSON: the values curves give, the length states
 * get, and the exact text of each error. Curves are tested through a whole controller holding a
 * single track, so the reader and the evaluation are covered together. The error cases each make
 * one change to the same valid controller and compare the full message, which names the place in
 * the JSON and the problem. Changing a message or the order of the checks therefore breaks these
 * tests.
 */
#include "platform/anim/AnimatorController.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

using namespace zibu;
using nlohmann::json;

namespace {

// One curve, a time in seconds and the value it must have then. The name becomes part of the
// test's name, so it must be unique in the suite and hold only letters and digits.
struct CurveCase {
    const char* name;
    json curve;
    float t;
    float expected;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

// Curves as content writes them, through a one-track clip.
TEST_P(Curves, EvaluateAsWritten) {
    // The braces matter: nlohmann reads a list of pairs that start with a string as an object, and
    // one more level of braces makes an array around it. The layer is there because a controller
    // without "layers" is refused.
    const json controller = {
        {"clips",
         {{"C", {{"tracks", {{{"property", "position"}, {"axis", "y"}, {"curve", GetParam().curve}}}}}}}},
        {"layers", {{{"states", {{{"name", "S"}, {"clip", "C"}}}}}}}};
    const auto c = rt::AnimatorController::fromJson(controller, "curve");
    EXPECT_NEAR(c->clips()[0].tracks[0].curve.evaluate(GetParam().t), GetParam().expected, 1e-5f);
}

// A sine at frequency 2 peaks after 0.125 s, a quarter period, and phase 0.25 gives the same peak
// at time 0, so phase counts in periods. The pulse has a 2 s period: 2.1 s is 0.05 of a period
// into the second one, inside the width of 0.1, and 2.3 s is 0.15 in, outside it. The ramp is
// halfway at 2 s, (1 + 3) / 2 = 2. Between keys the value is linear: at 1.25 it is 4 - 0.25 * 4 =
// 3. Outside their span, ramps and keys hold the end value.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, Curves,
    ::testing::Values(
        CurveCase{"Constant", {{"kind", "constant"}, {"value", 2}}, 7.0f, 2.0f},
        CurveCase{"SineQuarterPeriod", {{"kind", "sine"}, {"amplitude", 3}, {"frequency", 2}}, 0.125f, 3.0f},
        CurveCase{
            "SinePhase", {{"kind", "sine"}, {"amplitude", 3}, {"frequency", 2}, {"phase", 0.25}}, 0.0f, 3.0f},
        CurveCase{"PulseOn",
                  {{"kind", "pulse"}, {"amplitude", -1}, {"frequency", 0.5}, {"width", 0.1}},
                  2.1f,
                  -1.0f},
        CurveCase{"PulseOff",
                  {{"kind", "pulse"}, {"amplitude", -1}, {"frequency", 0.5}, {"width", 0.1}},
                  2.3f,
                  0.0f},
        CurveCase{"RampBeforeStart",
                  {{"kind", "ramp"}, {"from", 1}, {"to", 3}, {"start", 1}, {"duration", 2}},
                  0.5f,
                  1.0f},
        CurveCase{"RampMiddle",
                  {{"kind", "ramp"}, {"from", 1}, {"to", 3}, {"start", 1}, {"duration", 2}},
                  2.0f,
                  2.0f},
        CurveCase{"RampAfterEnd",
                  {{"kind", "ramp"}, {"from", 1}, {"to", 3}, {"start", 1}, {"duration", 2}},
                  9.0f,
                  3.0f},
        CurveCase{"KeysBetween", {{"kind", "keys"}, {"keys", {{0, 0}, {1, 4}, {2, 0}}}}, 1.25f, 3.0f},
        CurveCase{"KeysHeldAfter", {{"kind", "keys"}, {"keys", {{0.5, 1}, {1, 4}}}}, 5.0f, 4.0f},
        CurveCase{"KeysHeldBefore", {{"kind", "keys"}, {"keys", {{0.5, 1}, {1, 4}}}}, 0.0f, 1.0f}),
    [](const auto& i) { return std::string(i.param.name); });

// A keys curve ends at its last key, here 0.8 s, while a sine has no end and gives 0. State C
// plays the same endless wave, but its own duration of 2 gives it an end, which is what allows it
// a "next".
TEST(AnimatorController, DurationsComeFromTheClipsUnlessGiven) {
    const auto c = rt::AnimatorController::fromText(R"({
      "clips": {"Keys": {"tracks": [{"property": "scale", "axis": "xyz",
                                     "curve": {"kind": "keys", "keys": [[0, 0], [0.8, 1]]}}]},
                "Wave": {"tracks": [{"property": "scale", "axis": "y",
                                     "curve": {"kind": "sine", "amplitude": 1, "frequency": 1}}]}},
      "layers": [{"states": [{"name": "A", "clip": "Keys"}, {"name": "B", "clip": "Wave"},
                             {"name": "C", "clip": "Wave", "duration": 2, "next": "A"}]}]
    })",
                                                    "durations");
    const auto& states = c->layers()[0].states;
    EXPECT_FLOAT_EQ(states[0].duration, 0.8f);
    EXPECT_FLOAT_EQ(states[1].duration, 0.0f);  // endless
    EXPECT_FLOAT_EQ(states[2].duration, 2.0f);
}

// A valid controller, one change to it, and the exact error it must give.
const char* kValid = R"({
  "parameters": [{"name": "Feliz", "type": "bool"}, {"name": "Saltar", "type": "trigger"}],
  "clips": {"Salto": {"loop": false, "tracks": [{"target": "Cuerpo", "property": "position", "axis": "y",
                                                  "curve": {"kind": "keys", "keys": [[0, 0], [0.5, 1]]}}]},
            "Respirar": {"tracks": [{"property": "scale", "axis": "y",
                                     "curve": {"kind": "sine", "amplitude": 0.1, "frequency": 1}}]}},
  "layers": [{"name": "Base", "default": "Quieto",
              "states": [{"name": "Quieto", "clip": "Respirar"}, {"name": "Salto", "clip": "Salto", "next": "Quieto"}],
              "transitions": [{"from": "Quieto", "to": "Salto", "conditions": [{"parameter": "Saltar"}]},
                              {"from": "*", "to": "Quieto", "conditions": [{"parameter": "Feliz", "is": true}]}]}]
})";

// The pointer may name a key that does not exist yet: assigning through it adds the key, which is
// how the cases for an unknown key and for a second comparison work.
struct ErrorCase {
    const char* name;
    const char* pointer;  // JSON pointer of the change
    json value;           // null removes it
    const char* message;  // after "Animator controller 'pet': "
};

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameWhereAndWhat) {
    // Parsed anew for each case, so one case's change cannot reach the next.
    json j = json::parse(kValid);
    const json::json_pointer at(GetParam().pointer);
    // Removal goes through the parent, since a value cannot erase itself. For "/layers" the parent
    // pointer is the root of the document. As null stands for removal, no case can write a JSON
    // null.
    if (GetParam().value.is_null())
        j[at.parent_pointer()].erase(at.back());
    else
        j[at] = GetParam().value;
    // A try block instead of EXPECT_THROW because the message is compared too. An error of another
    // type is not caught here and fails the test through gtest.
    try {
        rt::AnimatorController::fromJson(j, "pet");
        ADD_FAILURE() << "no error";
    } catch (const rt::AnimatorControllerError& e) {
        EXPECT_EQ(e.what(), std::string("Animator controller 'pet': ") + GetParam().message);
    }
}

// Places give array items by index and clips by name. Types are not converted: "0.5" is no number
// and 0 is no false. Key times must strictly increase, so moving the second key to 0, the time of
// the first, is refused. Renaming state 1 to 'Quieto' also leaves a transition pointing at a
// missing 'Salto', yet the duplicate is what gets reported, so states are checked before
// transitions. 'Quieto' plays an endless sine, which is why an exit time on it is an error.
INSTANTIATE_TEST_SUITE_P(
    AnimatorController, Errors,
    ::testing::Values(
        ErrorCase{"UnknownStateInATransition", "/layers/0/transitions/0/to", "Volar",
                  "layers[0].transitions[0].to: unknown state 'Volar'"},
        ErrorCase{"UnknownParameter", "/layers/0/transitions/1/conditions/0/parameter", "Triste",
                  "layers[0].transitions[1].conditions[0].parameter: unknown parameter 'Triste'"},
        ErrorCase{"ConditionOfTheWrongKind", "/layers/0/transitions/0/conditions/0/parameter", "Feliz",
                  "layers[0].transitions[0].conditions[0]: parameter 'Feliz' is a bool: its conditions are "
                  "true or false"},
        ErrorCase{"TwoComparisons", "/layers/0/transitions/1/conditions/0/less", 1,
                  "layers[0].transitions[1].conditions[0]: a condition takes one of is, greater, less, "
                  "equals or notEquals"},
        ErrorCase{"NumberOfTheWrongType", "/clips/Salto/tracks/0/curve/keys/1/0", "0.5",
                  "clips.Salto.tracks[0].curve.keys[1]: expected a number"},
        ErrorCase{"FlagOfTheWrongType", "/clips/Salto/loop", 0, "clips.Salto.loop: expected true or false"},
        ErrorCase{"UnknownKey", "/layers/0/states/1/clp", "Salto", "layers[0].states[1]: unknown key 'clp'"},
        ErrorCase{"UnknownDefaultState", "/layers/0/default", "Dormido",
                  "layers[0].default: unknown state 'Dormido'"},
        ErrorCase{"UnknownClip", "/layers/0/states/1/clip", "Vuelo",
                  "layers[0].states[1].clip: unknown clip 'Vuelo'"},
        ErrorCase{"UnknownParameterType", "/parameters/0/type", "texto",
                  "parameters[0].type: unknown type 'texto' (float, int, bool or trigger)"},
        ErrorCase{"DuplicateState", "/layers/0/states/1/name", "Quieto",
                  "layers[0].states[1]: state 'Quieto' is defined twice"},
        ErrorCase{"KeysOutOfOrder", "/clips/Salto/tracks/0/curve/keys/1/0", 0,
                  "clips.Salto.tracks[0].curve: key times must increase"},
        ErrorCase{"BadAxis", "/clips/Salto/tracks/0/axis", "yw",
                  "clips.Salto.tracks[0].axis: expected some of x, y and z, each once, not 'yw'"},
        ErrorCase{"UnknownCurveKind", "/clips/Salto/tracks/0/curve/kind", "bezier",
                  "clips.Salto.tracks[0].curve.kind: unknown curve kind 'bezier' (constant, sine, pulse, "
                  "ramp or keys)"},
        ErrorCase{
            "NextAfterAnEndlessClip", "/layers/0/states/1/clip", "Respirar",
            "layers[0].states[1].next: state 'Salto' never ends: give it a duration or a clip that ends"},
        ErrorCase{"ExitTimeOfAnEndlessState", "/layers/0/transitions/0/exitTime", 1,
                  "layers[0].transitions[0].exitTime: state 'Quieto' never ends: give it a duration or a "
                  "clip that ends"},
        ErrorCase{"TransitionThatWouldAlwaysFire", "/layers/0/transitions/0/conditions", nullptr,
                  "layers[0].transitions[0]: a transition needs a condition or an exit time"},
        ErrorCase{"NegativeSpeed", "/layers/0/states/0/speed", -1,
                  "layers[0].states[0].speed: must not be negative"},
        ErrorCase{"NoLayers", "/layers", nullptr, "top level: missing \"layers\""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AnimatorController, TextThatIsNotJsonAndMissingContentAreErrorsToo) {
    // Broken JSON must surface as the controller's own error type and not as nlohmann's, so a
    // caller has one type to catch for bad text and for a file that cannot be found.
    EXPECT_THROW(rt::AnimatorController::fromText("{\"layers\": [", "broken"), rt::AnimatorControllerError);
    EXPECT_THROW(rt::AnimatorController::fromContent("/nonexistent", "pet.json"),
                 rt::AnimatorControllerError);
}

}  // namespace
