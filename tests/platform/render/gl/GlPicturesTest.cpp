#include <gtest/gtest.h>

#include <epoxy/gl.h>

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

}  // namespace
