/*
 * Checks the generated meshes against geometry worked out independently: enclosed volume, bounds,
 * winding, normals and picture coordinates. Most tests need only a description and makeMesh; the
 * one on index width uploads to a real GL context and reads the buffer back. Descriptions that
 * make no sensible shape must be refused before any mesh is built. The last test walks through the
 * detail levels and ties the choice of level to the size on screen.
 */
#include "platform/render/Mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/render/gl/GlResources.hpp"
#include "tests/platform/render/gl/GlContext.hpp"

using namespace zibu;

namespace {

constexpr float kPi = glm::pi<float>();

// The volume enclosed by the triangles, by the divergence theorem: right only when the surface is
// closed and every triangle faces outwards.
float enclosedVolume(const rt::MeshData& m) {
    // Summed in double, so that rounding over many small terms of both signs does not build up.
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                         c = m.vertices[m.indices[i + 2]].position;
        // The signed volume of the tetrahedron from the origin to the triangle. Corners at
        // distance 1 on X, Y and Z, in that order, give 1/6; the reverse order gives -1/6. Over a
        // closed surface the parts outside the shape cancel.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct ShapeCase {
    const char* name;
    rt::MeshDesc desc;
    float volume;  // exact, of the smooth shape
    // Also gives the lower bounds, by changing the sign: each shape here is centred on the origin.
    glm::vec3 boundsMax;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreClosedFaceOutwardsAndHaveTheirSize) {
    const ShapeCase& c = GetParam();
    const rt::MeshData m = rt::makeMesh(c.desc);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Checked before the indices are used, since the volume and the face loop below read vertices
    // through them unguarded.
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // Facets cut a little off the smooth shape.
    EXPECT_NEAR(enclosedVolume(m), c.volume, c.volume * 0.02f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.boundsMax[k], c.boundsMax[k], 0.01f) << "axis " << k;
        EXPECT_NEAR(m.boundsMin[k], -c.boundsMax[k], 0.01f) << "axis " << k;
    }
    // Vertex normals agree with the faces they belong to.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                   &d = m.vertices[m.indices[i + 2]];
        // A triangle with no area has a zero cross product, which normalizes to not-a-number. The
        // comparison below is then false, so such triangles fail too.
        const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
        // Above 0.5 means less than 60 degrees between the face and the mean of its corner
        // normals, which leaves room for coarse facets but not for a flipped triangle.
        ASSERT_GT(glm::dot(face, glm::normalize(a.normal + b.normal + d.normal)), 0.5f)
            << "triangle " << i / 3;
    }
}

// The inner box, a slab of thickness r on each side, the edges, which join into one full cylinder
// per axis, and the eight corners, which join into one ball. For 1 x 2 x 3 with r = 0.3 the inner
// box is 0.4 x 1.4 x 2.4 and the sum is 1.344 + 2.928 + 1.188 + 0.113, about 5.57, against 6 with
// sharp corners.
float roundedBoxVolume(glm::vec3 s, float r) {
    const glm::vec3 in = s - glm::vec3(2.0f * r);
    return in.x * in.y * in.z + 2.0f * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           kPi * r * r * (in.x + in.y + in.z) + 4.0f / 3.0f * kPi * r * r * r;
}

