#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// FreeType's handles, without its headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace zibu::rt::gl {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// The file of the system's sans-serif face of that style, as fontconfig finds it: DejaVu Sans when
// it is there, else the closest face that has every Spanish letter; empty when there is none.
std::string systemFontFile(FontStyle style);

struct FontDef {
    std::string regular = systemFontFile(FontStyle::Regular);
    std::string bold = systemFontFile(FontStyle::Bold);
    std::string italic = systemFontFile(FontStyle::Italic);
    std::string boldItalic = systemFontFile(FontStyle::BoldItalic);
};

// One glyph rasterised at a pixel size: coverage rows from the top, placed from the pen position
// on the baseline by (left, top), top upwards.
struct Glyph {
    bool present = false;  // the font has it (else nothing is drawn, the advance is kept)
    float advance = 0.0f;  // pixels
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    float ascender = 0.0f, descender = 0.0f, height = 0.0f;  // pixels; descender negative
};

// The system font faces through FreeType, glyphs rasterised on demand and kept. A missing bold or
// italic face falls back to the regular one; the regular face missing makes ok() false.
class FontFaces {
  public:
    explicit FontFaces(const FontDef& def = {});
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    bool ok() const { return faces_[0] != nullptr; }
    const std::string& error() const { return error_; }

    const Glyph& glyph(FontStyle style, int pixelSize, char32_t codepoint);
    float kerning(FontStyle style, int pixelSize, char32_t left, char32_t right);
    LineMetrics line(FontStyle style, int pixelSize);
    bool hasGlyph(FontStyle style, char32_t codepoint) const;
    // Glyphs kept; dropped all at once when the window's scale changes a lot.
    std::size_t cachedGlyphs() const { return glyphs_.size(); }
    void clearCache() {
        glyphs_.clear();
        kerning_.clear();
        lines_.clear();
    }

  private:
    FT_FaceRec_* face(FontStyle style) const;
    void setSize(FT_FaceRec_* f, int pixelSize);

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* faces_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
    std::map<std::tuple<int, int, char32_t, char32_t>, float> kerning_;
    std::map<std::pair<int, int>, LineMetrics> lines_;
    std::string error_;
};

}  // namespace zibu::rt::gl
