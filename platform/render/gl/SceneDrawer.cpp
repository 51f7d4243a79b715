#include "platform/render/gl/SceneDrawer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/ParticleEffect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/render/SceneSearch.hpp"
#include "platform/render/Sky.hpp"
#include "platform/render/SpriteFrames.hpp"
#include "platform/render/gl/GlShaders.hpp"

namespace zibu::rt::gl {

namespace {

glm::vec3 toLinear(glm::vec3 c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}
void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bytes));
}

// Shadows are fitted to what casts them, but never wider than this around the camera, so that a
// huge ground does not blur every shadow.
constexpr float kShadowReach = 30.0f;
// Without a light in the scene: a warm sun from above, behind the viewer's left shoulder.
const glm::vec3 kDefaultLightDirection = glm::normalize(glm::vec3(0.35f, -0.8f, -0.45f));

}  // namespace

struct SceneDrawer::MeshItem {
    const MeshRenderer* renderer;
    const GlMeshes::Buffers* buffers;
    std::shared_ptr<const MeshData> data;
    glm::mat4 model;
    float depth;  // along the view axis, for sorting
    glm::vec3 centre;
    float radius;  // of a sphere round it, in world units
    std::string picture;
    bool inView;                // else drawn only into the shadow map
    int level;                  // of detail drawn on screen
    bool still = false;         // kept its place and mesh for a while
    bool lookStill = false;     // and its look
    bool stillLookups = false;  // reads the still map: it reaches it and a still caster may shade it
    bool kept = false;          // drawn in the kept scene
    bool redrawn = false;       // drawn again over it, where the moving map may shade it: in redraw
    glm::ivec4 redraw{0};       // pixels x0, y0, x1, y1
};

namespace {

// The six planes of what a camera sees, in world space, pointing inwards.
struct Frustum {
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                                  {m[0][1], m[1][1], m[2][1], m[3][1]},
                                  {m[0][2], m[1][2], m[2][2], m[3][2]},
                                  {m[0][3], m[1][3], m[2][3], m[3][3]}};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool touches(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
    glm::vec4 planes[6];
};

// Whether a sphere reaches into the square a shadow map covers (an orthographic light projection);
// what lies wholly outside it is lit by that map anyway, so is shaded without looking it up.
bool reachesMap(const glm::mat4& viewProjection, glm::vec3 centre, float radius) {
    const glm::vec4 c = viewProjection * glm::vec4(centre, 1.0f);
    const float rx =
        radius * glm::length(glm::vec3(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0]));
    const float ry =
        radius * glm::length(glm::vec3(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1]));
    return c.x - rx < 1.0f && c.x + rx > -1.0f && c.y - ry < 1.0f && c.y + ry > -1.0f;
}

float largestScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Mixes what a drawing was made from into one number, to tell when it is out of date.
struct Signature {
    std::size_t value = 1469598103934665603ull;
    void add(std::size_t v) { value = (value ^ v) * 1099511628211ull; }
    void add(const void* p) { add(std::hash<const void*>{}(p)); }
    void add(float f) { add(std::hash<float>{}(f)); }
    template <class T>
    void addFloats(const T& v) {
        const auto* f = reinterpret_cast<const float*>(&v);
        for (std::size_t i = 0; i < sizeof v / sizeof(float); ++i) add(f[i]);
    }
};

// What the sky is drawn from, but its turn and the sun's direction.
template <class Lighting>
void addSkyLook(Signature& sig, const Lighting& l) {
    sig.addFloats(l.sky.topColor);
    sig.addFloats(l.sky.horizonColor);
    sig.addFloats(l.sky.groundColor);
    sig.add(l.sky.clouds);
    sig.addFloats(l.skyTint);
    sig.addFloats(l.color);
    sig.add(l.intensity);
}

// The pixels (x0, y0, x1, y1) that points seen through viewProjection fall in, a pixel wider each
// side; the whole screen if any lies behind the eye.
glm::ivec4 screenBounds(const glm::mat4& viewProjection, const glm::vec3* points, int count, int width,
                        int height) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < count; ++i) {
        const glm::vec4 c = viewProjection * glm::vec4(points[i], 1.0f);
        if (c.w <= 1e-4f) return {0, 0, width, height};
        const glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo = glm::clamp(glm::floor(lo) - 2.0f, glm::vec2(0.0f), glm::vec2(width, height));
    hi = glm::clamp(glm::ceil(hi) + 2.0f, glm::vec2(0.0f), glm::vec2(width, height));
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
}
// What a surface's look is drawn from, besides its place, mesh and the light.
std::size_t lookOf(const Material& m, const std::string& picture) {
    Signature sig;
    sig.addFloats(m.color);
    sig.addFloats(m.emission);
    sig.addFloats(m.mainTextureOffset);
    sig.addFloats(m.mainTextureScale);
    sig.add(static_cast<std::size_t>(m.transparent));
    for (const auto& [name, value] : m.floats()) {
        sig.add(std::hash<std::string>{}(name));
        sig.add(value);
    }
    sig.add(std::hash<std::string>{}(picture));
    return sig.value;
}

