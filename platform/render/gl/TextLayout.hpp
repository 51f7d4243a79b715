#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/FontFaces.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu::rt::gl {

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view text);

// A stretch of text in one look.
struct TextRun {
    std::u32string text;
    FontStyle style = FontStyle::Regular;
    glm::vec4 color{1.0f};
    float size = 36.0f;  // canvas units
};

// Splits rich text at its tags: <b> <i> <color=#rrggbb[aa]> (or a colour name) <size=n> and their
// closing tags. A tag it does not know, or a closing tag with nothing open, is kept as text.
std::vector<TextRun> parseRichText(std::string_view text, bool rich, glm::vec4 color, float size);

struct TextLayoutInput {
    std::string_view text;
    bool rich = false;
    float fontSize = 36.0f;  // canvas units
    float scale = 1.0f;      // pixels per canvas unit
    Text::Align align = Text::Align::Center;
    glm::vec4 color{1.0f};
    UIRect box;  // pixels; lines are wrapped to its width and the block centred on its height
};

struct PlacedGlyph {
    FontStyle style;
    int pixelSize;
    char32_t codepoint;
    float x, y;  // pen position on the baseline, whole pixels
    glm::vec4 color;
};

struct TextLine {
    float x = 0.0f, width = 0.0f, baseline = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float height = 0.0f;  // of the whole block
};

TextLayout layoutText(FontFaces& faces, const TextLayoutInput& in);

}  // namespace zibu::rt::gl
