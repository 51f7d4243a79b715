#pragma once
#include <string>

namespace zibu::rt::gl::shaders {

// GLSL 3.30 core sources of the renderer's programs.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyRayVertex;
extern const char* const kSkyFragment;
extern const char* const kCloudFieldFragment;
extern const char* const kEdgeFilterFragment;
extern const char* const kCopyFragment;
extern const char* const kFloorVertex;
extern const char* const kFloorFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;

// The source with `defines` (lines of #define) put just after its #version line.
std::string withDefines(const char* source, const std::string& defines);

}  // namespace zibu::rt::gl::shaders
