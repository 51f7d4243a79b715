/*
 * Turns a string with markup into glyph positions ready to draw. The text is first split into runs
 * of one look, with the bytes decoded as each run is closed; layoutText then flattens the runs
 * into one list of measured characters, cuts that list into lines by index, sizes the lines, and
 * places them from the top down. Sizes come in as canvas units and become whole pixel sizes before
 * measuring, so the widths compared with the box are pixels. Nothing is kept between calls; the
 * fonts are reached through the FontFaces passed in.
 */
#include "platform/render/gl/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zibu::rt::gl {

// The first byte gives the length and the top bits, and each further byte adds six bits: E2 82 AC
// gives 0x2, 0x82, then 0x20AC. After a failure only one byte is skipped, so the rest of a broken
// sequence is looked at afresh: E2 82 at the end of the text gives two U+FFFD.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // Length 0 marks a byte that cannot begin a sequence: a stray continuation byte, or F8 and
        // above.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
        // Checked before the loop below, which would otherwise read past the end on a sequence cut
        // short.
        bool good = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; good && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b >> 6) != 0x2) good = false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length, so C0 80 (length 2, value 0) is refused for being below 0x80.
        if (good && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
        if (!good) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

namespace {

// Takes a lower-case name from the table or # with six or eight hex digits; anything else is
// nullopt, which makes parseRichText show the tag as text.
std::optional<glm::vec4> parseColor(std::string_view v) {
    struct Named {
        const char* name;
        glm::vec4 c;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}}};
    for (const Named& n : kNames)
        if (v == n.name) return n.c;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Alpha starts at one and is overwritten only by the nine-character form.
    glm::vec4 c{1.0f};
    // k steps over digit pairs and k / 2 is the channel: "#ff8000" gives 1, 128/255 and 0. The
    // length test above keeps v[k + j] in range.
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
        int byte = 0;
        for (std::size_t j = 1; j <= 2; ++j) {
            const char h = v[k + j];
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0) return std::nullopt;
            byte = byte * 16 + d;
        }
        c[static_cast<glm::length_t>(k / 2)] = static_cast<float>(byte) / 255.0f;
    }
    return c;
}

// The whole value must be a number, so "36px" is refused.
std::optional<float> parseSize(std::string_view v) {
    if (v.empty() || v.size() > 8) return std::nullopt;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string s(v);
    char* end = nullptr;
    const float f = std::strtof(s.c_str(), &end);
    // Written as a negated range so that NaN fails it too; infinity fails the upper bound.
    if (end != s.c_str() + s.size() || !(f > 0.0f && f <= 1000.0f)) return std::nullopt;
    return f;
}

}  // namespace

// Bytes gather in pending until a known tag changes the look. Bold and italic are counters while
// colour and size are stacks with the caller's values at the bottom, so equal tags nest and
// different ones may close in any order.
std::vector<TextRun> parseRichText(std::string_view text, bool rich, glm::vec4 color, float size) {
    std::vector<TextRun> runs;
    int bold = 0, italic = 0;
    std::vector<glm::vec4> colors{color};
    std::vector<float> sizes{size};
    std::string pending;
    // Must run before a tag takes effect, since it stamps the waiting text with the current look.
    // Two tags in a row leave nothing waiting and make no empty run.
    auto flush = [&] {
        if (pending.empty()) return;
        const FontStyle style = bold && italic ? FontStyle::BoldItalic
                                : bold         ? FontStyle::Bold
                                : italic       ? FontStyle::Italic
                                               : FontStyle::Regular;
        runs.push_back({decodeUtf8(pending), style, colors.back(), sizes.back()});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = rich && text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            pending.push_back(text[i++]);
            continue;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        const std::string_view value = tag.substr(std::min(tag.size(), tag.find('=') + 1));
        const bool opensColor = tag.substr(0, 6) == "color=" && parseColor(value);
        const bool opensSize = tag.substr(0, 5) == "size=" && parseSize(value);
        // A closing tag counts only while something is open, so the counters never go below zero
        // and the stacks keep their base entry.
        const bool known = tag == "b" || tag == "i" || opensColor || opensSize || (tag == "/b" && bold) ||
                           (tag == "/i" && italic) || (tag == "/color" && colors.size() > 1) ||
                           (tag == "/size" && sizes.size() > 1);
        if (!known) {
            // Only the '<' is taken as text and the scan goes on right after it, so in "<<b>" the
            // second '<' still opens bold.
            pending.push_back(text[i++]);  // shown as written
            continue;
        }
        flush();
        if (tag == "b") ++bold;
        if (tag == "/b") --bold;
        if (tag == "i") ++italic;
        if (tag == "/i") --italic;
        if (opensColor) colors.push_back(*parseColor(value));
        if (tag == "/color") colors.pop_back();
        if (opensSize) sizes.push_back(*parseSize(value));
        if (tag == "/size") sizes.pop_back();
        i = close + 1;
    }
    flush();
    return runs;
}

