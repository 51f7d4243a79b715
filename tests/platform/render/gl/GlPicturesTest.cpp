#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <optional>
#include <vector>

#include "platform/render/gl/GlResources.hpp"
#include "tests/platform/render/gl/GlContext.hpp"

using namespace zibu;

namespace {

std::vector<std::uint8_t> pixels(GLuint tex, int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

// A named picture no one asked for between two let-goes goes, and is made again, the same, when
// asked for; one put stays until its putter lets it go with an empty picture.
TEST(GlPictures, WhatIsNotAskedForGoesAndComesBackTheSame) {
    test::GlContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    rt::gl::GlPictures pictures;
    const GLuint rayas = pictures.get("rayas");
    ASSERT_NE(rayas, 0u);
    const auto antes = pixels(rayas, 256);
    rt::Picture puesta{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
    pictures.put("miniatura:x", puesta);
    const GLuint x = pictures.get("miniatura:x");

    pictures.letGoOfUnused();  // both asked for since it began
    EXPECT_TRUE(glIsTexture(rayas));
    const auto cambios = pictures.changes();
    pictures.letGoOfUnused();
    EXPECT_FALSE(glIsTexture(rayas));
    EXPECT_GT(pictures.changes(), cambios);
    EXPECT_TRUE(glIsTexture(x));  // the putter's to let go
    EXPECT_EQ(pixels(x, 8), puesta.rgba);

    const GLuint otra = pictures.get("rayas");
    ASSERT_NE(otra, 0u);
    EXPECT_EQ(pixels(otra, 256), antes);

    pictures.put("miniatura:x", rt::Picture{});
    EXPECT_FALSE(glIsTexture(x));
    EXPECT_GT(pictures.changes(), cambios + 1);
    pictures.put("miniatura:x", puesta);
    EXPECT_EQ(pixels(pictures.get("miniatura:x"), 8), puesta.rgba);
}

// A big picture put with a reader goes once nothing asked for it between two let-goes, and the
// next get reads it back, the same; a small one, one with no reader, or one asked for, stays. A
// reader that fails leaves the name showing nothing.
TEST(GlPictures, ABigUndrawnPictureGoesAndTheGetThatAsksReadsItBack) {
    test::GlContext gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    rt::gl::GlPictures pictures;
    const int big = 512;  // 1 MB of pixels
    rt::Picture grande{big, big, std::vector<std::uint8_t>(static_cast<std::size_t>(big * big * 4), 90)};
    rt::Picture chica{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
    int lecturas = 0;
    bool falla = false;
    auto lector = [&]() -> std::optional<rt::Picture> {
        ++lecturas;
        if (falla) return std::nullopt;
        return grande;
    };
    pictures.put("grande", grande, lector);
    pictures.put("vista", grande, lector);
    pictures.put("sinLector", grande);
    pictures.put("chica", chica, [&] { return std::optional<rt::Picture>(chica); });
    const GLuint g = pictures.get("grande"), v = pictures.get("vista");
    const GLuint s = pictures.get("sinLector"), c = pictures.get("chica");
    const auto cambios = pictures.changes();

    pictures.letGoOfBigUndrawn();  // all asked for since they were put
    EXPECT_TRUE(glIsTexture(g));
    pictures.get("vista");
    pictures.letGoOfBigUndrawn();
    EXPECT_FALSE(glIsTexture(g));
    EXPECT_TRUE(glIsTexture(v));
    EXPECT_TRUE(glIsTexture(s));
    EXPECT_TRUE(glIsTexture(c));
    EXPECT_EQ(lecturas, 0);
    EXPECT_EQ(pictures.changes(), cambios);  // the same pixels come back

    const GLuint otra = pictures.get("grande");
    ASSERT_NE(otra, 0u);
    EXPECT_EQ(lecturas, 1);
    EXPECT_EQ(pixels(otra, big), grande.rgba);
    EXPECT_EQ(pictures.get("grande"), otra);
    EXPECT_EQ(lecturas, 1);

    falla = true;
    pictures.letGoOfBigUndrawn();
    pictures.letGoOfBigUndrawn();
    EXPECT_EQ(pictures.get("grande"), 0u);
    EXPECT_EQ(pictures.get("grande"), 0u);
    EXPECT_EQ(lecturas, 2);  // not read again and again
}

}  // namespace
