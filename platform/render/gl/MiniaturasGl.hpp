#pragma once
#include <memory>

#include "platform/render/Miniaturas.hpp"

namespace zibu::rt::gl {

class GlRenderer;

// The GL painter of the miniatures: draws a studio scene with the renderer's own mesh and sky
// programs and lighting (no shadows) into a frame buffer of (by default) twice the picture's size,
// reads it back and averages it down, so the picture has smooth edges and a straight-alpha
// background.
// Its GL objects live for one round of requests, so it never outlives its context holding any.
// Made pictures are given to `renderer`'s interface pictures; the renderer must outlive it.
std::shared_ptr<PintorMiniaturas> pintorMiniaturas(GlRenderer& renderer);

// Connects a new painter of the renderer's context to the engine's miniatures.
void conectarMiniaturas(Engine& engine, GlRenderer& renderer);

}  // namespace zibu::rt::gl
