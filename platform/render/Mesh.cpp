/*
 * Builds meshes from short descriptions, picks coarser versions of them and shares the results. A
 * description is checked, then a shape function feeds a Builder, which fills a MeshData or only
 * follows the bounds; round shapes are profiles turned around +Y, flat ones are grids. The detail
 * functions work on descriptions alone: detailForScreen picks a level and atDetail turns it into a
 * description to build or look up. MeshLibrary finds its entries by the description's text and,
 * after a scene change, lets go of those the new scene has not asked for.
 */
#include "platform/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <iterator>
#include <stdexcept>

namespace zibu::rt {

namespace {

constexpr int kMaxSegments = 512;
constexpr float kPi = glm::pi<float>();

bool positive(float v) {
    // Infinity is refused too, which v > 0 alone would let through.
    return std::isfinite(v) && v > 0.0f;
}

// One point of a profile revolved around +Y: radius, height, outward normal in the (r, y) plane, and
// the v texture coordinate.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

// Without a mesh to fill, it only follows the vertices' bounds.
class Builder {
  public:
    explicit Builder(MeshData* m) : m_(m) {}

    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        // Nothing is stored here, yet the index returned is the one a real mesh would give, so the
        // shape functions run unchanged. The first point sets both bounds, as there is nothing
        // before it to compare with.
        if (!m_) {
            bounds_.min = count_ ? glm::min(bounds_.min, p) : p;
            bounds_.max = count_ ? glm::max(bounds_.max, p) : p;
            return count_++;
        }
        m_->vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(m_->vertices.size() - 1);
    }
    const MeshBounds& bounds() const { return bounds_; }

    // Adds a triangle facing the way its vertices' normals point; slivers of no area are dropped so
    // that poles and tips do not leave degenerate triangles behind.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // With only bounds followed there are no stored vertices to read.
        if (!m_) return;
        const Vertex &va = m_->vertices[a], &vb = m_->vertices[b], &vc = m_->vertices[c];
        // The length of the cross product is twice the area. If it points against the sum of the
        // three normals, b and c change places, so callers may pass the corners in either order.
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        const float area2 = glm::length(face);
        if (!(area2 > 1e-9f)) return;
        const bool flip = glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f;
        m_->indices.insert(m_->indices.end(), {a, flip ? c : b, flip ? b : c});
    }

    // A grid of (rows x cols) vertices laid out row after row; every cell becomes two triangles.
    void grid(std::uint32_t base, int rows, int cols) {
        for (int i = 0; i + 1 < rows; ++i)
            for (int j = 0; j + 1 < cols; ++j) {
                // With 3 columns, cell (1, 0) has a = base + 3, b = base + 4, c = base + 6 and d =
                // base + 7. At a pole, where a whole row shares one place, one of the cell's two
                // triangles has no area and is dropped.
                const auto a = base + static_cast<std::uint32_t>(i * cols + j);
                const auto b = a + 1, c = a + static_cast<std::uint32_t>(cols), d = c + 1;
                triangle(a, b, d);
                triangle(a, d, c);
            }
    }

