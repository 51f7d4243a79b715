// Feeds arbitrary text to the script reader. It either fails with a reason and no steps, or gives
// steps in time order whose every number is finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Guion.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto r = zibu::app::leerGuion(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.error.empty()) {
        if (!r.pasos.empty()) std::abort();
        return 0;
    }
    double antes = 0.0;
    for (const auto& p : r.pasos) {
        if (!std::isfinite(p.t) || p.t < antes || !std::isfinite(p.hold) || !std::isfinite(p.duracion))
            std::abort();
        for (float v : {p.pos[0], p.pos[1], p.desde.pixeles[0], p.desde.pixeles[1], p.hasta.pixeles[0],
                        p.hasta.pixeles[1]})
            if (!std::isfinite(v)) std::abort();
        antes = p.t;
    }
    return 0;
}