bool emptyRect(const glm::ivec4& r) {
    return r.z <= r.x || r.w <= r.y;
}
// The part [t0, t1] of the segment from a to b inside the box lo..hi; false if none.
bool clipSegment(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float d = b[k] - a[k];
        if (std::abs(d) < 1e-9f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float enter = (lo[k] - a[k]) / d, leave = (hi[k] - a[k]) / d;
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

// Where two boxes meet: one given by its corners in world space and as mapLo..mapHi after an affine
// map (a light's orthographic projection), the other lined up with the world's axes. Adds the
// corners of what they share (the ends of each box's edges clipped by the other) to points.
void addMeeting(const glm::vec3 (&mapCorners)[8], const glm::mat4& toMap, glm::vec3 mapLo, glm::vec3 mapHi,
                glm::vec3 lo, glm::vec3 hi, std::vector<glm::vec3>& points) {
    glm::vec3 box[8];
    for (int c = 0; c < 8; ++c) box[c] = {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
    for (int c = 0; c < 8; ++c)
        for (int bit : {1, 2, 4}) {
            if (c & bit) continue;
            float t0 = 0.0f, t1 = 0.0f;
            const glm::vec3 a = mapCorners[c], b = mapCorners[c | bit];
            if (clipSegment(a, b, lo, hi, t0, t1)) {
                points.push_back(a + t0 * (b - a));
                points.push_back(a + t1 * (b - a));
            }
            const glm::vec3 p = box[c], q = box[c | bit];
            if (clipSegment(glm::vec3(toMap * glm::vec4(p, 1.0f)), glm::vec3(toMap * glm::vec4(q, 1.0f)),
                            mapLo, mapHi, t0, t1)) {
                points.push_back(p + t0 * (q - p));
                points.push_back(p + t1 * (q - p));
            }
        }
}

}  // namespace

struct SceneDrawer::Lighting {
    glm::vec3 direction = kDefaultLightDirection;
    glm::vec3 color{1.0f, 0.95f, 0.86f};  // sRGB
    float intensity = 1.0f;
    bool shadows = false;
    float shadowStrength = 0.0f, shadowSoftness = 1.5f;
    SkyDef sky;
    glm::vec4 skyTint{1.0f};
    float skyRotation = 0.0f;
};

void SceneDrawer::SkyPicture::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    fbo = texture = 0;
    width = height = 0;
    signature = 0;
    scene = nullptr;
}

SceneDrawer::~SceneDrawer() {
    skyPicture_.release();
    if (cloudTexture_) glDeleteTextures(1, &cloudTexture_);
    for (ShadowMap* m : {&still_, &moving_}) {
        if (m->texture) glDeleteTextures(1, &m->texture);
        if (m->fbo) glDeleteFramebuffers(1, &m->fbo);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool SceneDrawer::init(std::string& error) {
    if (!mesh_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !sky_.build("sky", shaders::kSkyRayVertex,
                    shaders::withDefines(shaders::kSkyFragment, "#define SKY_RAYS 1\n").c_str(), error) ||
        !particles_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !floor_.build("floor", shaders::kFloorVertex, shaders::kFloorFragment, error) ||
        !clouds_.build("clouds", shaders::kSkyVertex, shaders::kCloudFieldFragment, error) ||
        !copyInPlaces_.build("copy in places", Places::vertexShader(), shaders::kCopyFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);

    // What moves may be a swaying tree as well as the pet: the moving map starts at the largest size
    // it may take.
    still_.size = shadowSize_;
    moving_.size = largestMovingMap();
    for (ShadowMap* m : {&still_, &moving_})
        if (!makeShadowMap(*m)) {
            error = "the shadow map frame buffer is incomplete";
            return false;
        }

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneDrawer::draw(Engine& engine, int width, int height, int reach) {
    drawn_.fromKept = drawn_.fewChanges = false;
    drawn_.whole = true;
    drawn_.changed.clear();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    Lighting l;
    const Scene* scene = engine.activeScene();
    // Another scene never starts from this one's kept picture: its buffers go now, not frames later.
    if (kept_.scene && kept_.scene != scene) {
        kept_.target.release();
        kept_.valid = false;
        kept_.scene = nullptr;
    }
    const Camera* camera = scene ? Camera::main(*scene) : nullptr;
    if (const Sky* sky = scene ? Sky::main(*scene) : nullptr) {
        l.sky = sky->def();
        l.skyTint = sky->material.color;
        l.skyRotation = sky->rotation();
    }
    if (!camera) {
        // Nothing to look from: the sky's horizon colour, for the interface to sit on.
        const glm::vec3 c = l.sky.horizonColor * glm::vec3(l.skyTint);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (const Light* light = Light::main(*scene)) {
        l.direction = light->direction();
        l.color = light->def().color;
        l.intensity = light->def().intensity;
        l.shadows = light->def().shadows;
        l.shadowStrength = light->def().shadowStrength;
        l.shadowSoftness = light->def().shadowSoftness;
    }

    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = camera->projectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const Frustum frustum(viewProjection);
    // Screen pixels per world unit at a distance of one along the view axis.
    const float focal = projection[1][1] * 0.5f * static_cast<float>(height);
    if (cheapShadows_) {
        // A software renderer keeps the sky in the still scene: it turns in steps of the smallest
        // angle a pixel spans (at the screen's sides), so that it is drawn again only when it shows.
        const float side = 1.0f / std::max(projection[0][0], 1e-6f);
        const float pixel = glm::degrees(1.0f / (std::max(focal, 1.0f) * (1.0f + side * side)));
        l.skyRotation = std::round(l.skyRotation / pixel) * pixel;
    }
    std::vector<MeshItem> items;
    forEachEnabled<MeshRenderer>(*scene, [&](const MeshRenderer& mr) {
        // Placed by the full mesh's bounds: only the level drawn is made.
        const MeshBounds& bounds = mr.bounds();
        const glm::mat4 model = mr.gameObject().worldMatrix();
        const float scale = largestScale(model);
        const glm::vec3 centre = glm::vec3(model * glm::vec4((bounds.min + bounds.max) * 0.5f, 1.0f));
        const float radius = 0.5f * glm::length(bounds.max - bounds.min) * scale;
        const bool inView = frustum.touches(centre, radius);
        if (!inView && (!mr.castShadows || mr.material.transparent)) return;
        const float depth = -(view * glm::vec4(centre, 1.0f)).z;
        // What is small on screen is drawn with fewer triangles; its nearest point decides.
        const float nearest = std::max(depth - radius, camera->nearClip());
        const int level = detailForScreen(mr.mesh(), focal * scale / nearest);
        auto data = mr.meshAt(level);
        if (!data || data->indices.empty()) return;
        const SpriteFrames* frames = mr.gameObject().getComponent<SpriteFrames>();
        std::string picture = frames && frames->enabled() ? frames->current() : mr.material.mainTexture;
        items.push_back(
            {&mr, &meshes_.get(data), data, model, depth, centre, radius, std::move(picture), inView, level});
    });

    trackPlacements(items);
    const bool shadowed = l.shadows && l.shadowStrength > 0.0f;
    const bool stillShadows =
        shadowed && updateShadows(items, l, camera->gameObject().worldPosition(), focal, camera->nearClip());
    const bool movingShadows = shadowed && moving_.used;

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);

    ++frameCount_;
    MeshFrame& mf = meshFrame_;
    mf.viewProjection = viewProjection;
    mf.cameraPosition = camera->gameObject().worldPosition();
    mf.lightDirection = l.direction;
    mf.lightColor = toLinear(l.color) * l.intensity;
    // The sky lights the scene from all around; a little less than it shines, so shapes keep shading.
    const float ambient = 0.5f * l.sky.ambient;
    const glm::vec3 tint = glm::vec3(l.skyTint);
    mf.skyTop = toLinear(l.sky.topColor * tint) * ambient;
    mf.skyHorizon = toLinear(l.sky.horizonColor * tint) * ambient;
    mf.skyGround = toLinear(l.sky.groundColor * tint) * ambient;
    mf.stillShadows = stillShadows && still_.used;
    mf.lightViewProjection = still_.viewProjection;
    mf.normalBias = still_.texelWorld * 1.5f;
    mf.movingShadows = movingShadows;
    mf.movingLightViewProjection = moving_.viewProjection;
    mf.movingNormalBias = moving_.texelWorld * 1.5f;
    mf.shadowStrength = l.shadowStrength;
    mf.shadowSoftness = l.shadowSoftness;
    mf.shadowTexel = 1.0f / static_cast<float>(shadowSize_);
    mf.movingShadowTexel = 1.0f / static_cast<float>(moving_.size);
    // Whether each surface reads the still map, worked out once for every pass of the frame.
    for (MeshItem& it : items)
        it.stillLookups = mf.stillShadows &&
                          reachesMap(mf.lightViewProjection, it.centre,
                                     it.radius + 2.0f * mf.normalBias + still_.texelWorld) &&
                          stillMayShade(it);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, still_.texture);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, moving_.texture);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Nearest first, so that what is hidden fails the depth test before it is shaded.
    std::stable_sort(items.begin(), items.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
    const bool fromKept =
        cheapShadows_ && useKeptScene(items, width, height, static_cast<GLuint>(target), viewProjection, l);
    if (fromKept) {
        kept_.scene = scene;
        skyPicture_.release();  // the kept scene holds the sky
    }
    if (fromKept) {
        // Where the frame draws over the kept scene, known before drawing: from bounds.
        for (const MeshItem& it : items) {
            if (!it.inView) continue;
            if (it.redrawn) {
                drawn_.changed.push_back(it.redraw);
            } else if (!it.kept) {
                const glm::vec3 &lo = it.data->boundsMin, &hi = it.data->boundsMax;
                glm::vec3 corners[8];
                for (int c = 0; c < 8; ++c)
                    corners[c] = glm::vec3(it.model * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y,
                                                                c & 4 ? hi.z : lo.z, 1.0f));
                drawn_.changed.push_back(screenBounds(viewProjection, corners, 8, width, height));
            }
        }
    }
    gatherParticles(*scene, view, viewProjection, width, height, fromKept ? &drawn_.changed : nullptr);
    if (fromKept) {
        double area = 0.0;
        for (const glm::ivec4& r : drawn_.changed)
            if (!emptyRect(r)) area += static_cast<double>(r.z - r.x) * static_cast<double>(r.w - r.y);
        drawn_.fewChanges = area <= kMostRedrawn * static_cast<double>(width) * static_cast<double>(height);
        // Nothing outside the changed places is read then: only they need the kept scene.
        const bool partly = reach >= 0 && drawn_.fewChanges;
        if (partly) {
            copyRects_.clear();
            for (const glm::ivec4& r : drawn_.changed) {
                const glm::ivec4 grown{std::max(r.x - reach, 0), std::max(r.y - reach, 0),
                                       std::min(r.z + reach, width), std::min(r.w + reach, height)};
                if (!emptyRect(grown)) copyRects_.push_back(grown);
            }
        }
        copyKept(static_cast<GLuint>(target), width, height, partly ? &copyRects_ : nullptr);
        drawn_.whole = !partly;
        // Where the moving map may shade the still surfaces, their kept pixels are shaded by it from
        // the kept layers, with no mesh drawn; or, without that program, the surfaces are drawn again
        // over their kept selves (the same triangles at the same depths, so only what shows passes).
        GlProgram* shade = mf.movingShadows && kept_.layers ? keptShadowProgram() : nullptr;
        if (shade) {
            // What the kept scene does not hold goes first and marks the stencil (the copied kept
            // stencil is clear): the shadow is then shaded only on the kept pixels still showing,
            // which a software renderer skips block by block elsewhere.
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xFF);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            drawMeshes(items, false, Pass::Rest);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            shadowPlaces_.clear();
            for (const MeshItem& it : items)
                if (it.redrawn) shadowPlaces_.push_back(it.redraw);
            shadowPlaces_ = disjointUnion(shadowPlaces_);
            useKeptShadow();
            glDisable(GL_DEPTH_TEST);
            places_.draw(*shade, shadowPlaces_, width, height);
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            drawMeshes(items, false, Pass::Redrawn);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
            glDisable(GL_SCISSOR_TEST);
            drawMeshes(items, false, Pass::Rest);
        }
        drawn_.fromKept = true;
        drawn_.keptVersion = kept_.version;
        drawn_.keptColor = kept_.target.colorTexture();
        drawn_.keptStepFrom = kept_.stepFrom;
        drawn_.keptStep = kept_.stepRect;
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // Every pixel gets a surface or the sky, so a software renderer need not clear the colour too.
        glClear(cheapShadows_ ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawMeshes(items, false);
    }
    // The sky only where nothing opaque is; the kept scene holds it already.
    if (!fromKept) drawFrameSky(view, projection, l, width, height, scene);

    std::stable_sort(items.begin(), items.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawMeshes(items, true);

    glDisable(GL_CULL_FACE);
    drawParticles(viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneDrawer::drawFloor() {
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    floor_.use();
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

namespace {

// textured: 1, 0, or -1 for a uniform.
std::string variantDefines(int textured, bool unlit, bool still, bool moving, bool cheap) {
    const char* taps = cheap ? "4" : "9";
    return std::string("#define VARIANT 1\n") + "#define TEXTURED " + std::to_string(textured) + "\n" +
           "#define UNLIT " + (unlit ? "1" : "0") + "\n" + "#define STILL_SHADOWS " + (still ? "1" : "0") +
           "\n" + "#define MOVING_SHADOWS " + (moving ? "1" : "0") + "\n" + "#define SHADOW_TAPS " + taps +
           "\n" + "#define MOVING_SHADOW_TAPS " + taps + "\n";
}

}  // namespace

std::array<GlProgram*, 7> SceneDrawer::basePrograms() {
    return {&mesh_, &depth_, &sky_, &particles_, &floor_, &clouds_, &copyInPlaces_};
}

void SceneDrawer::watchPrograms() {
    for (MeshVariant& v : meshVariants_) v.program.watch();
    keptShadow_.program.watch();
    for (GlProgram* p : basePrograms()) p->watch();
}

int SceneDrawer::letGoOfUnwatchedPrograms() {
    int gone = 0;
    // A variant is built through its own path (its defines, its samplers), not by use().
    auto letGo = [&](MeshVariant& v) {
        if (!v.built || !v.program.letGoIfUnused()) return;
        v.built = false;
        v.frame = 0;
        ++gone;
    };
    for (MeshVariant& v : meshVariants_) letGo(v);
    letGo(keptShadow_);
    for (GlProgram* p : basePrograms())
        if (p->letGoIfUnused()) ++gone;
    if (!mesh_.id()) genericFrame_ = 0;  // built again, its frame uniforms are unset
    return gone;
}

GlProgram* SceneDrawer::keptShadowProgram() {
    MeshVariant& v = keptShadow_;
    if (!v.built && !v.failed) {
        const std::string defines =
            variantDefines(0, false, false, true, cheapShadows_) + "#define KEPT_SHADOW 1\n";
        std::string error;
        v.built = v.program.build("kept shadow", Places::vertexShader(),
                                  shaders::withDefines(shaders::kMeshFragment, defines).c_str(), error);
        v.failed = !v.built;
        if (v.built) {
            v.program.use();
            v.program.set("uKeptColor", 4);
            v.program.set("uKeptShaded", 5);
            v.program.set("uKeptNormal", 6);
            v.program.set("uKeptDepth", 7);
        }
    }
    return v.built ? &v.program : nullptr;
}

void SceneDrawer::useKeptShadow() {
    MeshVariant& v = keptShadow_;
    v.program.use();
    if (v.frame != frameCount_) {
        v.frame = frameCount_;
        setFrameUniforms(v.program, true);
    }
    v.program.set("uInverseViewProjection", glm::inverse(meshFrame_.viewProjection));
    const GLuint layers[] = {kept_.target.colorTexture(), kept_.target.layerTexture(0),
                             kept_.target.layerTexture(1), kept_.target.depthTexture()};
    for (int i = 0; i < 4; ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE4 + i));
        glBindTexture(GL_TEXTURE_2D, layers[i]);
    }
    glActiveTexture(GL_TEXTURE0);
}

GlProgram& SceneDrawer::meshProgram(bool textured, bool unlit, bool stillShadows, bool movingShadows,
                                    bool layers) {
    const bool still = stillShadows && !unlit, moving = movingShadows && !unlit;
    // Unlit surfaces (few pixels) and the kept scene's (drawn once while the view rests) take their
    // picture by uniform and write the kept layers, which a frame without them drops: so textured
    // or not, kept or not, they share programs, as each one linked holds a megabyte on a software
    // renderer.
    const bool shared = unlit || layers;
    MeshVariant& v = meshVariants_[(textured && !shared ? 1 : 0) | (unlit ? 2 : 0) | (still ? 4 : 0) |
                                   (moving ? 8 : 0) | (shared ? 16 : 0)];
    if (!v.built && !v.failed) {
        const int picture = shared ? -1 : (textured ? 1 : 0);
        const std::string defines = variantDefines(picture, unlit, still, moving, cheapShadows_) +
                                    "#define KEPT_LAYERS " + (shared ? "1" : "0") + "\n";
        std::string error;
        v.built = v.program.build(shared ? "mesh kept" : "mesh variant", shaders::kMeshVertex,
                                  shaders::withDefines(shaders::kMeshFragment, defines).c_str(), error);
        v.failed = !v.built;
    }
    if (v.built) {
        v.program.use();
        if (v.frame != frameCount_) {
            v.frame = frameCount_;
            setFrameUniforms(v.program, true);
        }
        if (shared) v.program.set("uTextured", textured ? 1 : 0);
        return v.program;
    }
    mesh_.use();
    if (genericFrame_ != frameCount_) {
        genericFrame_ = frameCount_;
        setFrameUniforms(mesh_, false);
    }
    mesh_.set("uTextured", textured ? 1 : 0);
    mesh_.set("uUnlit", unlit ? 1 : 0);
    return mesh_;
}

void SceneDrawer::setFrameUniforms(GlProgram& p, bool variant) {
    const MeshFrame& mf = meshFrame_;
    p.set("uViewProjection", mf.viewProjection);
    p.set("uCameraPosition", mf.cameraPosition);
    p.set("uLightDirection", mf.lightDirection);
    p.set("uLightColor", mf.lightColor);
    p.set("uSkyTop", mf.skyTop);
    p.set("uSkyHorizon", mf.skyHorizon);
    p.set("uSkyGround", mf.skyGround);
    p.set("uLightViewProjection", mf.lightViewProjection);
    p.set("uNormalBias", mf.normalBias);
    p.set("uMovingLightViewProjection", mf.movingLightViewProjection);
    p.set("uMovingNormalBias", mf.movingNormalBias);
    p.set("uShadowStrength", mf.shadowStrength);
    p.set("uShadowSoftness", mf.shadowSoftness);
    p.set("uShadowTexel", mf.shadowTexel);
    p.set("uMovingShadowTexel", mf.movingShadowTexel);
    p.set("uPicture", 0);
    p.set("uShadowMap", 1);
    p.set("uMovingShadowMap", 3);
    if (!variant) {
        p.set("uShadows", mf.stillShadows ? 1 : 0);
        p.set("uMovingShadows", mf.movingShadows ? 1 : 0);
        p.set("uShadowTaps", cheapShadows_ ? 4 : 9);
    }
}

void SceneDrawer::drawMeshes(const std::vector<MeshItem>& items, bool transparent, Pass pass) {
    const MeshFrame& mf = meshFrame_;
    for (const MeshItem& it : items) {
        const Material& m = it.renderer->material;
        if (m.transparent != transparent || !it.inView) continue;
        const bool again = pass == Pass::Redrawn;
        if ((pass == Pass::Kept && !it.kept) || (again && !it.redrawn) || (pass == Pass::Rest && it.kept))
            continue;
        const GLuint tex = pictures_.get(it.picture);
        // The normal bias moves a looked-up point by up to 1.5 times its bias; a texel more for the taps.
        const bool still = it.stillLookups;
        const bool moving = pass != Pass::Kept && mf.movingShadows &&
                            reachesMap(mf.movingLightViewProjection, it.centre,
                                       it.radius + 2.0f * mf.movingNormalBias + moving_.texelWorld);
        GlProgram& p = meshProgram(tex != 0, m.getFloat(Material::kUnlit, 0.0f) > 0.5f, still, moving,
                                   pass == Pass::Kept);
        // The general program writes no layers: the kept scene's are then not whole.
        if (pass == Pass::Kept && &p == &mesh_) kept_.layers = false;
        if (again) glScissor(it.redraw.x, it.redraw.y, it.redraw.z - it.redraw.x, it.redraw.w - it.redraw.y);
        setSurfaceUniforms(p, m, it.model);
        glBindTexture(GL_TEXTURE_2D, tex);
        // A mirrored placement turns the winding inside out.
        const bool mirrored = glm::determinant(glm::mat3(it.model)) < 0.0f;
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(it.buffers->vao);
        glDrawElements(GL_TRIANGLES, it.buffers->count, it.buffers->type, nullptr);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void setSurfaceUniforms(GlProgram& p, const Material& m, const glm::mat4& model) {
    p.set("uModel", model);
    p.set("uNormalMatrix", glm::inverseTranspose(glm::mat3(model)));
    p.set("uColor", m.color);
    p.set("uAlbedo", toLinear(glm::vec3(m.color)));
    p.set("uEmission", m.emission);
    p.set("uEmissionLinear", toLinear(m.emission));
    p.set("uPictureST", glm::vec4(m.mainTextureScale, m.mainTextureOffset));
    p.set("uSmoothness", std::clamp(m.getFloat(Material::kSmoothness, 0.25f), 0.0f, 1.0f));
    p.set("uRim", std::max(0.0f, m.getFloat(Material::kRim, 1.0f)));
}

bool SceneDrawer::useKeptScene(std::vector<MeshItem>& items, int width, int height, GLuint target,
                               const glm::mat4& viewProjection, const Lighting& l) {
    // Only for a software renderer, where shading the still scene again each frame costs the most.
    const MeshFrame& mf = meshFrame_;
    Signature sig;
    sig.add(static_cast<std::size_t>(width));
    sig.add(static_cast<std::size_t>(height));
    sig.add(still_.signature);
    sig.add(static_cast<std::size_t>(pictures_.changes()));
    sig.add(static_cast<std::size_t>(mf.stillShadows));
    sig.addFloats(mf.viewProjection);
    sig.addFloats(mf.cameraPosition);
    sig.addFloats(mf.lightDirection);
    sig.addFloats(mf.lightColor);
    sig.addFloats(mf.skyTop);
    sig.addFloats(mf.skyHorizon);
    sig.addFloats(mf.skyGround);
    sig.addFloats(mf.lightViewProjection);
    for (float f : {mf.normalBias, mf.shadowStrength, mf.shadowSoftness, mf.shadowTexel}) sig.add(f);
    // The sky but its turn, which refreshes only the sky's pixels.
    addSkyLook(sig, l);
    int count = 0;
    for (const MeshItem& it : items) {
        if (!it.inView || !it.still || !it.lookStill || it.renderer->material.transparent) continue;
        ++count;
        sig.add(it.renderer);
        sig.add(it.buffers);
        sig.add(placements_[it.renderer].look);
        sig.addFloats(it.model);
    }
    // Drawn once the view has held for a few frames: a following camera that stops for a frame or
    // two would pay for drawing it, and hold its buffers, for a frame or two of use.
    kept_.heldFor = sig.value == kept_.lastSignature ? kept_.heldFor + 1 : 0;
    const bool held = kept_.heldFor >= kHeldBeforeKept;
    kept_.lastSignature = sig.value;
    const bool valid = kept_.valid && kept_.signature == sig.value;
    if (!valid) {
        kept_.valid = false;
        // A view that never rests (a minigame's following camera) has no use for the buffers.
        if (++kept_.unused == kReleaseKeptAfter) kept_.target.release();
        if (!held || count == 0) return false;
    }
    for (MeshItem& it : items)
        it.kept = it.inView && it.still && it.lookStill && !it.renderer->material.transparent;
    if (!markRedrawn(items, width, height)) {
        // Most of it would be drawn again anyway: the copy would only add to the frame.
        for (MeshItem& it : items) it.kept = it.redrawn = false;
        return false;
    }
    if (!valid) {
        std::string error;
        // The kept scene holds the sky from now on: its picture goes before the kept buffers come.
        skyPicture_.release();
        // The layers: the colour fully in the shadow with how lit the still map left it, and the
        // normals (in two channels); the depth as a texture.
        if (!kept_.target.ensureLayers(width, height, 2, error, 2)) {
            for (MeshItem& it : items) it.kept = it.redrawn = false;
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            return false;  // then every frame draws it all
        }
        kept_.target.bindForDrawing();
        kept_.target.drawBuffers(true);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        kept_.layers = true;
        drawMeshes(items, false, Pass::Kept);
        kept_.target.drawBuffers(false);
        kept_.skyRect = farPixels(width, height);
        drawSky(viewProjection, l);
        kept_.valid = true;
        kept_.signature = sig.value;
        kept_.skyRotation = l.skyRotation;
        kept_.unused = 0;
        kept_.stepFrom = 0;
        ++kept_.version;
    } else if (kept_.skyRotation != l.skyRotation) {
        // The sky turned a step: drawn again where the kept depth is still the far plane, which is
        // all that changes.
        kept_.skyRotation = l.skyRotation;
        if (const glm::ivec4& r = kept_.skyRect; !emptyRect(r)) {
            kept_.target.bindForDrawing();
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
            drawSky(viewProjection, l);
            glDisable(GL_SCISSOR_TEST);
            kept_.stepFrom = kept_.version;
            kept_.stepRect = r;
            ++kept_.version;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    return true;
}

glm::ivec4 SceneDrawer::farPixels(int width, int height) {
    const glm::ivec4 whole{0, 0, width, height};
    // OpenGL ES reads no depth back: the sky may be anywhere, then.
    if (!epoxy_is_desktop_gl()) return whole;
    // Read a band of rows at a time: the whole depth would be a buffer the frame's size, held
    // just when the kept scene's buffers are made.
    constexpr int kBand = 32;
    std::vector<GLuint> depth(static_cast<std::size_t>(width) * kBand);
    // Earlier errors set aside (a bounded few: a lost context may keep reporting).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.target.resolvedFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glm::ivec4 r{width, height, 0, 0};
    bool read = true;
    for (int y0 = 0; y0 < height && read; y0 += kBand) {
        const int rows = std::min(kBand, height - y0);
        glReadPixels(0, y0, width, rows, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, depth.data());
        read = glGetError() == GL_NO_ERROR;
        for (int y = 0; y < rows && read; ++y) {
            const GLuint* row = &depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
            int x0 = 0;
            while (x0 < width && row[x0] >> 8 != 0xFFFFFFu) ++x0;
            if (x0 == width) continue;
            int x1 = width;
            while (row[x1 - 1] >> 8 != 0xFFFFFFu) --x1;
            r = {std::min(r.x, x0), std::min(r.y, y0 + y), std::max(r.z, x1), y0 + y + 1};
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return read ? r : whole;
}

void SceneDrawer::copyKept(GLuint target, int width, int height, std::vector<glm::ivec4>* only) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.target.resolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Stencil too, though unused: a whole depth and stencil buffer is copied as it is, where depth
    // alone would be drawn pixel by pixel.
    const GLbitfield buffers = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (only) {
        // Rectangles that overlap much are copied as one: each copy has its own cost besides its pixels.
        constexpr long kCopyCost = 64 * 64;
        std::vector<glm::ivec4>& rects = *only;
        const auto area = [](const glm::ivec4& r) {
            return static_cast<long>(r.z - r.x) * static_cast<long>(r.w - r.y);
        };
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < rects.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const glm::ivec4 both{std::min(rects[i].x, rects[j].x), std::min(rects[i].y, rects[j].y),
                                          std::max(rects[i].z, rects[j].z), std::max(rects[i].w, rects[j].w)};
                    if (area(both) > area(rects[i]) + area(rects[j]) + kCopyCost) continue;
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
        }
        for (const glm::ivec4& r : rects)
            glBlitFramebuffer(r.x, r.y, r.z, r.w, r.x, r.y, r.z, r.w, buffers, GL_NEAREST);
    } else {
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, buffers, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
}

bool SceneDrawer::markRedrawn(std::vector<MeshItem>& items, int width, int height) const {
    // What the moving map can shade: the box it covers, as far as the lookups' bias and taps reach,
    // where it meets each kept surface it reaches.
    const MeshFrame& mf = meshFrame_;
    if (!mf.movingShadows) return true;
    const glm::mat4& light = mf.movingLightViewProjection;
    // A looked-up point moves by up to 1.5 times the normal bias; the taps spread 0.75 of the
    // softness in texels, and each compares a 2x2 of texels around it.
    const float margin =
        1.5f * mf.movingNormalBias + (0.75f * std::max(mf.shadowSoftness, 0.0f) + 1.5f) * moving_.texelWorld;
    const glm::vec3 grow = margin * glm::vec3(glm::length(glm::vec3(light[0][0], light[1][0], light[2][0])),
                                              glm::length(glm::vec3(light[0][1], light[1][1], light[2][1])),
                                              glm::length(glm::vec3(light[0][2], light[1][2], light[2][2])));
    // Only the casters' own box in the map holds anything but the cleared depth, which lights.
    const glm::vec3 mapLo(moving_.castersLo - glm::vec2(grow), -1.0f - grow.z),
        mapHi(moving_.castersHi + glm::vec2(grow), 1.0f + grow.z);
    const glm::mat4 unproject = glm::inverse(light);
    glm::vec3 corners[8];
    for (int c = 0; c < 8; ++c) {
        const glm::vec4 w = unproject * glm::vec4(c & 1 ? mapHi.x : mapLo.x, c & 2 ? mapHi.y : mapLo.y,
                                                  c & 4 ? mapHi.z : mapLo.z, 1.0f);
        corners[c] = glm::vec3(w) / w.w;
    }
    std::vector<glm::vec3> points;
    double area = 0.0;
    for (MeshItem& it : items) {
        if (!it.kept || it.renderer->material.getFloat(Material::kUnlit, 0.0f) > 0.5f ||
            !reachesMap(light, it.centre, it.radius + 2.0f * mf.movingNormalBias + moving_.texelWorld))
            continue;
        const auto [lo, hi] = worldBox(it);
        points.clear();
        addMeeting(corners, light, mapLo, mapHi, lo - margin, hi + margin, points);
        if (points.empty()) continue;
        it.redraw =
            screenBounds(mf.viewProjection, points.data(), static_cast<int>(points.size()), width, height);
        it.redrawn = !emptyRect(it.redraw);
        if (it.redrawn)
            area += static_cast<double>(it.redraw.z - it.redraw.x) *
                    static_cast<double>(it.redraw.w - it.redraw.y);
    }
    return area <= kMostRedrawn * static_cast<double>(width) * static_cast<double>(height);
}

void SceneDrawer::drawSky(const glm::mat4& viewProjection, const Lighting& l) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const bool clouds = l.sky.clouds > 0.0f && cloudField();
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.set("uTop", l.sky.topColor);
    sky_.set("uHorizon", l.sky.horizonColor);
    sky_.set("uGround", l.sky.groundColor);
    sky_.set("uTint", l.skyTint);
    sky_.set("uSunDirection", l.direction);
    sky_.set("uSunColor", l.color * l.intensity);
    const float turn = glm::radians(l.skyRotation);
    sky_.set("uRotation", glm::vec2(std::cos(turn), std::sin(turn)));
    sky_.set("uClouds", clouds ? l.sky.clouds : 0.0f);
    sky_.set("uCloudField", 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void SceneDrawer::drawFrameSky(const glm::mat4& view, const glm::mat4& projection, const Lighting& l,
                               int width, int height, const Scene* scene) {
    const glm::mat4 viewProjection = projection * view;
    SkyPicture& sp = skyPicture_;
    if (sp.scene && sp.scene != scene) sp.release();
    if (!cheapShadows_) {
        drawSky(viewProjection, l);
        return;
    }
    // The sky's pixels hang on where the camera looks, not where it stands.
    Signature sig;
    sig.add(static_cast<std::size_t>(width));
    sig.add(static_cast<std::size_t>(height));
    sig.addFloats(glm::mat3(view));
    sig.addFloats(projection);
    addSkyLook(sig, l);
    sig.addFloats(l.direction);
    sig.add(l.skyRotation);
    // Kept once it has held for a frame, so that a turning camera pays nothing extra.
    const bool held = sig.value == sp.lastSignature;
    sp.lastSignature = sig.value;
    if (!held) {
        if (++sp.unused == kReleaseKeptAfter) sp.release();
        drawSky(viewProjection, l);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (sp.signature != sig.value || !sp.texture) {
        if (sp.width != width || sp.height != height || !sp.texture) {
            sp.release();
            sp.texture = newColorTexture(width, height);
            glGenFramebuffers(1, &sp.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, sp.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sp.texture, 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                sp.release();
                glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
                drawSky(viewProjection, l);
                return;
            }
            sp.width = width;
            sp.height = height;
        }
        // The whole sky, with no depth to hide it.
        glBindFramebuffer(GL_FRAMEBUFFER, sp.fbo);
        glViewport(0, 0, width, height);
        drawSky(viewProjection, l);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        sp.signature = sig.value;
        sp.scene = scene;
    }
    sp.unused = 0;
    // Its pixels where nothing opaque is: the whole screen at the far plane.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    copyInPlaces_.use();
    copyInPlaces_.set("uFrame", 0);
    glBindTexture(GL_TEXTURE_2D, sp.texture);
    places_.draw(copyInPlaces_, {glm::ivec4(0, 0, width, height)}, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

bool SceneDrawer::cloudField() {
    if (cloudTexture_) return true;
    if (cloudFailed_) return false;
    // The clouds' noise does not change: it is drawn once into a texture the sky then looks up.
    GLint previous = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGenTextures(1, &cloudTexture_);
    glBindTexture(GL_TEXTURE_2D, cloudTexture_);
    // OpenGL ES 3.0 draws into no 16-bit normalised format: 8 bits there.
    const bool es = !epoxy_is_desktop_gl();
    glTexImage2D(GL_TEXTURE_2D, 0, es ? GL_R8 : GL_R16, kCloudFieldSize, kCloudFieldSize, 0, GL_RED,
                 es ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cloudTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, kCloudFieldSize, kCloudFieldSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        clouds_.use();
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        clouds_.release();  // drawn once: it is built again only if the field is made again
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &fbo);
    glEnable(GL_DEPTH_TEST);
    if (!complete) {
        glDeleteTextures(1, &cloudTexture_);
        cloudTexture_ = 0;
        cloudFailed_ = true;  // a clear sky, then
    }
    return complete;
}

bool SceneDrawer::makeShadowMap(ShadowMap& m) {
    glGenTextures(1, &m.texture);
    glBindTexture(GL_TEXTURE_2D, m.texture);
    // 16 bits hold the depth of casters a few tens of units deep finer than the bias, at half the
    // memory and traffic.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, m.size, m.size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past the map is lit: the shader tests the bounds itself, so OpenGL ES 3.0, which has no border
    // colour, clamps to the edge.
    const bool border = epoxy_is_desktop_gl();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, border ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, border ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE);
    const float white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (border) glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void SceneDrawer::trackPlacements(std::vector<MeshItem>& items) {
    ++shadowFrame_;
    for (MeshItem& it : items) {
        if (it.renderer->material.transparent) continue;
        Placement& p = placements_[it.renderer];
        if (p.seen + 1 != shadowFrame_ || p.model != it.model || p.buffers != it.buffers) {
            p.model = it.model;
            p.buffers = it.buffers;
            p.stillFor = 0;
        } else if (p.stillFor < kStillAfter) {
            ++p.stillFor;
        }
        const std::size_t look = lookOf(it.renderer->material, it.picture);
        if (p.look != look || p.stillFor == 0) {
            p.look = look;
            p.lookStillFor = 0;
        } else if (p.lookStillFor < kStillAfter) {
            ++p.lookStillFor;
        }
        p.seen = shadowFrame_;
        it.still = p.stillFor >= kStillAfter;
        it.lookStill = p.lookStillFor >= kStillAfter;
    }
    if (placements_.size() > 2 * items.size() + 64)
        for (auto it = placements_.begin(); it != placements_.end();)
            it = it->second.seen != shadowFrame_ ? placements_.erase(it) : std::next(it);
}

bool SceneDrawer::updateShadows(const std::vector<MeshItem>& items, const Lighting& l, glm::vec3 focus,
                                float focal, float nearClip) {
    // Casters that kept their place and mesh for a while go into a map drawn again only when that
    // set changes; the others are drawn every frame into a map of their own.
    std::vector<const MeshItem*> still, moving;
    for (const MeshItem& it : items)
        if (it.renderer->castShadows && !it.renderer->material.transparent)
            (it.still ? still : moving).push_back(&it);

    // The still map follows the camera in steps, so that walking about does not redraw it each frame.
    const float step = kShadowReach / 4.0f;
    const glm::vec3 snapped = glm::floor(focus / step) * step;
    ShadowMap next;
    next.size = still_.size;
    next.used = fitShadow(still, l, snapped, next);
    std::size_t signature = std::hash<float>{}(next.used ? 1.0f : 0.0f);
    auto mix = [&](const void* data, std::size_t bytes) {
        const auto* f = static_cast<const float*>(data);
        for (std::size_t i = 0; i < bytes / sizeof(float); ++i)
            signature = signature * 1099511628211ull ^ std::hash<float>{}(f[i]);
    };
    mix(&next.viewProjection, sizeof next.viewProjection);
    for (const MeshItem* it : still) {
        mix(&it->model, sizeof it->model);
        signature = signature * 1099511628211ull ^ std::hash<const void*>{}(it->buffers);
    }
    if (signature != still_.signature || !still_.valid) {
        still_.viewProjection = next.viewProjection;
        still_.texelWorld = next.texelWorld;
        still_.used = next.used;
        still_.signature = signature;
        still_.valid = true;
        stillBoxes_.clear();
        if (still_.used) {
            fillShadow(still_, still);
            for (const MeshItem* it : still) stillBoxes_.push_back(mapBox(still_.viewProjection, *it, 0.0f));
        }
    }

    moving_.used = fitShadow(moving, l, focus, moving_);
    if (moving_.used) {
        // Its texels need be no finer than a screen pixel where the nearest moving caster stands: the
        // pet alone in a full-size map would fill millions of texels every frame.
        float nearest = 1e30f;
        for (const MeshItem* it : moving)
            nearest = std::min(nearest, glm::length(it->centre - focus) - it->radius);
        const float wanted = std::max(nearest, nearClip) / std::max(focal, 1.0f);
        const float extent = moving_.texelWorld * static_cast<float>(moving_.size);
        const int largest = largestMovingMap();
        int size = kSmallestMovingMap;
        while (size < largest && extent / static_cast<float>(size) > wanted) size *= 2;
        size = std::min(size, largest);
        // Smaller only when half the texels would be plenty, so that a caster at the threshold does
        // not make the map flip size frame after frame.
        const bool shrink =
            size < moving_.size && extent / static_cast<float>(moving_.size / 2) <= wanted * 0.8f;
        if (size > moving_.size || shrink) {
            glDeleteTextures(1, &moving_.texture);
            glDeleteFramebuffers(1, &moving_.fbo);
            moving_.texture = moving_.fbo = 0;
            moving_.size = size;
            if (!makeShadowMap(moving_)) {
                // What a renderer cannot make at this size it made at the largest, at the start.
                glDeleteTextures(1, &moving_.texture);
                glDeleteFramebuffers(1, &moving_.fbo);
                moving_.size = largest;
                moving_.texture = moving_.fbo = 0;
                makeShadowMap(moving_);
            }
            moving_.used = fitShadow(moving, l, focus, moving_);
        }
    }
    if (moving_.used) fillShadow(moving_, moving);
    return still_.used || moving_.used;
}

std::pair<glm::vec3, glm::vec3> SceneDrawer::worldBox(const MeshItem& it) {
    // From the corners of its mesh's box.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner{c & 1 ? it.data->boundsMax.x : it.data->boundsMin.x,
                               c & 2 ? it.data->boundsMax.y : it.data->boundsMin.y,
                               c & 4 ? it.data->boundsMax.z : it.data->boundsMin.z};
        const glm::vec3 w = glm::vec3(it.model * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo, hi};
}

std::pair<glm::vec3, glm::vec3> SceneDrawer::mapBox(const glm::mat4& viewProjection, const MeshItem& it,
                                                    float grow) {
    auto [lo, hi] = worldBox(it);
    lo -= grow;
    hi += grow;
    glm::vec3 mlo(1e30f), mhi(-1e30f);
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 p = glm::vec3(
            viewProjection * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f));
        mlo = glm::min(mlo, p);
        mhi = glm::max(mhi, p);
    }
    return {mlo, mhi};
}

bool SceneDrawer::stillMayShade(const MeshItem& it) const {
    // Lit by the still map all over unless a caster's box there covers part of it, nearer the light:
    // elsewhere the map holds its cleared depth. Its lookups reach 1.5 normal biases and the taps'
    // spread past the surface.
    const float grow = 1.5f * meshFrame_.normalBias +
                       (0.75f * std::max(meshFrame_.shadowSoftness, 0.0f) + 1.5f) * still_.texelWorld;
    const auto [lo, hi] = mapBox(still_.viewProjection, it, grow);
    for (const auto& [clo, chi] : stillBoxes_)
        if (clo.x < hi.x && chi.x > lo.x && clo.y < hi.y && chi.y > lo.y && clo.z < hi.z) return true;
    return false;
}

bool SceneDrawer::fitShadow(const std::vector<const MeshItem*>& casters, const Lighting& l, glm::vec3 focus,
                            ShadowMap& m) const {
    if (casters.empty()) return false;
    const glm::vec3 up = std::abs(l.direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), l.direction, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshItem* it : casters)
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner{c & 1 ? it->data->boundsMax.x : it->data->boundsMin.x,
                                   c & 2 ? it->data->boundsMax.y : it->data->boundsMin.y,
                                   c & 4 ? it->data->boundsMax.z : it->data->boundsMin.z};
            const glm::vec3 p = glm::vec3(lightView * it->model * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec3 f = glm::vec3(lightView * glm::vec4(focus, 1.0f));
    lo = glm::vec3(glm::max(glm::vec2(lo), glm::vec2(f) - kShadowReach), lo.z);
    hi = glm::vec3(glm::min(glm::vec2(hi), glm::vec2(f) + kShadowReach), hi.z);
    if (!(hi.x > lo.x && hi.y > lo.y)) return false;
    const float margin = 0.05f * std::max(hi.x - lo.x, hi.y - lo.y) + 0.05f;
    const glm::mat4 proj =
        glm::ortho(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin, -hi.z - 1.0f, -lo.z + 1.0f);
    m.viewProjection = proj * lightView;
    // Where the casters themselves fall in the map, in its clip space.
    const float toClipX = 2.0f / (hi.x - lo.x + 2.0f * margin),
                toClipY = 2.0f / (hi.y - lo.y + 2.0f * margin);
    m.castersLo = {-1.0f + margin * toClipX, -1.0f + margin * toClipY};
    m.castersHi = {1.0f - margin * toClipX, 1.0f - margin * toClipY};
    m.texelWorld = (std::max(hi.x - lo.x, hi.y - lo.y) + 2.0f * margin) / static_cast<float>(m.size);
    return true;
}

void SceneDrawer::fillShadow(const ShadowMap& m, const std::vector<const MeshItem*>& casters) {
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.size, m.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.use();
    depth_.set("uLightViewProjection", m.viewProjection);
    for (const MeshItem* it : casters) {
        depth_.set("uModel", it->model);
        // Of a closed shape, what faces the light is nearer it than what faces away, and covers the
        // same texels: the far side changes nothing in the map. A plane casts from either side.
        if (it->renderer->mesh().shape == MeshShape::Plane) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(glm::determinant(glm::mat3(it->model)) < 0.0f ? GL_CW : GL_CCW);
        }
        // Outlines need only be as fine as the map's texels, mostly coarser than the screen's pixels:
        // fewer triangles for a renderer that shades vertices on one thread.
        const GlMeshes::Buffers* b = it->buffers;
        const MeshDesc& desc = it->renderer->mesh();
        const int level = detailForScreen(desc, largestScale(it->model) / std::max(m.texelWorld, 1e-6f));
        if (level > it->level) b = &meshes_.get(it->renderer->meshAt(level));
        glBindVertexArray(b->vao);
        glDrawElements(GL_TRIANGLES, b->count, b->type, nullptr);
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneDrawer::gatherParticles(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProjection,
                                  int width, int height, std::vector<glm::ivec4>* changed) {
    particleVertices_.clear();
    particleBatches_.clear();
    struct Effect {
        const ParticleEffect* effect;
        const ParticleRenderer* look;
        float depth;
    };
    std::vector<Effect> effects;
    forEachEnabled<ParticleEffect>(scene, [&](const ParticleEffect& e) {
        if (e.particles().empty()) return;
        const glm::vec4 p = view * glm::vec4(e.gameObject().worldPosition(), 1.0f);
        const auto* look = e.gameObject().getComponent<ParticleRenderer>();
        effects.push_back({&e, look && look->enabled() ? look : nullptr, -p.z});
    });
    if (effects.empty()) return;
    std::stable_sort(effects.begin(), effects.end(),
                     [](const Effect& a, const Effect& b) { return a.depth > b.depth; });
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
    std::vector<std::pair<float, const Particle*>> order;
    for (const Effect& fx : effects) {
        order.clear();
        for (const Particle& p : fx.effect->particles())
            order.emplace_back(-(view * glm::vec4(p.position, 1.0f)).z, &p);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::size_t first = particleVertices_.size();
        for (const auto& [depth, p] : order) {
            const float half = fx.effect->sizeOf(*p) * 0.5f;
            const glm::vec4 c = fx.effect->colorOf(*p);
            if (half <= 0.0f || c.a <= 0.0f) continue;
            const glm::vec3 corners[4] = {
                p->position + (-right - up) * half, p->position + (right - up) * half,
                p->position + (right + up) * half, p->position + (-right + up) * half};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3})
                particleVertices_.insert(particleVertices_.end(), {corners[k].x, corners[k].y, corners[k].z,
                                                                   uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
        }
        if (particleVertices_.size() == first) continue;
        if (changed) {
            corners_.clear();
            for (std::size_t i = first; i < particleVertices_.size(); i += 9)
                corners_.emplace_back(particleVertices_[i], particleVertices_[i + 1],
                                      particleVertices_[i + 2]);
            changed->push_back(screenBounds(viewProjection, corners_.data(),
                                            static_cast<int>(corners_.size()), width, height));
        }
        particleBatches_.push_back({first / 9, (particleVertices_.size() - first) / 9,
                                    fx.look ? fx.look->picture : "suave", fx.look && fx.look->additive});
    }
}

void SceneDrawer::drawParticles(const glm::mat4& viewProjection) {
    if (particleBatches_.empty()) return;
    particles_.use();
    particles_.set("uViewProjection", viewProjection);
    particles_.set("uPicture", 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    for (const ParticleBatch& b : particleBatches_) {
        GLuint tex = pictures_.get(b.picture);
        if (!tex) tex = pictures_.get("suave");
        glBindTexture(GL_TEXTURE_2D, tex);
        if (b.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace zibu::rt::gl
