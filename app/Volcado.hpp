#pragma once
#include <nlohmann/json.hpp>

namespace zibu::rt {
class Engine;
}

namespace zibu::app {

// The automation dump: active scene, frame count, pet state, inventory, settings store, log lines
// and every scene object with its active flags and what its components describe.
nlohmann::json volcado(rt::Engine& engine);

}  // namespace zibu::app