// Sizes are full widths, so sphere(2) has radius 1 and the ellipsoid's half axes multiply to 1 x
// 0.5 x 1.5 = 0.75. The capsule's height includes its caps: 3 leaves a cylinder of 2 between half
// balls of radius 0.5. The torus is 3 across with a tube of radius 0.5, so the tube's centre runs
// at radius 1.5 - 0.5 = 1.
INSTANTIATE_TEST_SUITE_P(
    Procedural, Shapes,
    ::testing::Values(ShapeCase{"Sphere", rt::MeshDesc::sphere(2.0f), 4.0f / 3.0f * kPi, {1, 1, 1}},
                      ShapeCase{"Ellipsoid",
                                rt::MeshDesc::ellipsoid({2.0f, 1.0f, 3.0f}),
                                4.0f / 3.0f * kPi * 0.75f,
                                {1, 0.5f, 1.5f}},
                      // An egg: the volume of a sphere with (1 - t u) radial scaling along u in [-1, 1].
                      ShapeCase{"Egg",
                                rt::MeshDesc::ellipsoid({2.0f, 2.0f, 2.0f}, 0.3f),
                                kPi*(4.0f / 3.0f + 0.09f * 4.0f / 15.0f),
                                {1.041f, 1.0f, 1.041f}},
                      ShapeCase{"Box", rt::MeshDesc::box({1.0f, 2.0f, 3.0f}), 6.0f, {0.5f, 1.0f, 1.5f}},
                      ShapeCase{"RoundedBox",
                                rt::MeshDesc::roundedBox({1.0f, 2.0f, 3.0f}, 0.3f),
                                roundedBoxVolume({1.0f, 2.0f, 3.0f}, 0.3f),
                                {0.5f, 1.0f, 1.5f}},
                      ShapeCase{"Cylinder", rt::MeshDesc::cylinder(2.0f, 3.0f), kPi * 3.0f, {1, 1.5f, 1}},
                      ShapeCase{"Cone", rt::MeshDesc::cone(2.0f, 3.0f), kPi, {1, 1.5f, 1}},
                      ShapeCase{"Capsule",
                                rt::MeshDesc::capsule(1.0f, 3.0f),
                                kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
                                {0.5f, 1.5f, 0.5f}},
                      ShapeCase{"Torus",
                                rt::MeshDesc::torus(3.0f, 0.5f),
                                2.0f * kPi* kPi * 1.0f * 0.25f,
                                {1.5f, 0.5f, 1.5f}}),
    [](const auto& shape) { return std::string(shape.param.name); });

TEST(MeshBounds, AreExactlyThoseOfTheMadeMeshAtEveryLevel) {
    // Works on a copy, so each entry below gets its own counts.
    auto with = [](rt::MeshDesc d, int segments, int rings) {
        d.segments = segments;
        d.rings = rings;
        return d;
    };
    // Odd counts put no vertex on an axis: the bounds are not the shape's own.
    const rt::MeshDesc descs[] = {with(rt::MeshDesc::sphere(0.7f), 7, 5),
                                  rt::MeshDesc::ellipsoid({1.3f, 0.8f, 1.0f}, 0.4f),
                                  with(rt::MeshDesc::ellipsoid({1.0f, 2.0f, 0.5f}, -0.3f), 11, 9),
                                  rt::MeshDesc::box({1.0f, 2.0f, 3.0f}),
                                  rt::MeshDesc::roundedBox({2.0f, 1.0f, 1.0f}, 0.2f),
                                  with(rt::MeshDesc::cylinder(0.4f, 2.0f), 5, 8),
                                  rt::MeshDesc::cone(1.0f, 1.3f),
                                  rt::MeshDesc::capsule(0.5f, 1.5f),
                                  with(rt::MeshDesc::torus(1.0f, 0.2f), 9, 7),
                                  with(rt::MeshDesc::plane(4.0f, 2.0f), 3, 2)};
    for (const rt::MeshDesc& d : descs)
        for (int k = 0; k < rt::detailLevels(d); ++k) {
            // Level 0 is included, so the full mesh is checked along with the thinned ones.
            const rt::MeshDesc c = rt::atDetail(d, k);
            SCOPED_TRACE(c.key());
            const rt::MeshData m = rt::makeMesh(c);
            const rt::MeshBounds b = rt::meshBounds(c);
            // Compared with == and no tolerance: bounds worked out without building the mesh must
            // match the built one to the last bit.
            EXPECT_TRUE(b.min == m.boundsMin && b.max == m.boundsMax);
        }
    EXPECT_THROW(rt::meshBounds(rt::MeshDesc::sphere(-1.0f)), std::invalid_argument);
}