    // Revolves a profile around +Y; the radial axes are then scaled by (sx, sz). u = 0.5 faces +Z.
    void lathe(const std::vector<ProfilePoint>& profile, int segments, float sx = 1.0f, float sz = 1.0f) {
        // Taken before the first vertex is added, since grid needs the index where this surface
        // starts.
        const auto base = next();
        for (const ProfilePoint& p : profile)
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / static_cast<float>(segments);
                const float a = 2.0f * kPi * (u - 0.5f);
                const float sa = std::sin(a), ca = std::cos(a);
                // Normals go through the inverse transpose of the radial scale.
                vertex({p.r * sa * sx, p.y, p.r * ca * sz}, {p.nr * sa / sx, p.ny, p.nr * ca / sz}, {u, p.v});
            }
        grid(base, static_cast<int>(profile.size()), segments + 1);
    }

    // A flat disc at height y facing up or down, stretched along z like a lathe of that scale.
    void disc(float radius, float y, bool up, int segments, float sz) {
        // The rim gets vertices of its own although it lies on the edge of the side: sharing them
        // would smooth the light round a corner that should look sharp.
        const glm::vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
        const auto centre = vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const auto first = next();
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::sin(a), z = std::cos(a);
            vertex({radius * x, y, radius * z * sz}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        for (int s = 0; s < segments; ++s)
            triangle(centre, first + static_cast<std::uint32_t>(s),
                     first + static_cast<std::uint32_t>(s + 1));
    }

  private:
    // The index the coming vertex() call will return, with or without a mesh.
    std::uint32_t next() const { return m_ ? static_cast<std::uint32_t>(m_->vertices.size()) : count_; }
    MeshData* m_;
    MeshBounds bounds_;
    std::uint32_t count_ = 0;
};

// A profile from a curve t in [0, 1] -> (r, y), with normals from its tangent (the outward side of a
// curve going up is to its right).
template <class Curve>
std::vector<ProfilePoint> profileOf(int rows, Curve curve) {
    std::vector<ProfilePoint> out;
    const float h = 1e-3f;
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        const glm::vec2 p = curve(t);
        // A central difference, one-sided at the ends where t is clamped. Straight up, d = (0, 1)
        // gives n = (1, 0), pointing outwards; a curve that does not move here gets the same
        // normal, as a zero vector cannot be normalised.
        const glm::vec2 d = curve(std::min(1.0f, t + h)) - curve(std::max(0.0f, t - h));
        glm::vec2 n{d.y, -d.x};
        n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec2(1.0f, 0.0f);
        out.push_back({p.x, p.y, n.x, n.y, t});
    }
    return out;
}

void sphereLike(Builder& b, const MeshDesc& d, glm::vec3 radii, float taper) {
    const auto profile = profileOf(d.rings, [&](float t) {
        // t runs from the bottom pole to the top one. A taper of 0.2 widens the bottom towards a
        // factor of 1.2 and narrows the top towards 0.8. The radius stays that of a unit sphere,
        // because lathe scales it by radii.x and radii.z, while y is scaled right here.
        const float theta = t * kPi;
        const float y = -std::cos(theta);
        return glm::vec2(std::sin(theta) * (1.0f - taper * y), y * radii.y);
    });
    b.lathe(profile, d.segments, radii.x, radii.z);
}

void capsule(Builder& b, const MeshDesc& d) {
    const float r = d.size.x * 0.5f;
    // Half the length of the straight side. Diameter 1 and height 2 give r = 0.5, half = 0.5 and
    // total = 2.571, so the side takes v from 0.305 to 0.695. When the height equals the diameter,
    // half is 0, the two middle rows coincide and triangle() drops the strip between them.
    const float half = std::max(0.0f, d.size.y * 0.5f - r);
    const int cap = std::max(2, d.rings / 2);
    const float total = 2.0f * half + kPi * r;  // profile length, for v
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= cap; ++i) {  // bottom half-sphere, then the top one; the rows between are the side
        const float theta = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(cap);
        const float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({r * s, -half - r * c, s, -c, (r * theta) / total});
    }
    for (int i = 0; i <= cap; ++i) {
        const float theta = 0.5f * kPi * (1.0f + static_cast<float>(i) / static_cast<float>(cap));
        const float s = std::sin(theta), c = std::cos(theta);
        profile.push_back({r * s, half - r * c, s, -c, (2.0f * half + r * theta) / total});
    }
    b.lathe(profile, d.segments);
}

