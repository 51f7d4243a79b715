#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Transform.hpp"

namespace zibu::rt {

struct AnimatorDef {
    std::shared_ptr<const AnimatorController> controller;  // required
    float speed = 1.0f;                                    // >= 0; 0 freezes it
};

// Runs a controller on the parts under its object. Every frame (game time): each layer advances its
// state, takes the first transition whose conditions hold (one per layer per frame), then the clips
// of the layers' states set the parts' local poses from the rest poses they had when the animator
// started (see LayerBlending). A part property some clip animates is written every frame, so it
// returns to rest when no state animates it. Triggers stay set until a transition uses them.
// Unknown parameter names and parameters of another type are logged once each and change nothing.
class Animator : public ComponentOf<Animator> {
  public:
    ZIBU_COMPONENT(Animator)
    explicit Animator(AnimatorDef def);  // throws std::invalid_argument on a bad def

    void setTrigger(std::string_view name);
    // A parameter's place for setters run every frame, found once: -1 (logged once, as the named
    // setters do) for an unknown name or one of another type. A place that is not one of this
    // animator's triggers changes nothing.
    int parameterId(std::string_view name, ParameterType type) const;
    void setTrigger(int id);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int layerIndex(std::string_view name) const { return controller_->layerIndex(name); }
    const std::string& currentStateName(int layer = 0) const;
    bool isInState(int layer, std::string_view state) const { return currentStateName(layer) == state; }
    // Clip seconds in the current state over its duration (0 if it has none).
    float normalizedTime(int layer = 0) const;
    // Goes to that state at once, from its beginning; an unknown state is logged.
    void play(std::string_view state, int layer = 0);

    float speed() const { return speed_; }
    void setSpeed(float speed);
    const AnimatorController& controller() const { return *controller_; }

    // Finds the parts again and takes their current poses as rest (after parts were added or moved).
    void rebind();

    void start() override;
    void update() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    struct LayerState {
        int state = 0;
        float time = 0.0f;  // clip seconds in the state
    };
    struct Part {
        SceneObject* object = nullptr;
        Transform rest;
        std::array<bool, 3> bound{};  // position, rotation, scale
    };
    struct Pose {  // deviations from rest of one part, by property and axis
        std::array<glm::vec3, 3> value{};
        std::array<std::array<bool, 3>, 3> touched{};
    };

    Value* find(std::string_view name, ParameterType type) const;
    bool holds(const AnimatorController::Condition& c) const;
    void advance(float dt);
    void applyPose();
    void dropLostParts();
    void warnOnce(const std::string& line) const;

    std::shared_ptr<const AnimatorController> controller_;
    float speed_;
    mutable std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::vector<Part> parts_;
    std::vector<std::vector<int>> trackParts_;  // by clip and track: index in parts_, or -1
    std::vector<Pose> total_, layerPose_;
    std::vector<SceneObject*> subtree_;
    bool bound_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace zibu::rt