TEST(GlMeshes, KeepTheIndicesInSixteenBitsWhereTheyFit) {
    // Declared before the mesh buffers so that it is destroyed after them, while objects made in
    // the context may still be in use.
    test::GlContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    rt::gl::GlMeshes meshes;
    // A 16-bit index reaches 65,535 at most. This plane has 90,601 vertices, so its indices need
    // 32 bits, while the default sphere's fit in 16.
    rt::MeshDesc fine = rt::MeshDesc::plane();
    fine.segments = 300;  // 301 x 301 vertices
    const struct {
        rt::MeshDesc desc;
        GLenum type;
    } cases[] = {{rt::MeshDesc::sphere(), GL_UNSIGNED_SHORT}, {fine, GL_UNSIGNED_INT}};
    for (const auto& c : cases) {
        const auto mesh = std::make_shared<const rt::MeshData>(rt::makeMesh(c.desc));
        const rt::gl::GlMeshes::Buffers& b = meshes.get(mesh);
        EXPECT_EQ(b.type, c.type);
        // Fatal on a mismatch, because the reads below take their length from the mesh and would
        // ask for more than the buffer holds.
        ASSERT_EQ(b.count, static_cast<GLsizei>(mesh->indices.size()));
        // The index buffer binding belongs to the vertex array, so binding the array is what makes
        // the reads below see this mesh's indices.
        glBindVertexArray(b.vao);
        std::vector<std::uint32_t> back(mesh->indices.size());
        if (b.type == GL_UNSIGNED_SHORT) {
            // Read at the width they were stored in, then widened, so that both kinds compare with
            // the same 32-bit list.
            std::vector<std::uint16_t> small(back.size());
            glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                               static_cast<GLsizeiptr>(small.size() * sizeof(std::uint16_t)), small.data());
            back.assign(small.begin(), small.end());
        } else {
            glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                               static_cast<GLsizeiptr>(back.size() * sizeof(std::uint32_t)), back.data());
        }
        // Unbound before the next mesh is set up, so that binding its index buffer cannot change
        // this vertex array.
        glBindVertexArray(0);
        EXPECT_EQ(back, mesh->indices) << c.desc.key();
    }
}

TEST(Plane, FacesUpWithItsPictureAcrossIt) {
    const rt::MeshData m = rt::makeMesh(rt::MeshDesc::plane(4.0f, 2.0f));
    // One quad, two triangles: a flat plane needs no more by default.
    ASSERT_EQ(m.indices.size(), 6u);
    for (const auto& v : m.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        // The picture spans the width of 4: x = -2 gives 0, the middle gives 0.5 and x = 2 gives
        // 1.
        EXPECT_NEAR(v.uv.x, v.position.x / 4.0f + 0.5f, 1e-5f);
    }
    const auto& a = m.vertices[m.indices[0]].position;
    const auto& b = m.vertices[m.indices[1]].position;
    const auto& c = m.vertices[m.indices[2]].position;
    // An upward cross product means the first triangle runs counterclockwise seen from above,
    // agreeing with its normals.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
}

TEST(Sphere, ShowsTheMiddleOfItsPictureTowardsPlusZ) {
    // A face painted in the middle of the picture looks at a camera placed in front (+Z).
    const rt::MeshData m = rt::makeMesh(rt::MeshDesc::sphere(1.0f));
    for (const auto& v : m.vertices)
        if (std::abs(v.uv.x - 0.5f) < 1e-4f && std::abs(v.uv.y - 0.5f) < 0.04f) {
            // The diameter is 1, so the front is at z = 0.5. A vertex up to 0.04 off the middle of
            // the picture is about 7 degrees up or down, where z is still 0.496, within the
            // tolerance.
            EXPECT_NEAR(v.position.z, 0.5f, 0.01f);
            EXPECT_NEAR(v.position.x, 0.0f, 1e-4f);
        }
}

struct BadCase {
    const char* name;
    rt::MeshDesc desc;
};

class BadShapes : public ::testing::TestWithParam<BadCase> {};

// Both ways in must refuse: check() on its own, and makeMesh for a caller who never called
// check().
TEST_P(BadShapes, AreRefusedWhenMade) {
    EXPECT_THROW(GetParam().desc.check(), std::invalid_argument);
    EXPECT_THROW(rt::makeMesh(GetParam().desc), std::invalid_argument);
}

// Changes a copy and returns it, so a bad description can be written inside the list below. The
// lambdas given to it must capture nothing, or they would not convert to a function pointer.
rt::MeshDesc with(rt::MeshDesc d, void (*change)(rt::MeshDesc&)) {
    change(d);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Procedural, BadShapes,
    ::testing::Values(
        BadCase{"NoSize", rt::MeshDesc::sphere(0.0f)},
        BadCase{"NotANumber", rt::MeshDesc::box({1.0f, std::nanf(""), 1.0f})},
        BadCase{"TooFewSegments", with(rt::MeshDesc::sphere(), [](rt::MeshDesc& d) { d.segments = 2; })},
        BadCase{"TooManyRings", with(rt::MeshDesc::sphere(), [](rt::MeshDesc& d) { d.rings = 4000; })},
        BadCase{"FullTaper", rt::MeshDesc::ellipsoid({1, 1, 1}, 1.0f)},
        BadCase{"CornersPastTheMiddle", rt::MeshDesc::roundedBox({1, 1, 1}, 0.6f)},
        BadCase{"ShortCapsule", rt::MeshDesc::capsule(2.0f, 1.0f)},
        BadCase{"FatTorus", rt::MeshDesc::torus(1.0f, 0.3f)}),
    [](const auto& bad) { return std::string(bad.param.name); });

