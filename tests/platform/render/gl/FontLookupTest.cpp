/*
 * Checks that font files are found through fontconfig, one for each style, and that the faces load
 * from them. A failed lookup is reported through ok() and error() instead of an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/gl/FontFaces.hpp"

using namespace zibu::rt::gl;

namespace {

// fonts-dejavu-core is a dependency: fontconfig must find it, one file per style.
TEST(FontLookup, FontconfigFindsDejaVuSansInEachStyle) {
    const std::pair<FontStyle, const char*> cases[] = {
        {FontStyle::Regular, "DejaVuSans.ttf"},
        {FontStyle::Bold, "DejaVuSans-Bold.ttf"},
        {FontStyle::Italic, "DejaVuSans-Oblique.ttf"},
        {FontStyle::BoldItalic, "DejaVuSans-BoldOblique.ttf"},
    };
    for (const auto& [style, file] : cases) {
        const std::string path = systemFontFile(style);
        // Only the file name is compared, because the directory depends on the system.
        EXPECT_EQ(std::filesystem::path(path).filename(), file) << path;
    }
    FontFaces faces;
    EXPECT_TRUE(faces.ok()) << faces.error();
    EXPECT_TRUE(faces.hasGlyph(FontStyle::Regular, U'ñ'));
}

TEST(FontLookup, NoFontIsAClearError) {
    FontDef none;
    // Clearing the regular font's name is enough to make the whole set fail.
    none.regular.clear();
    FontFaces faces(none);
    EXPECT_FALSE(faces.ok());
    EXPECT_EQ(faces.error(), "fontconfig finds no font (install fonts-dejavu-core)");
}

}  // namespace
