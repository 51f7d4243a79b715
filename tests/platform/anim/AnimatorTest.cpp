/*
 * Runs an animator on a small pet and checks the state of its layers and the placement of the
 * parts it moves. The fixture builds the scene from a controller's JSON and runs one frame; the
 * tests then change parameters or play states, advance frames and look at the result. Expected
 * poses are worked out from the rest pose, because tracks change a part relative to where it
 * rests. Timings count frames of 1/60 s, and entering a state takes one frame of its own.
 */
#include "platform/anim/Animator.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using nlohmann::json;
using zibu::test::EngineFixture;

namespace {

// States without a clip leave the pet at rest, so most transitions can be tested by state name
// alone. 'Salto' lasts 0.5 s with its top at 0.25 s and leaves through "next". No transition leads
// to 'Inclinado', which is reached by play. A target can be a bare name or a path: 'Cuerpo' and
// 'Base/Cuerpo' are the same part. The order of the transitions matters to the tests: the one from
// "*" is last and must still win.
const char* kPet = R"({
  "parameters": [{"name": "Feliz", "type": "bool"}, {"name": "Velocidad", "type": "float", "default": 0},
                 {"name": "Nivel", "type": "int"}, {"name": "Saltar", "type": "trigger"},
                 {"name": "Dormir", "type": "bool"}],
  "clips": {
    "Salto": {"loop": false, "tracks": [{"target": "Cuerpo", "property": "position", "axis": "y",
                                         "curve": {"kind": "keys", "keys": [[0, 0], [0.25, 0.5], [0.5, 0]]}}]},
    "Inclinar": {"tracks": [{"target": "Cabeza", "property": "rotation", "axis": "z",
                             "curve": {"kind": "constant", "value": 30}},
                            {"target": "Base/Cuerpo", "property": "scale", "axis": "y",
                             "curve": {"kind": "constant", "value": -0.2}}]}
  },
  "layers": [{"name": "Base", "default": "Quieto",
    "states": [{"name": "Quieto"}, {"name": "Feliz"}, {"name": "Rapido"}, {"name": "Nivel2"},
               {"name": "Salto", "clip": "Salto", "next": "Quieto"}, {"name": "Dormido", "duration": 1},
               {"name": "Inclinado", "clip": "Inclinar"}],
    "transitions": [
      {"from": "Dormido", "to": "Quieto", "conditions": [{"parameter": "Dormir", "is": false}]},
      {"from": "Quieto", "to": "Feliz", "conditions": [{"parameter": "Feliz", "is": true}]},
      {"from": "Feliz", "to": "Quieto", "conditions": [{"parameter": "Feliz", "is": false}]},
      {"from": "Quieto", "to": "Rapido", "conditions": [{"parameter": "Velocidad", "greater": 0.5}]},
      {"from": "Rapido", "to": "Quieto", "conditions": [{"parameter": "Velocidad", "less": 0.5}]},
      {"from": "Quieto", "to": "Nivel2", "conditions": [{"parameter": "Nivel", "equals": 2}]},
      {"from": "Nivel2", "to": "Quieto", "conditions": [{"parameter": "Nivel", "notEquals": 2}]},
      {"from": "Quieto", "to": "Salto", "conditions": [{"parameter": "Saltar"}]},
      {"from": "*", "to": "Dormido", "conditions": [{"parameter": "Dormir", "is": true}]}]}]
})";

// Neither rest value is zero or identity, so a track that replaced the rest pose instead of
// building on it would show.
const glm::vec3 kBodyRest{0, 1, 0};
const glm::quat kHeadRest = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));

// A pet "Pet" with parts Base/Cuerpo and Cabeza, animated by the given controller.
class AnimatorTest : public EngineFixture {
  protected:
    // The lambda holds its own copy of the controller handle, so it does not depend on this call's
    // locals. The function returns void, as ASSERT macros need, and leaves the animator in a
    // member.
    void load(const std::string& controllerJson) {
        auto controller = rt::AnimatorController::fromText(controllerJson, "test");
        engine->registerScene("S", [controller](rt::Scene& s) {
            auto& pet = s.createObject("Pet");
            auto& body = pet.addChild("Base").addChild("Cuerpo");
            body.transform().position = kBodyRest;
            body.transform().scale = {2, 2, 2};
            pet.addChild("Cabeza").transform().rotation = kHeadRest;
            pet.addComponent<rt::Animator>(rt::AnimatorDef{controller});
        });
        ASSERT_TRUE(engine->loadInitialScene("S"));
        // Lets the animator start and apply its default states, so a test can check a pose right
        // after load.
        frames(1);
        animator = engine->activeScene()->findFirst<rt::Animator>();
    }
    rt::Transform& part(const std::string& name) { return engine->activeScene()->find(name)->transform(); }