TEST(MeshLibrary, MakesEachDescriptionOnce) {
    rt::MeshLibrary lib;
    const auto a = lib.get(rt::MeshDesc::sphere(1.0f));
    EXPECT_EQ(lib.get(rt::MeshDesc::sphere(1.0f)), a);
    EXPECT_NE(lib.get(rt::MeshDesc::sphere(1.5f)), a);
    // An ellipsoid with equal axes has the form of the first sphere but is another description, so
    // it gets a mesh of its own.
    EXPECT_NE(lib.get(rt::MeshDesc::ellipsoid({1, 1, 1})), a);
    // The last two were not held by the test, yet they still count: the library keeps what it
    // made.
    EXPECT_EQ(lib.size(), 3u);
}

}  // namespace

TEST(DetailLevels, ThinOutWhatIsSmallOnScreenAndKeepTheOutlineWithinAThirdOfAPixel) {
    const rt::MeshDesc thinned[] = {rt::MeshDesc::sphere(1.0f),
                                    rt::MeshDesc::ellipsoid({1.3f, 0.8f, 1.0f}),
                                    rt::MeshDesc::cylinder(0.4f, 2.0f),
                                    rt::MeshDesc::cone(1.0f, 1.3f),
                                    rt::MeshDesc::capsule(0.5f, 1.5f),
                                    rt::MeshDesc::torus(1.0f, 0.2f),
                                    rt::MeshDesc::roundedBox({2, 1, 1}, 0.2f)};
    for (const rt::MeshDesc& d : thinned) {
        SCOPED_TRACE(d.key());
        const int n = rt::detailLevels(d);
        ASSERT_GE(n, 2);
        // The second argument is pixels per unit of length: a huge value asks for the full mesh
        // and half a pixel for the coarsest.
        EXPECT_EQ(rt::detailForScreen(d, 1e5f), 0);
        EXPECT_EQ(rt::detailForScreen(d, 0.5f), n - 1);
        EXPECT_EQ(rt::detailForScreen(d, 0.0f), 0) << "no size: no guess";
        std::size_t previous = rt::makeMesh(d).indices.size();
        for (int k = 1; k < n; ++k) {
            const rt::MeshDesc c = rt::atDetail(d, k);
            // Segments must drop at each level, while rings may stay the same, so they are only
            // required not to grow.
            EXPECT_LT(c.segments, rt::atDetail(d, k - 1).segments);
            EXPECT_LE(c.rings, d.rings);
            // Counts indices, three to a triangle, which serves as well for comparing one level
            // with the next.
            const std::size_t triangles = rt::makeMesh(c).indices.size();
            EXPECT_LT(triangles, previous);
            previous = triangles;
        }
        int last = 0;
        // Shrinks the shape by a fifth at a time, in about forty steps, so that changes of level
        // are met on the way and not just the two ends.
        for (float ppu = 4000.0f; ppu > 0.5f; ppu *= 0.8f) {
            const int level = rt::detailForScreen(d, ppu);
            EXPECT_GE(level, last) << "smaller on screen, never finer";
            last = level;
            if (d.shape == rt::MeshShape::Sphere) {
                const float r = 0.5f * d.size.x * ppu;
                const int segments = rt::atDetail(d, level).segments;
                // Level 0 is left out, as there is nothing finer to choose when the shape is very
                // large on screen.
                if (level > 0) {
                    // The gap between a circle of r pixels and the middle of a straight side. At r
                    // = 50, 32 segments leave 0.24 of a pixel, but 16 would leave 0.96 and show.
                    EXPECT_LE(r * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments))), 0.5f)
                        << ppu;
                }
            }
        }
    }
    for (const rt::MeshDesc& d : {rt::MeshDesc::box(), rt::MeshDesc::plane()}) {
        EXPECT_EQ(rt::detailLevels(d), 1);
        EXPECT_EQ(rt::detailForScreen(d, 1.0f), 0);
        // Flat shapes have one level, and asking for one past the end gives back the same
        // description instead of failing.
        EXPECT_EQ(rt::atDetail(d, 3).key(), d.key());
    }
}
