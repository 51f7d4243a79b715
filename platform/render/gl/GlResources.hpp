#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Mesh.hpp"
#include "platform/render/Pictures.hpp"

namespace zibu::rt::gl {

// Vertex buffers of the meshes drawn so far, kept while their mesh data lives.
class GlMeshes {
  public:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLenum type = GL_UNSIGNED_INT;  // of the indices: 16 bits where they fit
    };
    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    const Buffers& get(const std::shared_ptr<const MeshData>& mesh);

  private:
    struct Entry {
        std::weak_ptr<const MeshData> owner;
        Buffers buffers;
    };
    void prune();
    std::map<const MeshData*, Entry> entries_;
    int uploads_ = 0;
};

// Textures of the procedural pictures, made on first use; 0 for a name with no picture.
class GlPictures {
  public:
    GlPictures() = default;
    ~GlPictures();
    GlPictures(const GlPictures&) = delete;
    GlPictures& operator=(const GlPictures&) = delete;

    GLuint get(const std::string& name);
    // A picture made elsewhere (a miniature) under a name, replacing what the name had; an empty
    // picture (0 x 0) lets the name's texture go. With `reread`, the picture may be let go while it
    // is not drawn (see letGoOfBigUndrawn) and is read back by the get that asks for it.
    using Reader = std::function<std::optional<Picture>()>;
    void put(const std::string& name, const Picture& picture, Reader reread = nullptr);
    // Counts the pictures put or let go: what was drawn from the old ones is out of date.
    std::uint64_t changes() const { return changes_; }
    // Lets go of the named pictures made by get and not asked for since the last call (made again
    // when asked for); pictures put are the putter's to let go.
    void letGoOfUnused();
    // Lets go of the big pictures put with a reader that no get asked for since the last call.
    void letGoOfBigUndrawn();
    static constexpr std::size_t kBigPicture = 256 * 1024;  // bytes of pixels

  private:
    struct Texture {
        GLuint id = 0;
        bool made = false;  // by get, from its name
        bool used = true;   // asked for since the last letGoOfUnused
        bool drawn = true;  // asked for since the last letGoOfBigUndrawn
        bool away = false;  // let go, to be read back
        std::size_t bytes = 0;
        Reader reread;
    };
    static void upload(GLuint& texture, const Picture& picture);
    std::map<std::string, Texture> textures_;
    std::uint64_t changes_ = 0;
};

}  // namespace zibu::rt::gl
