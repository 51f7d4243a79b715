#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

enum class MeshShape { Sphere, Ellipsoid, Box, RoundedBox, Cylinder, Cone, Capsule, Torus, Plane };
const char* meshShapeName(MeshShape shape);

// What a procedural mesh is, centred on its object's origin with +Y up. Sizes are whole extents:
// - Sphere: diameter size.x.
// - Ellipsoid: a squashed or stretched sphere of diameters size; taper > 0 widens the bottom and
//   narrows the top (an egg, a pear), < 0 the other way; |taper| < 1.
// - Box, RoundedBox: size; the rounded one has edges of radius `radius` (at most half the smallest side).
// - Cylinder, Cone: diameter size.x (and size.z), height size.y; the cone's tip is at the top.
// - Capsule: diameter size.x, total height size.y (at least the diameter).
// - Torus: outer diameter size.x, tube radius `radius` (at most a quarter of the outer diameter, so
//   the hole never turns inside out), lying in the XZ plane.
// - Plane: size.x by size.z in the XZ plane, facing +Y.
// segments go around (or across, for boxes and planes), rings from bottom to top.
struct MeshDesc {
    MeshShape shape = MeshShape::Sphere;
    glm::vec3 size{1.0f};
    float radius = 0.1f;
    float taper = 0.0f;
    int segments = 48;
    int rings = 32;

    // Throws std::invalid_argument when the description makes no mesh.
    void check() const;
    // Equal for equal descriptions; the cache key.
    std::string key() const;

    static MeshDesc sphere(float diameter = 1.0f);
    static MeshDesc ellipsoid(glm::vec3 size, float taper = 0.0f);
    static MeshDesc box(glm::vec3 size = glm::vec3(1.0f));
    static MeshDesc roundedBox(glm::vec3 size, float radius);
    static MeshDesc cylinder(float diameter = 1.0f, float height = 1.0f);
    static MeshDesc cone(float diameter = 1.0f, float height = 1.0f);
    static MeshDesc capsule(float diameter = 1.0f, float height = 2.0f);
    static MeshDesc torus(float outerDiameter = 1.0f, float tubeRadius = 0.15f);
    static MeshDesc plane(float width = 1.0f, float depth = 1.0f);
};

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, outward
    glm::vec2 uv{0.0f};
};

// Triangles wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// Builds the mesh of a description (checked first).
MeshData makeMesh(const MeshDesc& desc);

struct MeshBounds {
    glm::vec3 min{0.0f}, max{0.0f};
};
// Exactly the bounds of makeMesh(desc), found without keeping its vertices.
MeshBounds meshBounds(const MeshDesc& desc);

// Coarser versions of a description, for what is small on screen. Level 0 is the description itself;
// each level after it has fewer segments and rings (fewer steps round a rounded box's edges). Shapes
// with nothing to thin out have level 0 alone.
int detailLevels(const MeshDesc& desc);  // at most kMostDetailLevels
constexpr int kMostDetailLevels = 7;
MeshDesc atDetail(const MeshDesc& desc, int level);
// The coarsest level whose outline stays within about half a pixel of the full mesh's, drawn
// at that many screen pixels per unit of the mesh's own size.
int detailForScreen(const MeshDesc& desc, float pixelsPerUnit);

// The engine's meshes, made once per description and shared by every renderer that uses it.
class MeshLibrary : public Subsystem {
  public:
    // With an engine, the library stops holding the meshes a scene left behind once the next scene
    // has been drawn once: by then that scene has asked for every mesh it shares with the old one,
    // which is kept, not made again. A mesh let go lives on while anything else still holds it.
    explicit MeshLibrary(Engine& engine);
    MeshLibrary() = default;
    std::shared_ptr<const MeshData> get(const MeshDesc& desc);
    // A description's bounds, with no mesh made for them.
    MeshBounds bounds(const MeshDesc& desc);
    // The meshes made that still live.
    std::size_t size() const;
    // Stops holding the meshes not asked for since the last scene change.
    void letGoOfOlder();

  private:
    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        std::shared_ptr<const MeshData> held;  // empty once let go
        std::uint64_t askedIn = 0;             // the scene change it was last asked for after
        std::optional<MeshBounds> bounds;
        std::uint64_t boundsAskedIn = 0;
    };
    std::map<std::string, Entry> meshes_;
    std::uint64_t changes_ = 0;
    bool changed_ = false;
};

}  // namespace zibu::rt
