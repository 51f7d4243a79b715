/*
 * Checks disjointUnion by counting pixels: inputs are painted as 0 or 1 on one grid, outputs are
 * summed on another, and equal grids rule out gaps, overlaps and strays. A second test counts the
 * rectangles, which the grids cannot show.
 */
#include "platform/render/gl/Places.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zibu::rt::gl::disjointUnion;

namespace {

struct Case {
    const char* name;
    // Corners x, y inclusive and z, w exclusive: {2, 3, 10, 7} covers 8 by 4 pixels.
    std::vector<glm::ivec4> rects;
};

class DisjointUnion : public ::testing::TestWithParam<Case> {};

TEST_P(DisjointUnion, CoversEachPixelOfTheRectanglesOnceAndNothingElse) {
    // Coordinates must stay within 0 to 40, as the loops index the grids unchecked.
    constexpr int kSide = 40;
    std::vector<int> wanted(kSide * kSide, 0), got(kSide * kSide, 0);
    for (const glm::ivec4& r : GetParam().rects)
        for (int y = r.y; y < r.w; ++y)
            for (int x = r.x; x < r.z; ++x) wanted[y * kSide + x] = 1;
    for (const glm::ivec4& r : disjointUnion(GetParam().rects)) {
        // An empty rectangle would add no pixel, so the comparison below would miss it.
        ASSERT_TRUE(r.z > r.x && r.w > r.y);
        for (int y = r.y; y < r.w; ++y)
            for (int x = r.x; x < r.z; ++x) ++got[y * kSide + x];
    }
    EXPECT_EQ(got, wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, DisjointUnion,
    ::testing::Values(Case{"none", {}}, Case{"empty_ones", {{5, 5, 5, 9}, {3, 3, 8, 3}}},
                      Case{"one", {{2, 3, 10, 7}}}, Case{"nested", {{0, 0, 30, 30}, {5, 5, 9, 9}}},
                      Case{"crossing", {{10, 0, 14, 40}, {0, 18, 40, 22}}},
                      Case{"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}}},
                      Case{"staircase", {{0, 0, 12, 12}, {6, 6, 18, 18}, {12, 12, 24, 24}, {3, 20, 30, 22}}},
                      Case{"apart", {{0, 0, 4, 4}, {30, 30, 40, 40}, {0, 36, 2, 40}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(DisjointUnionJoins, BandsWithTheSameSpansIntoOneRectangle) {
    // Two columns of rectangles stacked edge to edge are two rectangles, not one a band.
    const auto out = disjointUnion({{0, 0, 5, 3}, {0, 3, 5, 8}, {9, 0, 12, 8}, {0, 8, 5, 9}, {9, 2, 12, 6}});
    // The left column runs to y = 9 and the right to 8, so the left must join on past the right's
    // end.
    EXPECT_EQ(out.size(), 2u);
}

}  // namespace