    // Owned by the scene. It is set by load and must not be used before it.
    rt::Animator* animator = nullptr;
};

// Steps of parameter changes, each followed by a frame and the state it must leave the layer in.
struct Step {
    std::function<void(rt::Animator&)> change;
    const char* state;
};
struct ConditionCase {
    const char* name;
    std::vector<Step> steps;
};

// AnimatorTest is already a gtest fixture, so only the parameter interface is added to it.
class Conditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, EachKindMovesTheLayerAndBack) {
    load(kPet);
    // The whole run of states is collected and compared once at the end, so a failure shows the
    // full path and not just the first wrong step.
    std::vector<std::string> expected, seen;
    for (const Step& step : GetParam().steps) {
        step.change(*animator);
        frames(1);
        expected.push_back(step.state);
        seen.push_back(animator->currentStateName(0));
    }
    EXPECT_EQ(seen, expected);
}

// In AnyState, 'Feliz' stays true through the sleep, so waking gives 'Quieto' in one frame and
// 'Feliz' in the next, as a layer takes one transition per frame. The trigger case sets 'Saltar'
// in 'Feliz', where no transition asks for it; it stays set through the move to 'Quieto' and fires
// a frame later.
INSTANTIATE_TEST_SUITE_P(
    Animator, Conditions,
    ::testing::Values(ConditionCase{"Bool",
                                    {{[](rt::Animator& a) { a.setBool("Feliz", true); }, "Feliz"},
                                     {[](rt::Animator& a) { a.setBool("Feliz", false); }, "Quieto"}}},
                      ConditionCase{"FloatGreaterAndLess",
                                    {{[](rt::Animator& a) { a.setFloat("Velocidad", 0.5f); },
                                      "Quieto"},  // neither at the threshold
                                     {[](rt::Animator& a) { a.setFloat("Velocidad", 0.7f); }, "Rapido"},
                                     {[](rt::Animator& a) { a.setFloat("Velocidad", 0.2f); }, "Quieto"}}},
                      ConditionCase{"IntEqualsAndNotEquals",
                                    {{[](rt::Animator& a) { a.setInteger("Nivel", 2); }, "Nivel2"},
                                     {[](rt::Animator& a) { a.setInteger("Nivel", 3); }, "Quieto"}}},
                      ConditionCase{"AnyState",
                                    {{[](rt::Animator& a) { a.setBool("Feliz", true); }, "Feliz"},
                                     {[](rt::Animator& a) { a.setBool("Dormir", true); }, "Dormido"},
                                     {[](rt::Animator&) {}, "Dormido"},
                                     {[](rt::Animator& a) { a.setBool("Dormir", false); }, "Quieto"},
                                     {[](rt::Animator&) {}, "Feliz"}}},  // one transition per frame
                      ConditionCase{"AnyStateIsTriedFirst",
                                    {{[](rt::Animator& a) {
                                          // Both flags are set before the same frame. From
                                          // 'Quieto' the move to 'Feliz' comes earlier in the
                                          // list, yet the one from "*" must be taken.
                                          a.setBool("Feliz", true);
                                          a.setBool("Dormir", true);
                                      },
                                      "Dormido"}}},
                      ConditionCase{"TriggerWaitsUntilAStateUsesIt",
                                    {{[](rt::Animator& a) { a.setBool("Feliz", true); }, "Feliz"},
                                     {[](rt::Animator& a) { a.setTrigger("Saltar"); }, "Feliz"},
                                     {[](rt::Animator& a) { a.setBool("Feliz", false); }, "Quieto"},
                                     {[](rt::Animator&) {}, "Salto"}}},
                      ConditionCase{"ResetTriggerCancelsIt",
                                    {{[](rt::Animator& a) {
                                          // Set and reset with no frame between them, so no
                                          // transition gets to see the trigger.
                                          a.setTrigger("Saltar");
                                          a.resetTrigger("Saltar");
                                      },
                                      "Quieto"}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(AnimatorTest, AJumpMovesThePartConsumesItsTriggerAndReturnsToRestAfterPlayingOnce) {
    load(kPet);
    animator->setTrigger("Saltar");
    frames(1);
    EXPECT_TRUE(animator->isInState(0, "Salto"));
    EXPECT_FALSE(animator->getTrigger("Saltar"));
    frames(15);  // a quarter of a second: the top of the jump
    // The tolerance is far below one frame of movement (0.5 / 15, about 0.033), so the jump must
    // count its time from the frame that entered it.
    EXPECT_NEAR(part("Cuerpo").position.y, kBodyRest.y + 0.5f, 1e-3f);
    // 27 frames after entry the jump is 0.45 s into its 0.5 s; four more take it past the end and
    // "next" leads back to 'Quieto'.
    frames(12);
    EXPECT_TRUE(animator->isInState(0, "Salto"));
    EXPECT_GT(animator->normalizedTime(0), 0.9f);
    frames(4);
    EXPECT_TRUE(animator->isInState(0, "Quieto"));
    // Compared exactly: leaving the clip must put back the stored rest value, not one reached by
    // undoing the offset.
    EXPECT_EQ(part("Cuerpo").position, kBodyRest);
    frames(30);
    EXPECT_TRUE(animator->isInState(0, "Quieto"));  // the trigger was used up
}

// A place is the number parameterId gives for a name and a type. It is -1 when the name is unknown
// or has another type, and each of those is logged.
TEST_F(AnimatorTest, ATriggerSetByItsPlaceJumpsAsByItsNameAndBadPlacesChangeNothing) {
    load(kPet);
    using T = rt::ParameterType;
    const int saltar = animator->parameterId("Saltar", T::Trigger);
    ASSERT_GE(saltar, 0);
    EXPECT_EQ(animator->parameterId("Nada", T::Trigger), -1);
    EXPECT_EQ(animator->parameterId("Feliz", T::Trigger), -1);  // a bool
    EXPECT_EQ(log.count("Animator on 'Pet': no parameter 'Nada'"), 1u);
    EXPECT_TRUE(log.contains("Animator on 'Pet': parameter 'Feliz' is a bool, not a trigger"));
    const int feliz = animator->parameterId("Feliz", T::Bool);
    // Below the range, the place of a bool, and past the end. The frame after it would reveal a
    // trigger wrongly set or a bool wrongly switched.
    for (int malo : {-1, feliz, 99}) animator->setTrigger(malo);
    frames(1);
    EXPECT_TRUE(animator->isInState(0, "Quieto"));
    EXPECT_FALSE(animator->getBool("Feliz"));
    animator->setTrigger(saltar);
    EXPECT_TRUE(animator->getTrigger("Saltar"));
    frames(1);
    EXPECT_TRUE(animator->isInState(0, "Salto"));
    EXPECT_FALSE(animator->getTrigger("Saltar"));
}

// The condition of the "*" transition stays true while the pet sleeps. If it fired again each
// frame, the time would stay near 0; instead one frame enters the state and 30 more make 0.5 s of
// its 1 s.
TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    load(kPet);
    animator->setBool("Dormir", true);
    frames(31);
    EXPECT_TRUE(animator->isInState(0, "Dormido"));
    EXPECT_NEAR(animator->normalizedTime(0), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, RotationAndScaleTracksApplyToTheRestPoseAndLeaveIt) {
    load(kPet);
    animator->play("Inclinado");
    frames(1);
    // The track's turn is multiplied on the right of the rest rotation, so it happens around the
    // head's own z axis. The other order would give a different pose.
    const glm::quat tilted = kHeadRest * glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(glm::dot(part("Cabeza").rotation, tilted), 1.0f, 1e-6f);
    // A scale track adds a share of the rest scale: -0.2 on a rest of 2 gives 2 * (1 - 0.2) = 1.6.
    // Axes the track does not name keep their rest value.
    EXPECT_FLOAT_EQ(part("Cuerpo").scale.y, 2.0f * 0.8f);
    EXPECT_FLOAT_EQ(part("Cuerpo").scale.x, 2.0f);
    animator->play("Quieto");
    frames(1);
    EXPECT_EQ(part("Cabeza").rotation, kHeadRest);
    EXPECT_EQ(part("Cuerpo").scale, glm::vec3(2.0f));
}

// Two layers on the body's height: the base one lifts it by 0.5, the upper one by 0.2 (and moves
// it sideways by 0.1), or does nothing in its other state.
std::string layered(const std::string& blending) {
    // Two tracks of 'Poco' move the same axis and add up: 0.1 on x, and 0.1 + 0.1 = 0.2 on y.
    // 'Encima' starts as true, which keeps the upper layer in 'Poco', its first state, until a
    // test clears it.
    json j = json::parse(R"({
      "parameters": [{"name": "Encima", "type": "bool", "default": true}],
      "clips": {
        "Arriba": {"tracks": [{"target": "Cuerpo", "property": "position", "axis": "y",
                               "curve": {"kind": "constant", "value": 0.5}}]},
        "Poco": {"tracks": [{"target": "Cuerpo", "property": "position", "axis": "xy",
                             "curve": {"kind": "constant", "value": 0.1}},
                            {"target": "Cuerpo", "property": "position", "axis": "y",
                             "curve": {"kind": "constant", "value": 0.1}}]}
      },
      "layers": [{"name": "Base", "states": [{"name": "Arriba", "clip": "Arriba"}]},
                 {"name": "Encima", "states": [{"name": "Poco", "clip": "Poco"}, {"name": "Nada"}],
                  "transitions": [{"from": "Poco", "to": "Nada", "conditions": [{"parameter": "Encima", "is": false}]}]}]
    })");
    // Only the upper layer gets the setting under test.
    j["layers"][1]["blending"] = blending;
    return j.dump();
}

// The blending text also serves as the test's name, so it has to stay a plain word.
struct BlendCase {
    const char* blending;
    glm::vec3 offset;  // of the body from rest, with the upper layer animating it
};

class Blending : public AnimatorTest, public ::testing::WithParamInterface<BlendCase> {};

// Against a base lift of 0.5, override leaves only the upper layer's 0.2 on y, and additive gives
// 0.5 + 0.2 = 0.7. The base does not move x, so it is 0.1 in both.
TEST_P(Blending, TheUpperLayerOverridesOrAddsAndLetsTheLowerShowWhereItIsStill) {
    load(layered(GetParam().blending));
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_NEAR(glm::distance(part("Cuerpo").position, kBodyRest + GetParam().offset), 0.0f, 1e-6f);
    animator->setBool("Encima", false);
    frames(1);
    EXPECT_TRUE(animator->isInState(animator->layerIndex("Encima"), "Nada"));
    // In a state without a clip the upper layer must give way to the base lift even when it
    // overrides, and not hold the body at rest.
    EXPECT_NEAR(glm::distance(part("Cuerpo").position, kBodyRest + glm::vec3(0, 0.5f, 0)), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Animator, Blending,
                         ::testing::Values(BlendCase{"override", {0.1f, 0.2f, 0}},
                                           BlendCase{"additive", {0.1f, 0.7f, 0}}),
                         [](const auto& i) { return std::string(i.param.blending); });

TEST_F(AnimatorTest, WrongNamesAndLostPartsAreLoggedOnceAndLeftAlone) {
    json j = json::parse(kPet);
    // The controller reader knows nothing of the scene, so a target that is not there passes it
    // and is only noticed by the animator. The clip still ends through its keys, which its "next"
    // needs.
    j["clips"]["Salto"]["tracks"].push_back({{"target", "Cola"},
                                             {"property", "scale"},
                                             {"axis", "x"},
                                             {"curve", {{"kind", "constant"}, {"value", 1}}}});
    load(j.dump());
    EXPECT_TRUE(log.contains("Animator on 'Pet': clip 'Salto' animates 'Cola', which is not under it"));
    // The same wrong name twice must give a single log line, or a call made each frame would flood
    // the log.
    animator->setBool("Nada", true);
    animator->setBool("Nada", true);
    animator->setFloat("Feliz", 1.0f);
    EXPECT_FALSE(animator->getBool("Feliz"));
    EXPECT_EQ(log.count("Animator on 'Pet': no parameter 'Nada'"), 1u);
    EXPECT_TRUE(log.contains("Animator on 'Pet': parameter 'Feliz' is a bool, not a float"));

    animator->setTrigger("Saltar");
    frames(5);
    // Destroying 'Base' takes its child 'Cuerpo' with it, the part the jump is moving. Ten frames
    // in all are well short of the jump's 0.5 s, so the layer must still be in 'Salto'.
    engine->activeScene()->destroy(*engine->activeScene()->find("Base"));
    frames(5);  // the body is gone mid-jump; the animator goes on without it
    EXPECT_TRUE(log.contains("Animator on 'Pet': a part it animated is gone"));
    EXPECT_TRUE(animator->isInState(0, "Salto"));
}

}  // namespace