// Characters are measured first and wrapped afterwards, so a line may break between or inside runs
// of different looks.
TextLayout layoutText(FontFaces& faces, const TextLayoutInput& in) {
    struct Item {
        char32_t cp;
        FontStyle style;
        int px;
        glm::vec4 color;
        float advance;
    };
    std::vector<Item> items;
    const float scale = in.scale > 0.0f ? in.scale : 1.0f;
    auto pixels = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    for (const TextRun& run : parseRichText(in.text, in.rich, in.color, in.fontSize)) {
        const int px = pixels(run.size);
        for (char32_t cp : run.text) {
            if (cp == U'\r') continue;
            const float adv = cp == U'\n' ? 0.0f : faces.glyph(run.style, px, cp).advance;
            // Kerning widens or narrows the character before, and only within one style and pixel
            // size. What a newline gets this way does not matter, as no line range includes it.
            if (!items.empty() && items.back().style == run.style && items.back().px == px && cp != U'\n')
                items.back().advance += faces.kerning(run.style, px, items.back().cp, cp);
            items.push_back({cp, run.style, px, run.color, adv});
        }
    }

    // Greedy wrapping at spaces; a word wider than the box is cut where it overflows.
    struct Range {
        std::size_t begin, end;
    };
    std::vector<Range> ranges;
    // Half a pixel of slack keeps a line that just fills the box from wrapping through rounding.
    const float limit = in.box.w + 0.5f;
    std::size_t start = 0, breakAt = 0;
    float x = 0.0f;
    // With advances of 10 and a box 100 wide, "aaaa bbbbbb" overflows at the last b (110 > 100.5):
    // the line is cut after the space, at 5, and x is summed again over the four... five b already
    // passed, giving 50, then 60.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == U'\n') {
            ranges.push_back({start, i});
            start = i + 1;
            breakAt = start;
            x = 0.0f;
            continue;
        }
        // A space never causes a wrap itself; it hangs past the edge and is trimmed when the line
        // is placed.
        if (it.cp == U' ') {
            x += it.advance;
            breakAt = i + 1;
            continue;
        }
        // i > start puts at least one character on a line, so a glyph wider than the box cannot
        // make empty lines.
        if (x + it.advance > limit && i > start) {
            if (breakAt > start) {
                ranges.push_back({start, breakAt});
                start = breakAt;
                x = 0.0f;
                for (std::size_t k = start; k < i; ++k) x += items[k].advance;
            } else {
                ranges.push_back({start, i});
                start = i;
                x = 0.0f;
            }
            breakAt = start;
        }
        x += it.advance;
    }
    // Pushed even when empty, so an empty text or one ending in a newline still has a last line
    // with a height.
    ranges.push_back({start, items.size()});

    TextLayout out;
    const int basePx = pixels(in.fontSize);
    struct LineSize {
        float ascender, height;
    };
    std::vector<LineSize> sizes;
    for (const Range& r : ranges) {
        // The base font's metrics serve an empty line only; the first character replaces them, so
        // a line of small text is not held to the base height.
        LineMetrics m = faces.line(FontStyle::Regular, basePx);
        bool first = true;
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const LineMetrics g = faces.line(items[k].style, items[k].px);
            if (first) m = g, first = false;
            m.ascender = std::max(m.ascender, g.ascender);
            m.descender = std::min(m.descender, g.descender);
            m.height = std::max(m.height, g.height);
        }
        // The line gap is shared above and below, so that one line sits in the middle of its box.
        const float gap = std::max(0.0f, m.height - (m.ascender - m.descender));
        sizes.push_back({m.ascender + gap * 0.5f, m.height});
        out.height += m.height;
    }
    // y grows upwards here. A block taller than its box sticks out equally above and below.
    float top = in.box.y + in.box.h * 0.5f + out.height * 0.5f;
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        const Range& r = ranges[l];
        std::size_t end = r.end;
        while (end > r.begin && items[end - 1].cp == U' ') --end;  // trailing spaces take no room
        float width = 0.0f;
        for (std::size_t k = r.begin; k < end; ++k) width += items[k].advance;
        float lx = in.box.x;
        if (in.align == Text::Align::Center) lx += (in.box.w - width) * 0.5f;
        if (in.align == Text::Align::Right) lx += in.box.w - width;
        lx = std::round(lx);
        const float baseline = std::round(top - sizes[l].ascender);
        out.lines.push_back({lx, width, baseline});
        float pen = 0.0f;
        for (std::size_t k = r.begin; k < end; ++k) {
            const Item& it = items[k];
            if (it.cp != U' ')
                out.glyphs.push_back({it.style, it.px, it.cp, std::round(lx + pen), baseline, it.color});
            pen += it.advance;
        }
        top -= sizes[l].height;
    }
    return out;
}

}  // namespace zibu::rt::gl
