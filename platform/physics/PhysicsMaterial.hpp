#pragma once

namespace zibu::rt {

// How two touching surfaces mix a property: when their modes differ, the higher one in this order
// wins (Maximum over Multiply over Minimum over Average).
enum class Combine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// The surface of a collider in solid contacts: how much it bounces back (0 none .. 1 all the speed)
// and how much it resists sliding (0 ice .. 1 rubber). A collider without one has the default.
struct PhysicsMaterial {
    float bounciness = 0.0f;  // [0, 1]
    float friction = 0.6f;    // >= 0
    Combine bounceCombine = Combine::Average;
    Combine frictionCombine = Combine::Average;

    // Throws std::invalid_argument for a value out of range or not a number.
    void check() const;
    // The property of a contact between surfaces a and b.
    static float combine(float a, Combine ca, float b, Combine cb);
};

}  // namespace zibu::rt