void cylinderOrCone(Builder& b, const MeshDesc& d, bool cone) {
    const float r = d.size.x * 0.5f, h = d.size.y;
    // The side leans in by r over h, so its normal rises by the same ratio: diameter 1 and height
    // 2 give 0.25. One normal serves every row of the side, the tip included.
    const float slope = cone ? r / h : 0.0f;
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, slope));
    std::vector<ProfilePoint> side;
    const int rows = std::max(1, d.rings / 4);
    for (int i = 0; i <= rows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        side.push_back({cone ? r * (1.0f - t) : r, h * (t - 0.5f), n.x, n.y, t});
    }
    // Makes the section an ellipse when z differs from x. Side and caps take the same factor, or
    // their rims would not meet.
    const float sz = d.size.z / d.size.x;
    b.lathe(side, d.segments, 1.0f, sz);
    b.disc(r, -h * 0.5f, false, d.segments, sz);
    if (!cone) b.disc(r, h * 0.5f, true, d.segments, sz);
}

void torus(Builder& b, const MeshDesc& d) {
    // size.x is the outer diameter, so with 1 and a tube of 0.2 the tube's centre runs at 0.3 from
    // the axis.
    const float tube = d.radius, major = d.size.x * 0.5f - tube;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= d.rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(d.rings);
        const float a = kPi * (2.0f * t - 1.0f);  // from the inner edge, under, out, over and back
        const float c = std::cos(a), s = std::sin(a);
        profile.push_back({major + tube * c, tube * s, c, s, t});
    }
    b.lathe(profile, d.segments);
}

// Points along one axis of a box face: the flat middle in one step, each rounded band in `steps`.
std::vector<float> faceCoords(float half, float radius, int steps) {
    std::vector<float> out;
    // A sharp face needs only its two ends; the loops below would repeat each of them.
    if (radius <= 0.0f) return {-half, half};
    for (int i = 0; i <= steps; ++i)
        out.push_back(-half + radius * static_cast<float>(i) / static_cast<float>(steps));
    // Half 0.5, radius 0.1 and one step give -0.5, -0.4, 0.4, 0.5. When the radius equals half,
    // this band starts where the first one ended, and the comparison with out.back() leaves out
    // the repeated middle point.
    for (int i = 0; i <= steps; ++i) {
        const float v = half - radius + radius * static_cast<float>(i) / static_cast<float>(steps);
        if (v > out.back() + 1e-6f) out.push_back(v);
    }
    return out;
}

// A box whose faces are grids pushed out onto a rounded shell: every point is the nearest point of
// the inner box plus `radius` along the way out.
void roundedBox(Builder& b, const MeshDesc& d, float radius, int steps) {
    const glm::vec3 half = d.size * 0.5f;
    const glm::vec3 inner = half - glm::vec3(radius);
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    // Faces share no vertices, so a sharp box keeps a separate normal on each side of an edge.
    for (const Face& f : faces) {
        // The axes are signed unit vectors, so the dot product of one's absolute value with half
        // picks the half size along it.
        const float hu = glm::dot(glm::abs(f.u), half), hv = glm::dot(glm::abs(f.v), half);
        const float hn = glm::dot(glm::abs(f.n), half);
        const auto us = faceCoords(hu, radius, steps), vs = faceCoords(hv, radius, steps);
        std::uint32_t base = 0;
        bool first = true;
        for (float cv : vs)
            for (float cu : us) {
                const glm::vec3 q = f.n * hn + f.u * cu + f.v * cv;
                // With half 0.5 and radius 0.1 on all axes, q = (0.5, 0.5, 0) has its core at
                // (0.4, 0.4, 0) and ends up at (0.471, 0.471, 0). With radius 0 the core is q
                // itself, there is no way out to normalise, and the face's own normal is used.
                const glm::vec3 core = glm::clamp(q, -inner, inner);
                const glm::vec3 out = q - core;
                const glm::vec3 n = glm::length(out) > 1e-6f ? glm::normalize(out) : f.n;
                const glm::vec3 p = radius > 0.0f ? core + n * radius : q;
                const auto idx = b.vertex(p, n, {0.5f + 0.5f * cu / hu, 0.5f + 0.5f * cv / hv});
                if (first) base = idx, first = false;
            }
        b.grid(base, static_cast<int>(vs.size()), static_cast<int>(us.size()));
    }
}

