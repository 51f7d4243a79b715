/*
 * Opens up to four styled faces with FreeType and serves glyph bitmaps, kerning and line metrics
 * from them, computing each on first request and answering later ones from maps keyed by style and
 * pixel size. A face has one current size, shared by whatever uses it, so glyph, kerning and line
 * each set it just before they measure or render. A style without its own face is served by
 * another, chosen in face().
 */
#include "platform/render/gl/FontFaces.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace zibu::rt::gl {

FontFaces::FontFaces(const FontDef& def) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error_ = "FreeType could not start";
        return;
    }
    const std::string* paths[] = {&def.regular, &def.bold, &def.italic, &def.boldItalic};
    for (int i = 0; i < 4; ++i) {
        FT_Face f = nullptr;
        if (!paths[i]->empty() && FT_New_Face(library_, paths[i]->c_str(), 0, &f) == 0) {
            faces_[i] = f;
        } else if (i == 0) {
            // Only a missing regular face is an error; the other styles stay null and face() finds
            // a substitute.
            error_ = paths[i]->empty() ? std::string("fontconfig finds no font (install fonts-dejavu-core)")
                                       : "cannot open the font " + *paths[i];
        }
    }
}

FontFaces::~FontFaces() {
    // Faces belong to the library, so they are released before it.
    for (FT_Face f : faces_)
        if (f) FT_Done_Face(f);
    if (library_) FT_Done_FreeType(library_);
}

FT_FaceRec_* FontFaces::face(FontStyle style) const {
    const int i = static_cast<int>(style);
    if (faces_[i]) return faces_[i];
    // Bold italic falls back to bold, then everything to regular.
    if (style == FontStyle::BoldItalic && faces_[1]) return faces_[1];
    // Null when the regular face did not load either, so callers test the result.
    return faces_[0];
}

void FontFaces::setSize(FT_FaceRec_* f, int pixelSize) {
    // Width 0 tells FreeType to use the height for both; sizes below 1 are raised to 1.
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
}

bool FontFaces::hasGlyph(FontStyle style, char32_t codepoint) const {
    FT_Face f = face(style);
    return f && FT_Get_Char_Index(f, codepoint) != 0;
}

const Glyph& FontFaces::glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    // The key holds the style asked for, not the face finally used, so a glyph borrowed from the
    // regular face is found again under the requested style.
    const auto key = std::make_tuple(static_cast<int>(style), pixelSize, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face f = face(style);
    // A glyph the styled face lacks comes from the regular face.
    if (f && FT_Get_Char_Index(f, codepoint) == 0 && faces_[0] &&
        FT_Get_Char_Index(faces_[0], codepoint) != 0)
        f = faces_[0];
    if (f) {
        setSize(f, pixelSize);
        const FT_UInt index = FT_Get_Char_Index(f, codepoint);
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
            const FT_GlyphSlot slot = f->glyph;
            // Index 0 is the font's missing-glyph shape: its advance is kept, but present stays
            // false and no coverage is copied.
            g.present = index != 0;
            // FreeType counts in 1/64 pixel here, so 640 becomes 10.0.
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            const FT_Bitmap& bm = slot->bitmap;
            if (g.present && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
                // Copied row by row because pitch, the byte step between FreeType's rows, can
                // differ from the width.
                for (int y = 0; y < g.height; ++y)
                    std::memcpy(&g.coverage[static_cast<std::size_t>(y * g.width)], bm.buffer + y * bm.pitch,
                                static_cast<std::size_t>(g.width));
            }
        }
    }
    // Stored even when loading failed, so the attempt is not repeated. Map nodes do not move on
    // insertion, so the returned reference holds until clearCache.
    return glyphs_.emplace(key, std::move(g)).first->second;
}

float FontFaces::kerning(FontStyle style, int pixelSize, char32_t left, char32_t right) {
    FT_Face f = face(style);
    if (!f || !FT_HAS_KERNING(f)) return 0.0f;
    const auto key = std::make_tuple(static_cast<int>(style), pixelSize, left, right);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    setSize(f, pixelSize);
    FT_Vector k{};
    float value = 0.0f;
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT, &k) ==
        0)
        value = static_cast<float>(k.x) / 64.0f;
    return kerning_.emplace(key, value).first->second;
}

LineMetrics FontFaces::line(FontStyle style, int pixelSize) {
    FT_Face f = face(style);
    if (!f) return {};
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    setSize(f, pixelSize);
    const FT_Size_Metrics& m = f->size->metrics;
    const LineMetrics lm{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                         static_cast<float>(m.height) / 64.0f};
    return lines_.emplace(key, lm).first->second;
}

}  // namespace zibu::rt::gl
