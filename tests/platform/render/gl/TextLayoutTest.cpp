/*
 * Checks how text becomes glyphs placed on lines inside a box, covering UTF-8 decoding, rich-text
 * runs, wrapping, alignment and pixel snapping. Decoding and tag parsing are called directly,
 * while the wrapping, line-break and alignment tests go through lay(), which fills a layout input
 * and passes it to layoutText with the fixture's font faces. Vertical positions grow upwards, so a
 * later line has a smaller baseline.
 */
#include "platform/render/gl/TextLayout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zibu;
using rt::gl::FontStyle;

namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test asks for glyphs from
    // faces that failed to load.
    void SetUp() override { ASSERT_TRUE(faces.ok()) << faces.error(); }
    rt::gl::TextLayout lay(std::string_view text, rt::UIRect box,
                           rt::Text::Align align = rt::Text::Align::Center, bool rich = false) {
        rt::gl::TextLayoutInput in;
        in.text = text;
        in.rich = rich;
        in.fontSize = 32.0f;
        in.align = align;
        in.box = box;
        return rt::gl::layoutText(faces, in);
    }
    rt::gl::FontFaces faces;
};

TEST_F(TextLayoutTest, EverySpanishLetterHasAGlyphInBothWeights) {
    for (char32_t c : rt::gl::decodeUtf8("ñáéíóúüÑÁÉÍÓÚÜ¿¡«»€")) {
        EXPECT_TRUE(faces.hasGlyph(FontStyle::Regular, c)) << static_cast<unsigned>(c);
        EXPECT_TRUE(faces.hasGlyph(FontStyle::Bold, c)) << static_cast<unsigned>(c);
    }
}

// An accented letter is its plain letter with ink above it; ¡ and ¿ hang below the line.
struct Accent {
    const char* plain;
    const char* marked;
    bool above;
};

class Accents : public TextLayoutTest, public ::testing::WithParamInterface<Accent> {};

TEST_P(Accents, AreDrawnWhereTheyBelong) {
    const char32_t plain = rt::gl::decodeUtf8(GetParam().plain)[0];
    const char32_t marked = rt::gl::decodeUtf8(GetParam().marked)[0];
    const rt::gl::Glyph p = faces.glyph(FontStyle::Regular, 40, plain);
    const rt::gl::Glyph m = faces.glyph(FontStyle::Regular, 40, marked);
    // Metrics of an absent glyph prove nothing, so the test stops here before comparing them.
    ASSERT_TRUE(p.present && m.present);
    if (GetParam().above) {
        EXPECT_GT(m.top, p.top + 3);
    } else {
        // Top minus height is the glyph's lower edge. If the plain mark has top 28 and height 28
        // it ends at 0, and the inverted one must then end below -3.
        EXPECT_LT(m.top - m.height, p.top - p.height - 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Spanish, Accents,
                         ::testing::Values(Accent{"N", "Ñ", true}, Accent{"n", "ñ", true},
                                           Accent{"a", "á", true}, Accent{"E", "É", true},
                                           Accent{"u", "ü", true}, Accent{"!", "¡", false},
                                           Accent{"?", "¿", false}));

TEST_F(TextLayoutTest, Utf8DecodesAndMarksBrokenBytes) {
    EXPECT_EQ(rt::gl::decodeUtf8("¡Ñandú!"), std::u32string(U"¡Ñandú!"));
    EXPECT_EQ(rt::gl::decodeUtf8("a\xC3"), std::u32string(U"a\uFFFD"));  // cut short
    // The literal is split because a hex escape takes in all the hex digits that follow it, and b
    // is one of them. The two bytes are rejected one by one, hence two U+FFFD before the b.
    EXPECT_EQ(rt::gl::decodeUtf8("\xC0\xAF"
                                 "b"),
              std::u32string(U"\uFFFD\uFFFDb"));                                           // overlong
    // Decoded blindly, these three bytes would give U+D800; each byte is replaced separately
    // instead.
    EXPECT_EQ(rt::gl::decodeUtf8("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD"));  // a surrogate
}

TEST_F(TextLayoutTest, RichTagsChangeTheLookAndUnknownOnesStayAsText) {
    const glm::vec4 white{1.0f};
    const auto runs = rt::gl::parseRichText(
        "<b>Hola</b> <color=#ff8000>mundo <i>bonito</i></color><size=20>!</size>"
        "<x>y</b>",
        true, white, 36.0f);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, U"Hola");
    EXPECT_EQ(runs[0].style, FontStyle::Bold);
    EXPECT_EQ(runs[1].text, U" ");
    EXPECT_EQ(runs[2].text, U"mundo ");
    // ff is 255/255, 80 is 128/255 and 00 is 0; a six-digit colour leaves alpha at 1.
    EXPECT_EQ(runs[2].color, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(runs[3].text, U"bonito");
    EXPECT_EQ(runs[3].style, FontStyle::Italic);
    EXPECT_EQ(runs[4].text, U"!");
    EXPECT_EQ(runs[4].size, 20.0f);
    // This run follows the closing colour tag, so white shows that the base colour came back.
    EXPECT_EQ(runs[4].color, white);
    EXPECT_EQ(runs[5].text, U"<x>y</b>") << "an unknown tag and a closing tag with nothing open";

    // With rich text off, tags are ordinary characters and the whole string stays one run.
    const auto plain = rt::gl::parseRichText("<b>Hola</b>", false, white, 36.0f);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, U"<b>Hola</b>");
}

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesWithinTheBox) {
    const rt::UIRect box{100.0f, 100.0f, 260.0f, 400.0f};
    const auto l = lay("Zibu tiene hambre y quiere comer una manzana roja", box, rt::Text::Align::Left);
    ASSERT_GE(l.lines.size(), 3u);
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, box.w + 0.5f);
        EXPECT_EQ(line.x, box.x);
    }
    for (std::size_t i = 1; i < l.lines.size(); ++i) EXPECT_LT(l.lines[i].baseline, l.lines[i - 1].baseline);
    // Nothing is lost: every letter but the spaces is placed.
    EXPECT_EQ(l.glyphs.size(), std::string("Zibutienehambreyquierecomerunamanzanaroja").size());
    // The block sits in the middle of the box's height.
    const float top = l.lines.front().baseline, bottom = l.lines.back().baseline;
    // The box's middle is 100 + 400 / 2 = 300. Baselines are not the visual middle of their lines,
    // so one font size, 32, is allowed as tolerance.
    EXPECT_NEAR((top + bottom) * 0.5f, box.y + box.h * 0.5f, 32.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutWhereItOverflows) {
    // There is no space to break at, so the word has to be split between letters to stay within
    // 120.
    const auto l = lay("Supercalifragilístico", {0.0f, 0.0f, 120.0f, 200.0f});
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 120.5f);
}

