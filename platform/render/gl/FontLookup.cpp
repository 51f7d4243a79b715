/*
 * Asks fontconfig for a scalable sans-serif font of the given style and returns its path, or an
 * empty string when no usable file is found. The request is built as a pattern, completed by the
 * configured and default substitutions, and then matched.
 */
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

#include "platform/render/gl/FontFaces.hpp"

namespace zibu::rt::gl {

namespace {

// Every letter the game's Spanish and English texts use beyond ASCII.
constexpr FcChar32 kSpanish[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1, 0xFC, 0xC1, 0xC9,  0xCD,
                                 0xD3, 0xDA, 0xD1, 0xDC, 0xBF, 0xA1, 0xAB, 0xBB, 0x2026};

// Lets unique_ptr free a pattern on every return path.
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

}  // namespace

std::string systemFontFile(FontStyle style) {
    if (!FcInit()) return {};
    Pattern want(FcPatternCreate());
    if (!want) return {};
    // Families are tried in the order added, so the generic sans-serif comes second.
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    FcPatternAddInteger(want.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want.get(), FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
    FcCharSet* letters = FcCharSetCreate();
    for (FcChar32 c = 0x20; c < 0x7F; ++c) FcCharSetAddChar(letters, c);
    for (FcChar32 c : kSpanish) FcCharSetAddChar(letters, c);
    FcPatternAddCharSet(want.get(), FC_CHARSET, letters);
    // The pattern keeps its own reference to the set; this drops only the local one.
    FcCharSetDestroy(letters);
    FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
    FcDefaultSubstitute(want.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, want.get(), &result));
    if (!found || result != FcResultMatch) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The string belongs to the found pattern, so it is copied here and not freed.
    std::string path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    // With an error_code, a path that cannot be examined counts as no font instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    return path;
}

}  // namespace zibu::rt::gl