void plane(Builder& b, const MeshDesc& d) {
    const int n = d.segments;
    // Added by itself to learn its index; the loop goes on from k = 1. Rows run from +Z to -Z as v
    // grows: with n = 2, k = 5 is row 1, column 2, so u = 1 and v = 0.5.
    const auto base = b.vertex({-d.size.x * 0.5f, 0.0f, d.size.z * 0.5f}, {0, 1, 0}, {0, 0});
    for (int k = 1; k < (n + 1) * (n + 1); ++k) {
        const int i = k / (n + 1), j = k % (n + 1);
        const float u = static_cast<float>(j) / static_cast<float>(n),
                    v = static_cast<float>(i) / static_cast<float>(n);
        b.vertex({d.size.x * (u - 0.5f), 0.0f, d.size.z * (0.5f - v)}, {0, 1, 0}, {u, v});
    }
    b.grid(base, n + 1, n + 1);
}

}  // namespace

const char* meshShapeName(MeshShape shape) {
    switch (shape) {
        case MeshShape::Sphere:
            return "sphere";
        case MeshShape::Ellipsoid:
            return "ellipsoid";
        case MeshShape::Box:
            return "box";
        case MeshShape::RoundedBox:
            return "roundedBox";
        case MeshShape::Cylinder:
            return "cylinder";
        case MeshShape::Cone:
            return "cone";
        case MeshShape::Capsule:
            return "capsule";
        case MeshShape::Torus:
            return "torus";
        case MeshShape::Plane:
            return "plane";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Throws at the first rule broken, naming the shape. Sizes that a shape's builder does not read
// are not tested: only size.x counts for a sphere or torus, and size.y is left out for a plane.
// Rings are ignored for the flat shapes.
void MeshDesc::check() const {
    const std::string what = std::string("Mesh ") + meshShapeName(shape) + ": ";
    auto fail = [&](const std::string& why) { throw std::invalid_argument(what + why); };
    const bool flat = shape == MeshShape::Box || shape == MeshShape::RoundedBox || shape == MeshShape::Plane;
    const int minSegments = flat ? 1 : 3;
    if (segments < minSegments || segments > kMaxSegments)
        fail("segments must be in [" + std::to_string(minSegments) + ", 512], not " +
             std::to_string(segments));
    if (!flat && (rings < 2 || rings > kMaxSegments))
        fail("rings must be in [2, 512], not " + std::to_string(rings));
    if (!positive(size.x)) fail("size.x must be > 0");
    if (shape != MeshShape::Sphere && shape != MeshShape::Torus && !positive(size.z))
        fail("size.z must be > 0");
    if (shape != MeshShape::Sphere && shape != MeshShape::Torus && shape != MeshShape::Plane &&
        !positive(size.y))
        fail("size.y must be > 0");
    switch (shape) {
        case MeshShape::Ellipsoid:
            // At a taper of 1 the radius factor 1 - taper * y would reach 0 at the top, and beyond
            // that turn negative.
            if (!(std::isfinite(taper) && std::abs(taper) < 1.0f)) fail("taper must be in (-1, 1)");
            break;
        case MeshShape::RoundedBox:
            // A larger radius would turn the inner box inside out. The small allowance accepts a
            // half that rounding made slightly too big.
            if (!(std::isfinite(radius) && radius >= 0.0f &&
                  radius <= 0.5f * std::min({size.x, size.y, size.z}) + 1e-6f))
                fail("radius must be in [0, half the smallest side]");
            break;
        case MeshShape::Capsule:
            if (size.y < size.x) fail("height must be at least the diameter");
            break;
        case MeshShape::Torus:
            // The limit keeps the tube from reaching across the axis and closing the hole.
            if (!(positive(radius) && radius <= size.x * 0.25f + 1e-6f))
                fail("tube radius must be in (0, a quarter of the outer diameter]");
            break;
        default:
            break;
    }
}

std::string MeshDesc::key() const {
    char buf[200];
    // MeshLibrary treats equal keys as the same mesh, so whatever changes the geometry has to be
    // printed here. Sizes that agree to six significant digits share a key, and with it a mesh.
    std::snprintf(buf, sizeof buf, "%s %.6g %.6g %.6g r%.6g t%.6g s%d r%d", meshShapeName(shape),
                  static_cast<double>(size.x), static_cast<double>(size.y), static_cast<double>(size.z),
                  static_cast<double>(radius), static_cast<double>(taper), segments, rings);
    return buf;
}

MeshDesc MeshDesc::sphere(float diameter) {
    MeshDesc d;
    d.size = glm::vec3(diameter);
    return d;
}
MeshDesc MeshDesc::ellipsoid(glm::vec3 size, float taper) {
    MeshDesc d;
    d.shape = MeshShape::Ellipsoid;
    d.size = size;
    d.taper = taper;
    return d;
}
MeshDesc MeshDesc::box(glm::vec3 size) {
    MeshDesc d;
    d.shape = MeshShape::Box;
    d.size = size;
    d.segments = 1;
    return d;
}
MeshDesc MeshDesc::roundedBox(glm::vec3 size, float radius) {
    MeshDesc d;
    d.shape = MeshShape::RoundedBox;
    d.size = size;
    d.radius = radius;
    // Here segments are the steps across each rounded band, not a count round a circle: 6 gives up
    // to 14 points along each side of a face.
    d.segments = 6;
    return d;
}
MeshDesc MeshDesc::cylinder(float diameter, float height) {
    MeshDesc d;
    d.shape = MeshShape::Cylinder;
    d.size = {diameter, height, diameter};
    return d;
}
MeshDesc MeshDesc::cone(float diameter, float height) {
    MeshDesc d = cylinder(diameter, height);
    d.shape = MeshShape::Cone;
    return d;
}
MeshDesc MeshDesc::capsule(float diameter, float height) {
    MeshDesc d;
    d.shape = MeshShape::Capsule;
    d.size = {diameter, height, diameter};
    return d;
}
MeshDesc MeshDesc::torus(float outerDiameter, float tubeRadius) {
    MeshDesc d;
    d.shape = MeshShape::Torus;
    d.size = glm::vec3(outerDiameter);
    d.radius = tubeRadius;
    // Rings go round the tube, segments round the axis.
    d.rings = 24;
    d.segments = 48;
    return d;
}
MeshDesc MeshDesc::plane(float width, float depth) {
    MeshDesc d;
    d.shape = MeshShape::Plane;
    d.size = {width, 0.0f, depth};
    // Cells along each side: one cell is two triangles.
    d.segments = 1;
    return d;
}

namespace {

void build(Builder& b, const MeshDesc& d) {
    // Throws before anything is added, so the shape functions can divide by sizes and counts
    // without testing them.
    d.check();
    switch (d.shape) {
        case MeshShape::Sphere:
            sphereLike(b, d, glm::vec3(d.size.x * 0.5f), 0.0f);
            break;
        case MeshShape::Ellipsoid:
            sphereLike(b, d, d.size * 0.5f, d.taper);
            break;
        case MeshShape::Box:
            roundedBox(b, d, 0.0f, 1);
            break;
        case MeshShape::RoundedBox:
            roundedBox(b, d, d.radius, std::max(1, d.segments));
            break;
        case MeshShape::Cylinder:
            cylinderOrCone(b, d, false);
            break;
        case MeshShape::Cone:
            cylinderOrCone(b, d, true);
            break;
        case MeshShape::Capsule:
            capsule(b, d);
            break;
        case MeshShape::Torus:
            torus(b, d);
            break;
        case MeshShape::Plane:
            plane(b, d);
            break;
    }
}

}  // namespace

MeshBounds meshBounds(const MeshDesc& d) {
    // The same shape code as for makeMesh runs, so the bounds fit its vertices, but no vertex or
    // index is stored.
    Builder b(nullptr);
    build(b, d);
    return b.bounds();
}

MeshData makeMesh(const MeshDesc& d) {
    MeshData m;
    Builder b(&m);
    build(b, d);
    if (!m.vertices.empty()) {
        m.boundsMin = m.boundsMax = m.vertices.front().position;
        for (const Vertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    // Kept for as long as a scene draws it: without the room left by growing.
    m.vertices.shrink_to_fit();
    m.indices.shrink_to_fit();
    return m;
}

namespace {

bool isLathe(MeshShape s) {
    return s != MeshShape::Box && s != MeshShape::RoundedBox && s != MeshShape::Plane;
}

// Divisors of the full segment count, one per level, rising from 1 for the unchanged mesh.
constexpr float kLevelDivisors[] = {1.0f, 4.0f / 3.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f};
static_assert(std::size(kLevelDivisors) == kMostDetailLevels);

// Asked for every mesh drawn, every frame: kept off the heap.
struct LevelCounts {
    // One slot per divisor, which is the most that levelCounts adds.
    int n[std::size(kLevelDivisors)];
    std::size_t count = 0;
    std::size_t size() const { return count; }
    int operator[](std::size_t i) const { return n[i]; }
};

// The segment counts (steps, for rounded boxes) of each level, finest first, without repeats.
LevelCounts levelCounts(const MeshDesc& d) {
    LevelCounts out{};
    if (!isLathe(d.shape) && d.shape != MeshShape::RoundedBox) {
        // Boxes and planes have one level, with the count they came with.
        out.n[out.count++] = d.segments;
        return out;
    }
    const int least = isLathe(d.shape) ? 6 : 1;
    for (float f : kLevelDivisors) {
        // A lathe of 32 segments gives 32, 24, 16, 11, 8 and 6; the last divisor would give 4, is
        // raised to 6 and dropped as a repeat. The inner min keeps a mesh described with fewer
        // than the least count from being made finer than asked.
        const int n = std::max(std::min(least, d.segments), static_cast<int>(std::lround(d.segments / f)));
        if (out.count == 0 || n < out.n[out.count - 1]) out.n[out.count++] = n;
    }
    return out;
}

// How far, in pixels, a chord may cut inside the true outline: half a pixel does not show, and a
// software renderer pays for every small triangle by the 4x4 block.
constexpr float kOutlineError = 0.5f;

}  // namespace

int detailLevels(const MeshDesc& d) {
    return static_cast<int>(levelCounts(d).size());
}

MeshDesc atDetail(const MeshDesc& d, int level) {
    const auto counts = levelCounts(d);
    // Level 0 and below mean the description as it is; levels past the end are clamped below to
    // the coarsest.
    if (level <= 0 || counts.size() < 2) return d;
    MeshDesc out = d;
    out.segments =
        counts[static_cast<std::size_t>(std::min<int>(level, static_cast<int>(counts.size()) - 1))];
    if (isLathe(d.shape)) {
        // Rings thin out with the segments, keeping the facets' proportions; capsules need two per cap.
        const int rings = static_cast<int>(std::lround(
            static_cast<float>(d.rings) * static_cast<float>(out.segments) / static_cast<float>(d.segments)));
        // With 32 segments and 16 rings, level 2 has 16 segments and 8 rings. At 6 segments the
        // ratio gives 3 rings, raised to 4, though never above the number described.
        out.rings = std::min(d.rings, std::max(4, rings));
    }
    return out;
}

int detailForScreen(const MeshDesc& d, float pixelsPerUnit) {
    const auto counts = levelCounts(d);
    // Without a usable scale the full mesh is the answer.
    if (counts.size() < 2 || !(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) return 0;
    // A chord over an angle a of a circle of radius r cuts r (1 - cos(a / 2)) ~ r a^2 / 8 inside it.
    float needed = 0.0f;
    if (isLathe(d.shape)) {
        const float r = 0.5f * std::max(d.size.x, d.size.z) * pixelsPerUnit;
        // Setting r a^2 / 8 to the allowed error with a = 2 pi / n and solving for n gives this. A
        // sphere of diameter 1 at 100 pixels per unit has r = 50 and needs 22.2 segments, so of
        // 32, 24, 16 and so on it gets 24, level 1.
        needed = kPi * std::sqrt(r / (2.0f * kOutlineError));  // segments round the whole circle
    } else {
        const float r = d.radius * pixelsPerUnit;
        needed = 0.25f * kPi * std::sqrt(r / (2.0f * kOutlineError));  // steps round a quarter
    }
    int level = 0;
    // Counts fall from level to level, so the last one that still meets the need is the coarsest
    // good enough. If none of them does, level 0 stays.
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (static_cast<float>(counts[i]) >= needed) level = static_cast<int>(i);
    return level;
}

MeshLibrary::MeshLibrary(Engine& engine) {
    // Both handlers capture this, so the library must stay at its address for as long as the
    // engine can call them. This one only marks the change: dropping meshes now would throw away
    // those the new scene is about to ask for again.
    engine.onPhase(FramePhase::SceneChanged, [this] {
        ++changes_;
        changed_ = true;
    });
    // The frame after the change, when the new scene has had its first draw.
    engine.onPhase(FramePhase::Input, [this] {
        if (!changed_) return;
        changed_ = false;
        letGoOfOlder();
    });
}

void MeshLibrary::letGoOfOlder() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        Entry& e = it->second;
        // The library's own hold goes first, because the test below can only see the mesh as
        // expired after that. A mesh still owned elsewhere keeps its entry, so a later get()
        // returns that one instead of building a second.
        if (e.askedIn < changes_) e.held.reset();
        // Bounds are kept for as long as a scene asks for them.
        const bool unused = e.mesh.expired() && (!e.bounds || e.boundsAskedIn < changes_);
        it = unused ? meshes_.erase(it) : std::next(it);
    }
}

std::size_t MeshLibrary::size() const {
    // Counts living meshes, not entries: one asked only for its bounds has no mesh.
    return static_cast<std::size_t>(std::count_if(meshes_.begin(), meshes_.end(),
                                                  [](const auto& e) { return !e.second.mesh.expired(); }));
}

MeshBounds MeshLibrary::bounds(const MeshDesc& desc) {
    Entry& e = meshes_[desc.key()];
    // Stamped apart from askedIn, so asking for bounds does not make the library hold on to the
    // mesh itself.
    e.boundsAskedIn = changes_;
    if (!e.bounds) {
        // A living mesh already carries its bounds; otherwise the vertices are run through without
        // being stored.
        if (auto kept = e.mesh.lock())
            e.bounds = MeshBounds{kept->boundsMin, kept->boundsMax};
        else
            e.bounds = meshBounds(desc);
    }
    return *e.bounds;
}

std::shared_ptr<const MeshData> MeshLibrary::get(const MeshDesc& desc) {
    Entry& e = meshes_[desc.key()];
    // Marks the mesh as wanted by the current scene, which keeps it through the next clean-up.
    e.askedIn = changes_;
    if (auto kept = e.mesh.lock()) {
        // The library may have let go while someone else kept the mesh alive; this takes hold of
        // it again.
        e.held = kept;
        return kept;
    }
    e.held = std::make_shared<const MeshData>(makeMesh(desc));
    // held owns the mesh and mesh only watches it, so it can be found after held is reset for as
    // long as another owner remains.
    e.mesh = e.held;
    return e.held;
}

}  // namespace zibu::rt