TEST_F(TextLayoutTest, NewLinesBreakLinesAndEmptyLinesKeepTheirHeight) {
    const auto l = lay("uno\n\ntres", {0.0f, 0.0f, 1000.0f, 500.0f});
    ASSERT_EQ(l.lines.size(), 3u);
    // Equal gaps show that the empty middle line takes as much height as its neighbours.
    EXPECT_NEAR(l.lines[0].baseline - l.lines[1].baseline, l.lines[1].baseline - l.lines[2].baseline, 1.0f);
}

struct AlignCase {
    rt::Text::Align align;
    float expectedLeft;  // fraction of the free width left of the line
};

class Alignments : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignments, PlaceTheLineInTheBox) {
    const rt::UIRect box{50.0f, 0.0f, 600.0f, 100.0f};
    const auto l = lay("¡Hola!  ", box, GetParam().align);
    ASSERT_EQ(l.lines.size(), 1u);
    const float free = box.w - l.lines[0].width;
    EXPECT_NEAR(l.lines[0].x, box.x + free * GetParam().expectedLeft, 1.0f) << "trailing spaces take no room";
}

INSTANTIATE_TEST_SUITE_P(Text, Alignments,
                         ::testing::Values(AlignCase{rt::Text::Align::Left, 0.0f},
                                           AlignCase{rt::Text::Align::Center, 0.5f},
                                           AlignCase{rt::Text::Align::Right, 1.0f}));

TEST_F(TextLayoutTest, GlyphsSitOnWholePixelsAtTheSizeTheyAreShown) {
    rt::gl::TextLayoutInput in;
    in.text = "Ñandú";
    in.fontSize = 36.0f;
    // 36 * 0.7 = 25.2, and the glyphs are expected at the whole size 25.
    in.scale = 0.7f;
    // The fractional origin would leave glyphs between pixels if their positions were not rounded.
    in.box = {10.3f, 20.7f, 400.0f, 80.0f};
    const auto l = rt::gl::layoutText(faces, in);
    // Without this, an empty layout would pass the loop below unchecked.
    ASSERT_FALSE(l.glyphs.empty());
    for (const auto& g : l.glyphs) {
        EXPECT_EQ(g.pixelSize, 25);
        EXPECT_EQ(g.x, std::round(g.x));
        EXPECT_EQ(g.y, std::round(g.y));
    }
}

}  // namespace
