/*
 * Keeps two caches of GL objects: vertex buffers found by the address of their mesh data, and
 * textures found by picture name. In both, get returns what is stored or makes and remembers it
 * first. Mesh buffers go once their data has died, while textures go through the letGoOf calls,
 * which read and clear marks set by get, or through an empty put. Creating, filling and deleting
 * need the GL context current, and that includes both destructors.
 */
#include "platform/render/gl/GlResources.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Pictures.hpp"

namespace zibu::rt::gl {

namespace {
void* offsetOf(std::size_t bytes) {
    // GL takes buffer offsets as pointers.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes));
}
void release(GlMeshes::Buffers& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
}
}  // namespace

GlMeshes::~GlMeshes() {
    for (auto& [key, e] : entries_) release(e.buffers);
}

// Looks only at the weak owners, so buffers of a mesh still held elsewhere stay, however long ago
// it was drawn.
void GlMeshes::prune() {
    for (auto it = entries_.begin(); it != entries_.end();)
        if (it->second.owner.expired()) {
            release(it->second.buffers);
            it = entries_.erase(it);
        } else {
            ++it;
        }
}

// The mesh must not be null. The reference returned points into the map: adding other meshes
// leaves it valid, but it dies when its entry is erased by a later call.
const GlMeshes::Buffers& GlMeshes::get(const std::shared_ptr<const MeshData>& mesh) {
    auto it = entries_.find(mesh.get());
    // A new mesh may reuse the address of one that died: check the owner too.
    if (it != entries_.end() && it->second.owner.lock() == mesh) return it->second.buffers;
    // The stale entry has to go first, because emplace at the end would keep an existing key and
    // hand back the dead mesh's buffers.
    if (it != entries_.end()) {
        release(it->second.buffers);
        entries_.erase(it);
    }
    // Dead meshes are swept on the 64th upload, the 128th and so on, so their buffers may linger
    // until then.
    if (++uploads_ % 64 == 0) prune();
    Buffers b;
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    // The vertex array records this binding, so it must be made while the vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    // With 65536 vertices the highest index is 65535, which still fits 16 bits; one vertex more
    // needs the 32-bit branch.
    if (mesh->vertices.size() <= 65536u) {
        const std::vector<std::uint16_t> small(mesh->indices.begin(), mesh->indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * sizeof(std::uint16_t)),
                     small.data(), GL_STATIC_DRAW);
        b.type = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    b.count = static_cast<GLsizei>(mesh->indices.size());
    return entries_.emplace(mesh.get(), Entry{mesh, b}).first->second.buffers;
}

GlPictures::~GlPictures() {
    for (auto& [name, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
}

// A texture asked for since the last call only loses its mark here and goes at the next call if no
// get came between. Remembered misses (id 0) go the same way, so their names are then looked up
// afresh.
void GlPictures::letGoOfUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture& t = it->second;
        if (t.made && !t.used) {
            if (t.id) glDeleteTextures(1, &t.id);
            it = textures_.erase(it);
            ++changes_;
        } else {
            t.used = false;
            ++it;
        }
    }
}

void GlPictures::letGoOfBigUndrawn() {
    for (auto& [name, t] : textures_) {
        // At four bytes a pixel, 256 x 256 gives 262144 bytes and just counts as big. The entry
        // stays in the map with its reader, which get needs to bring the pixels back.
        if (!t.made && t.reread && !t.away && !t.drawn && t.bytes >= kBigPicture) {
            if (t.id) glDeleteTextures(1, &t.id);
            t.id = 0;
            t.away = true;  // the same pixels come back: nothing drawn from it is out of date
        }
        t.drawn = false;
    }
}

GLuint GlPictures::get(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        Texture& t = it->second;
        t.used = t.drawn = true;
        if (t.away) {
            // Cleared before reading, so a reader that fails is not tried again at each get.
            t.away = false;
            const std::optional<Picture> pic = t.reread();
            if (pic && pic->width > 0 && pic->height > 0 &&
                pic->rgba.size() ==
                    static_cast<std::size_t>(pic->width) * static_cast<std::size_t>(pic->height) * 4u)
                upload(t.id, *pic);
            else
                t.reread = nullptr;  // its file is gone: shown as nothing, as an unknown name is
        }
        return t.id;
    }
    GLuint tex = 0;
    if (auto pic = makePicture(name, 256)) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pic->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Pictures made from their name repeat beyond their edges, whereas those given to put are
        // clamped in upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // 0 remembered too: an unknown name is not looked up again
    Texture made;
    made.id = tex;
    made.made = true;
    textures_.emplace(name, std::move(made));
    return tex;
}

// A 0 x 0 picture without pixels removes the name; any other whose size and pixel count disagree
// is ignored, and the old texture stays.
void GlPictures::put(const std::string& name, const Picture& pic, Reader reread) {
    if (!name.empty() && pic.width == 0 && pic.height == 0 && pic.rgba.empty()) {
        auto it = textures_.find(name);
        if (it == textures_.end()) return;
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        ++changes_;
        return;
    }
    if (name.empty() || pic.width <= 0 || pic.height <= 0 ||
        pic.rgba.size() != static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4u)
        return;
    ++changes_;
    // An existing entry keeps its id, so upload refills the same GL texture. Clearing made takes a
    // name that get had filled out of letGoOfUnused's reach.
    Texture& t = textures_[name];
    t.made = false;
    t.away = false;
    t.drawn = true;
    t.bytes = pic.rgba.size();
    t.reread = std::move(reread);
    upload(t.id, pic);
}

// Makes a texture when the id is 0 and writes it back through the reference; otherwise replaces
// the image under the same id.
void GlPictures::upload(GLuint& tex, const Picture& pic) {
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pic.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The minifying filter reads the smaller levels, so they must be rebuilt after each new image
    // or they would still show the old one.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace zibu::rt::gl
