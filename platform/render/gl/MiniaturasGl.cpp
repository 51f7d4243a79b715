/*
 * Paints a scene into an off-screen buffer and returns it as a straight-alpha picture. pintar
 * gathers the visible meshes, chooses a view, draws opaque pieces, then the sky if a scene camera
 * is used, then transparent ones, and finally reads the texels back and averages them. Programs
 * outlive a round of pictures, while meshes, textures and the empty vertex array go at terminar;
 * acabar drops both, and the next pintar makes them again. These calls, and the painter's
 * destruction while it holds anything, need the GL context current.
 */
#include "platform/render/gl/MiniaturasGl.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/GlShaders.hpp"
#include "platform/render/gl/GlTarget.hpp"
#include "platform/render/gl/SceneDrawer.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu::rt::gl {

namespace {

// Negative channels are raised to 0 first, as pow of a negative base is undefined here. A channel
// of 0.5 becomes about 0.218.
glm::vec3 toLinear(glm::vec3 c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

struct Pieza {
    const MeshRenderer* renderer;
    std::shared_ptr<const MeshData> data;
    glm::mat4 model;
    float depth = 0.0f;
};

// The programs, kept over the rounds of a batch: a software GL compiles each at its first draw, and
// that is what a picture costs most. One per kind of material, with its switches fixed and no
// shadow code (pictures have no shadows), as the scene's own variants.
struct Programas {
    // At most one of built and failed is set; with neither, the program has not been tried yet.
    struct Malla {
        GlProgram program;
        bool built = false, failed = false;
        std::uint64_t picture = 0;  // the picture its per-picture uniforms were last set for
    };
    Malla mallas[4];  // textured 1, unlit 2
    GlProgram sky;
    bool skyBuilt = false, skyFailed = false;
};

// What a round of pictures is drawn with.
struct Recursos {
    // emptyVao serves draws without vertex attributes, as a core profile context refuses to draw
    // with no vertex array bound.
    GlMeshes meshes;
    GlPictures pictures;
    GLuint emptyVao = 0;
    ~Recursos() {
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }
};

// A colour texture and a depth buffer of one size.
struct Lienzo {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    // Runs on the throwing paths of pintar as well, so a failed picture gives its buffers back.
    ~Lienzo() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
    // Call it once per object: a second call would overwrite the names and lose the first buffers.
    // It leaves fbo bound, which pintar relies on for its clear and draws. When it returns false,
    // the destructor still frees what was made.
    bool hacer(int ancho, int alto) {
        w = ancho;
        h = alto;
        color = newColorTexture(w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

// Finds the first enabled T on an active, live object, in the scene's visiting order, or null. The
// visit is not stopped early, so later objects return at the `found` test.
template <class T>
const T* primero(const Scene& s) {
    const T* found = nullptr;
    s.forEachObject([&](SceneObject& o) {
        if (found || o.destroyed() || !o.activeInHierarchy()) return;
        if (const T* c = o.getComponent<T>(); c && c->enabled()) found = c;
    });
    return found;
}

class PintorGl : public PintorMiniaturas {
  public:
    explicit PintorGl(GlRenderer& r) : renderer_(r) {}

    std::optional<Picture> pintar(const Scene& estudio, const PedidoMiniatura& pedido) override;
    void mostrar(const std::string& nombre, const Picture& picture) override {
        renderer_.setPicture(nombre, picture);
    }
    void mostrarReleible(const std::string& nombre, const Picture& picture,
                         std::function<std::optional<Picture>()> releer) override {
        renderer_.setPicture(nombre, picture, std::move(releer));
    }
    void olvidar(const std::string& nombre) override { renderer_.setPicture(nombre, Picture{}); }
    // Frees the round's GL objects but keeps the compiled programs for the next round.
    void terminar() override { recursos_.reset(); }
    void acabar() override {
        recursos_.reset();
        programas_.reset();
    }

  private:
    // The program of a kind of material, built on first use; null (the reason thrown once) when
    // it cannot be.
    GlProgram* malla(bool textured, bool unlit);
    GlProgram* cielo();
    void fallar(const std::string& error);
    GlRenderer& renderer_;
    std::unique_ptr<Programas> programas_;
    std::unique_ptr<Recursos> recursos_;
    // Raised before each picture is drawn, so it is at least 1 there and never equals the 0 of a
    // program that has had no uniforms set.
    std::uint64_t picture_ = 0;
    // Shared by mesh and sky programs and never cleared, so a painter reports a build failure by
    // exception a single time.
    bool fallo_ = false;
};

// Throws on the first failure. After that it returns, so malla and cielo give null and pintar ends
// with no picture or skips the sky.
void PintorGl::fallar(const std::string& error) {
    if (fallo_) return;
    fallo_ = true;
    throw std::runtime_error("the programs could not be built: " + error);
}

GlProgram* PintorGl::malla(bool textured, bool unlit) {
    if (!programas_) programas_ = std::make_unique<Programas>();
    // Bit 0 is the texture and bit 1 unlit, so a textured unlit material uses entry 3. pintar
    // computes the same index for its uniforms.
    Programas::Malla& m = programas_->mallas[(textured ? 1 : 0) | (unlit ? 2 : 0)];
    if (!m.built && !m.failed) {
        const std::string defines = std::string("#define VARIANT 1\n#define TEXTURED ") +
                                    (textured ? "1" : "0") + "\n#define UNLIT " + (unlit ? "1" : "0") +
                                    "\n#define STILL_SHADOWS 0\n#define MOVING_SHADOWS 0\n"
                                    "#define SHADOW_TAPS 4\n#define MOVING_SHADOW_TAPS 4\n";
        std::string error;
        m.built = m.program.build("miniature mesh", shaders::kMeshVertex,
                                  shaders::withDefines(shaders::kMeshFragment, defines).c_str(), error);
        // Set before fallar can throw, so a later call does not compile the broken program again.
        m.failed = !m.built;
        if (m.failed) fallar(error);
    }
    return m.built ? &m.program : nullptr;
}

// Follows the pattern of malla, and is asked for only when the picture looks through a scene
// camera.
GlProgram* PintorGl::cielo() {
    if (!programas_) programas_ = std::make_unique<Programas>();
    Programas& p = *programas_;
    if (!p.skyBuilt && !p.skyFailed) {
        std::string error;
        p.skyBuilt = p.sky.build("miniature sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
        p.skyFailed = !p.skyBuilt;
        if (p.skyFailed) fallar(error);
    }
    return p.skyBuilt ? &p.sky : nullptr;
}

// Returns nothing when the programs failed earlier or the scene has no mesh to show; other
// failures are thrown. The scene is only read, and alto must not be 0, as the aspect divides by
// it.
std::optional<Picture> PintorGl::pintar(const Scene& estudio, const PedidoMiniatura& pedido) {
    // The usual program first: a GL without programs fails here, before anything is set up.
    if (!malla(false, false)) return std::nullopt;
    if (!recursos_) {
        recursos_ = std::make_unique<Recursos>();
        glGenVertexArrays(1, &recursos_->emptyVao);
    }
    Recursos& r = *recursos_;
    ++picture_;
    std::vector<Pieza> piezas;
    // The bounds start inside out, so the first corner sets both ends.
    glm::vec3 lo(1e30f), hi(-1e30f);
    estudio.forEachObject([&](SceneObject& o) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        const auto* mr = o.getComponent<MeshRenderer>();
        if (!mr || !mr->enabled()) return;
        auto data = mr->meshData();
        if (!data || data->indices.empty()) return;
        const glm::mat4 model = o.worldMatrix();
        // The bits of c choose the corner: 5 takes the greatest x, the least y and the greatest z.
        // All eight are transformed, since a rotation can make any of them the outermost.
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 k{c & 1 ? data->boundsMax.x : data->boundsMin.x,
                              c & 2 ? data->boundsMax.y : data->boundsMin.y,
                              c & 4 ? data->boundsMax.z : data->boundsMin.z};
            const glm::vec3 p = glm::vec3(model * glm::vec4(k, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The piece shares ownership of the mesh data, which keeps it alive until the picture is
        // drawn.
        piezas.push_back({mr, std::move(data), model});
    });
    if (piezas.empty()) return std::nullopt;

    const EncuadreMiniatura& e = pedido.encuadre;
    const float aspect = static_cast<float>(pedido.ancho) / static_cast<float>(pedido.alto);
    glm::mat4 view(1.0f), projection(1.0f);
    glm::vec3 eye(0.0f);
    const Camera* cam = e.camaraDeEscena ? primero<Camera>(estudio) : nullptr;
    // Thrown before the frame buffer and viewport are changed, so there is nothing to put back.
    if (e.camaraDeEscena && !cam) throw std::runtime_error("the scene has no camera to look from");
    if (cam) {
        view = cam->viewMatrix();
        eye = cam->gameObject().worldPosition();
        projection =
            glm::perspective(glm::radians(cam->fieldOfView()), aspect, cam->nearClip(), cam->farClip());
    } else {
        // Framed on the bounds: the box seen from `desde`, its view-space extent fitted to the field.
        const glm::vec3 centro = (lo + hi) * 0.5f;
        // dir points from the box towards the eye; a zero `desde` would normalize to NaN, so it
        // looks from +z instead.
        const glm::vec3 dir = glm::normalize(glm::length(e.desde) > 0.0f ? e.desde : glm::vec3(0, 0, 1));
        // Looking almost straight up or down, a y up vector would be parallel to the view and
        // lookAt would break down, so -z takes its place.
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
        // A rotation alone, from world to view axes; the eye's distance is not known until the box
        // is measured along these axes.
        const glm::mat4 giro = glm::lookAt(glm::vec3(0.0f), -dir, up);
        glm::vec3 vlo(1e30f), vhi(-1e30f);
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 k{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            const glm::vec3 p = glm::vec3(giro * glm::vec4(k - centro, 1.0f));
            vlo = glm::min(vlo, p);
            vhi = glm::max(vhi, p);
        }
        const glm::vec3 medio = (vlo + vhi) * 0.5f, mitad = (vhi - vlo) * 0.5f;
        // Half the vertical field as a slope: 60 degrees give tan 30, about 0.577. The clamp keeps
        // it away from 0 and from the blow-up at 180.
        const float t = std::tan(glm::radians(std::clamp(e.campoVision, 5.0f, 120.0f)) * 0.5f);
        const float relleno = std::clamp(e.relleno, 0.1f, 1.0f);
        // The box's middle plane fills the share asked for; never nearer than its front.
        const float d =
            std::max(std::max(mitad.x / (t * aspect), mitad.y / t) / relleno, mitad.z * 1.5f + 1e-3f);
        const glm::vec3 ojoVista{medio.x, medio.y, medio.z + d};
        // The transpose of a rotation is its inverse, so this turns the view-space eye back into
        // world axes.
        eye = centro + glm::transpose(glm::mat3(giro)) * ojoVista;
        // Read from the right: the box centre goes to the origin, the axes turn, then the eye goes
        // to the origin. It has to agree with `eye`, which the shading uses.
        view = glm::translate(glm::mat4(1.0f), -ojoVista) * giro * glm::translate(glm::mat4(1.0f), -centro);
        // The near plane sits a little before the box's front: with d 2.17 and half depth 1 it is
        // about 1.01, and the far plane 4.17. The floor keeps it positive, as a perspective matrix
        // requires.
        const float cerca = std::max(1e-3f, d - mitad.z - 0.05f * (d + 1.0f));
        projection = glm::perspective(2.0f * std::atan(t), aspect, cerca, d + mitad.z + 1.0f);
    }
    const glm::mat4 viewProjection = projection * view;

    SkyDef sky;
    glm::vec4 skyTint{1.0f};
    if (const Sky* cielo = primero<Sky>(estudio)) {
        sky = cielo->def();
        skyTint = cielo->material.color;
    }
    // This light stands in when the scene has no enabled Light of its own.
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.35f, -0.8f, -0.45f)), lightColor{1.0f, 0.95f, 0.86f};
    float intensity = 1.0f;
    if (const Light* l = primero<Light>(estudio)) {
        lightDir = l->direction();
        lightColor = l->def().color;
        intensity = l->def().intensity;
    }

    // The caller's frame buffer and viewport are remembered here and put back after the read.
    GLint previo = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The factor is 1 or 2, whatever larger number is asked for: a picture of 200 by 100 is drawn
    // at 400 by 200.
    const int s = e.superMuestreo >= 2 ? 2 : 1;
    const int W = pedido.ancho * s, H = pedido.alto * s;
    Lienzo lienzo;
    if (!lienzo.hacer(W, H)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previo));
        throw std::runtime_error("its frame buffer is incomplete");
    }
    glViewport(0, 0, W, H);
    // Alpha 0 marks texels nothing has covered; the averaging below takes alpha as cover.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float ambient = 0.5f * sky.ambient;
    const glm::vec3 tint = glm::vec3(skyTint);
    // The program of a piece's material, with this picture's uniforms set on its first piece.
    auto programa = [&](const Material& m, GLuint tex) -> GlProgram& {
        const bool unlit = m.getFloat(Material::kUnlit, 0.0f) > 0.5f;
        GlProgram* p = malla(tex != 0, unlit);
        if (!p) throw std::runtime_error("a material's program could not be built");
        Programas::Malla& v = programas_->mallas[(tex != 0 ? 1 : 0) | (unlit ? 2 : 0)];
        p->use();
        // Uniforms stay in a program between draws, so the shared ones are sent once per picture
        // and per variant; those of the piece itself are set in dibujar.
        if (v.picture != picture_) {
            v.picture = picture_;
            p->set("uViewProjection", viewProjection);
            p->set("uCameraPosition", eye);
            p->set("uLightDirection", lightDir);
            p->set("uLightColor", toLinear(lightColor) * intensity);
            p->set("uSkyTop", toLinear(sky.topColor * tint) * ambient);
            p->set("uSkyHorizon", toLinear(sky.horizonColor * tint) * ambient);
            p->set("uSkyGround", toLinear(sky.groundColor * tint) * ambient);
            p->set("uShadowStrength", 0.0f);
            p->set("uShadowSoftness", 1.0f);
            p->set("uShadowTexel", 1.0f / 256.0f);
            p->set("uPicture", 0);
            // The shadow samplers get units apart from the picture's, as GL rejects a draw where
            // samplers of different types share a unit.
            p->set("uShadowMap", 1);
            p->set("uMovingShadowMap", 3);
        }
        return *p;
    };
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    // The view looks along -z, so the sign is turned to make depth grow away from the eye. It is
    // measured at the model's origin, not at its nearest point.
    for (Pieza& p : piezas) p.depth = -(view * glm::vec4(glm::vec3(p.model[3]), 1.0f)).z;

    // A software GL keeps every triangle drawn since the last flush binned in memory, and a whole
    // minigame's scene is close to a million: flushed every so often, only a slice is ever held.
    constexpr GLsizei kIndicesPorEnvio = 30000;
    // Counted across both passes. With meshes of 12000 indices the third brings it to 36000, which
    // flushes and starts again from 0.
    GLsizei enviados = 0;
    // Draws the pieces of one kind in the order `piezas` has at that moment, so the list must be
    // sorted before each call.
    auto dibujar = [&](bool transparent) {
        for (const Pieza& p : piezas) {
            const Material& m = p.renderer->material;
            if (m.transparent != transparent) continue;
            const GLuint tex = r.pictures.get(m.mainTexture);
            GlProgram& g = programa(m, tex);
            setSurfaceUniforms(g, m, p.model);
            glBindTexture(GL_TEXTURE_2D, tex);
            // A mirrored model, such as one scaled by -1 in x, has a negative determinant and its
            // triangles turn the other way; without the switch, culling would remove its front
            // faces.
            glFrontFace(glm::determinant(glm::mat3(p.model)) < 0.0f ? GL_CW : GL_CCW);
            const auto& b = r.meshes.get(p.data);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.count, b.type, nullptr);
            enviados += b.count;
            if (enviados >= kIndicesPorEnvio) {
                glFlush();
                enviados = 0;
            }
        }
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
    };
    glDisable(GL_BLEND);
    // Near pieces first, so that the depth test can reject hidden fragments of those behind. Equal
    // depths keep the scene's order.
    std::stable_sort(piezas.begin(), piezas.end(),
                     [](const Pieza& a, const Pieza& b) { return a.depth < b.depth; });
    dibujar(false);
    if (GlProgram* cp = cam ? cielo() : nullptr) {
        // A scene's preview has its sky behind it, where nothing opaque is.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        GlProgram& sk = *cp;
        sk.use();
        sk.set("uInverseViewProjection", glm::inverse(viewProjection));
        // The sky program takes the colours as they are with the tint apart, while the mesh
        // programs were given them tinted, linear and scaled.
        sk.set("uTop", sky.topColor);
        sk.set("uHorizon", sky.horizonColor);
        sk.set("uGround", sky.groundColor);
        sk.set("uTint", skyTint);
        sk.set("uSunDirection", lightDir);
        sk.set("uSunColor", lightColor * intensity);
        sk.set("uRotation", 0.0f);
        sk.set("uClouds", 0.0f);
        sk.set("uCloudField", 2);
        glBindVertexArray(r.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
    }
    // Far pieces first, because blending lays each one over what is already there.
    std::stable_sort(piezas.begin(), piezas.end(),
                     [](const Pieza& a, const Pieza& b) { return a.depth > b.depth; });
    // Alpha has its own factors: a half-clear piece on an empty texel stores half its colour and
    // alpha 0.5. With the source alpha as factor there too, 0.25 would be stored and the cover
    // lost.
    glEnable(GL_BLEND);
    // Over a clear background the colour comes out multiplied by its cover, which the average
    // below undoes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent pieces are still hidden by opaque ones but write no depth, so they cannot cut
    // each other out.
    glDepthMask(GL_FALSE);
    dibujar(true);
    // Writing is turned on again because glClear obeys the depth mask: left off, a later clear
    // would not touch the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    std::vector<std::uint8_t> px(static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lienzo.fbo);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    // s by s texels into one (rows stay bottom up, as pictures keep them); then over the
    // background.
    Picture pic;
    pic.width = pedido.ancho;
    pic.height = pedido.alto;
    pic.rgba.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4u);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            float c[4] = {0, 0, 0, 0};
            for (int k = 0; k < s * s; ++k) {
                // k walks the s by s block row by row: with s 2, k 3 is the texel at column 2x +
                // 1, row 2y + 1.
                const std::size_t i = (static_cast<std::size_t>(s * y + k / s) * static_cast<std::size_t>(W) +
                                       static_cast<std::size_t>(s * x + k % s)) *
                                      4u;
                const float a = px[i + 3] / 255.0f;
                // The colours are already multiplied by their cover, so a plain sum weights them
                // rightly.
                for (int ch = 0; ch < 3; ++ch) c[ch] += px[i + static_cast<std::size_t>(ch)] / 255.0f;
                c[3] += a;
            }
            for (float& v : c) v /= static_cast<float>(s * s);
            const float a = c[3];
            // Dividing by the cover gives the straight colour: two opaque red texels and two empty
            // ones average to red 0.5, alpha 0.5, and come out as full red at alpha 0.5. The guard
            // avoids dividing by 0.
            glm::vec3 rgb = a > 1e-4f ? glm::vec3(c[0], c[1], c[2]) / a : glm::vec3(0.0f);
            float alpha = a;
            if (e.fondo.a > 0.0f) {
                // The background fills what the scene leaves open: with a 0.5 and an opaque
                // `fondo`, fa is 0.5, alpha becomes 1 and the colour is half of each.
                const float fa = e.fondo.a * (1.0f - a);
                alpha = a + fa;
                rgb = alpha > 1e-4f ? (rgb * a + glm::vec3(e.fondo) * fa) / alpha : glm::vec3(e.fondo);
            }
            if (e.radioEsquina > 0.0f) {
                // Cut to a rounded rectangle, smooth by a pixel.
                const glm::vec2 half{pic.width * 0.5f, pic.height * 0.5f};
                // Held to half the shorter side, beyond which opposite corners would overlap.
                const float radio = std::min(e.radioEsquina, std::min(half.x, half.y));
                // Distance from the pixel's centre to the outline, negative inside. At 100 by 100
                // with radius 10, pixel (0, 0) has q (9.5, 9.5) and d about 3.4, so it is cut;
                // pixel (50, 0) has d -0.5 and stays whole.
                const glm::vec2 q = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - half) - half + glm::vec2(radio);
                const float d =
                    glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radio;
                alpha *= std::clamp(0.5f - d, 0.0f, 1.0f);
            }
            std::uint8_t* o = &pic.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) +
                                         static_cast<std::size_t>(x)) *
                                        4u];
            // Clamped before the conversion, since a value past 255 would wrap in a byte; lround
            // takes the nearest step, so 0.5 gives 128.
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[ch], 0.0f, 1.0f) * 255.0f));
            o[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
        }
    return pic;
}

}  // namespace

// Each call makes a separate painter, with programs and resources of its own.
std::shared_ptr<PintorMiniaturas> pintorMiniaturas(GlRenderer& renderer) {
    return std::make_shared<PintorGl>(renderer);
}

void conectarMiniaturas(Engine& engine, GlRenderer& renderer) {
    // With a renderer that is not ready, no painter is connected and the call has no effect.
    if (!renderer.ready()) return;
    engine.subsystem<Miniaturas>().conectar(pintorMiniaturas(renderer));
}

}  // namespace zibu::rt::gl
