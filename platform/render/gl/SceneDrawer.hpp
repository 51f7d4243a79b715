#pragma once
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"
#include "platform/render/gl/GlTarget.hpp"
#include "platform/render/gl/Places.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu::rt {
class MeshRenderer;
struct Material;
}  // namespace zibu::rt

namespace zibu::rt::gl {

// A surface's own uniforms of the mesh program: its placement and its material's look.
void setSurfaceUniforms(GlProgram& p, const Material& m, const glm::mat4& model);

// Draws the 3D part of a frame from the main camera: the sky, the opaque meshes, the transparent
// ones back to front, then the particles; shadows from the main light.
class SceneDrawer {
  public:
    SceneDrawer(GlMeshes& meshes, GlPictures& pictures, int shadowMapSize)
        : meshes_(meshes), pictures_(pictures), shadowSize_(shadowMapSize) {}
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    bool init(std::string& error);
    // Four shadow taps rather than nine: softer on the purse of a software renderer.
    void setCheapShadows(bool on) { cheapShadows_ = on; }
    // Clears and fills the bound framebuffer of width x height pixels. With a reach of zero or more,
    // the caller reads a frame drawn from the kept scene with few changes only within that many
    // pixels of its changed places: only those are copied from the kept scene, and the rest of the
    // buffer may hold an older picture (lastDrawn().whole is false then).
    void draw(Engine& engine, int width, int height, int reach = -1);
    // A clear and one flat triangle into the bound framebuffer: the floor a frame is measured against.
    void drawFloor();

    // How the last draw began: from the kept still scene (software renderers), and where it drew
    // over it. A filter of the frame can then reuse its filtered kept picture outside those places.
    struct Drawn {
        bool fromKept = false;
        bool fewChanges = false;        // the places cover at most half the frame
        std::uint64_t keptVersion = 0;  // changes whenever the kept picture does
        GLuint keptColor = 0;           // its colour texture
        // The kept picture of keptVersion differs from that of keptStepFrom (if not 0) only inside
        // keptStep (pixels x0, y0, x1, y1): where the sky turned a step.
        std::uint64_t keptStepFrom = 0;
        glm::ivec4 keptStep{0};
        std::vector<glm::ivec4> changed;  // pixels x0, y0, x1, y1
        bool whole = true;                // the buffer holds the whole picture, not only the changed places
    };
    const Drawn& lastDrawn() const { return drawn_; }

    // A software renderer holds about a megabyte for each program it has linked. From a watch on,
    // each variant used is noted; letting go deletes those that were not, to be built again if
    // asked for. Returns how many went.
    void watchPrograms();
    int letGoOfUnwatchedPrograms();
    // The program that copies a texture's pixels one for one over places (Places), the uFrame
    // sampler on unit 0; shared, for each program linked costs that megabyte.
    GlProgram& copyInPlaces() { return copyInPlaces_; }

  private:
    struct Lighting;
    struct MeshItem;
    void drawSky(const glm::mat4& viewProjection, const Lighting& l);
    // The sky of a frame not drawn from the kept scene, where nothing opaque is. On a software
    // renderer, while the view's turn and the sky hold (a still or only sliding camera), it is
    // copied from a picture of it kept until they change.
    void drawFrameSky(const glm::mat4& view, const glm::mat4& projection, const Lighting& l, int width,
                      int height, const Scene* scene);
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        int size = 0;  // texels a side
        glm::mat4 viewProjection{1.0f};
        float texelWorld = 0.0f;
        glm::vec2 castersLo{-1.0f}, castersHi{1.0f};  // the casters' box in its clip space
        bool used = false;                            // holds casters
        bool valid = false;
        std::size_t signature = 0;  // of what it was drawn from
    };
    bool makeShadowMap(ShadowMap& m);
    // Brings both shadow maps up to date; false when nothing casts a shadow.
    // focal: screen pixels per world unit at a distance of one.
    bool updateShadows(const std::vector<MeshItem>& items, const Lighting& l, glm::vec3 focus, float focal,
                       float nearClip);
    // The light's projection around the casters near the focus; false if there is nothing to hold.
    bool fitShadow(const std::vector<const MeshItem*>& casters, const Lighting& l, glm::vec3 focus,
                   ShadowMap& m) const;
    void fillShadow(const ShadowMap& m, const std::vector<const MeshItem*>& casters);
    // An item's box in the world (low and high corners).
    static std::pair<glm::vec3, glm::vec3> worldBox(const MeshItem& it);
    // An item's world box, grown by grow world units, in a map's clip space (low and high corners).
    static std::pair<glm::vec3, glm::vec3> mapBox(const glm::mat4& viewProjection, const MeshItem& it,
                                                  float grow);
    // Whether anything in the still map may shade the item: else it is lit by that map all over.
    bool stillMayShade(const MeshItem& it) const;
    // What every mesh program of a frame is given, set on each the first time the frame uses it.
    struct MeshFrame {
        glm::mat4 viewProjection{1.0f}, lightViewProjection{1.0f}, movingLightViewProjection{1.0f};
        glm::vec3 cameraPosition{0.0f}, lightDirection{0.0f}, lightColor{0.0f};
        glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, skyGround{0.0f};
        float normalBias = 0.0f, movingNormalBias = 0.0f, shadowStrength = 0.0f, shadowSoftness = 0.0f;
        float shadowTexel = 0.0f, movingShadowTexel = 0.0f;
        bool stillShadows = false, movingShadows = false;
    };
    // The mesh program with the switches of one surface built in (textured, unlit, the shadow maps
    // it reads), made on first use; the general one, reading the maps of the frame, if it cannot be
    // built. With layers, it also writes what the kept scene's layers hold.
    GlProgram& meshProgram(bool textured, bool unlit, bool stillShadows, bool movingShadows,
                           bool layers = false);
    // The program that shades the kept picture by the moving map from its layers, made on first
    // use; null if it cannot be built. useKeptShadow puts it in use with the frame's uniforms and
    // the kept layers.
    GlProgram* keptShadowProgram();
    void useKeptShadow();
    // Which opaque surfaces a drawMeshes call draws: all of them, those the kept scene holds (without
    // the moving map, which is added where it reaches), those drawn again over the kept scene where
    // the moving map may shade them, or those it does not hold.
    enum class Pass { All, Kept, Redrawn, Rest };
    void drawMeshes(const std::vector<MeshItem>& items, bool transparent, Pass pass = Pass::All);
    // While the view and what stands still rest, the still surfaces are drawn once, fully shaded,
    // into a kept colour and depth buffer. Marks the items it holds, and those to draw again where
    // the moving map may shade them; returns true when the frame can start from it.
    bool useKeptScene(std::vector<MeshItem>& items, int width, int height, GLuint target,
                      const glm::mat4& viewProjection, const Lighting& l);
    // Copies the kept scene into target (the frame's buffer): whole, or only the rectangles given
    // (merged where they overlap much).
    void copyKept(GLuint target, int width, int height, std::vector<glm::ivec4>* only);
    // The pixels (x0, y0, x1, y1) round every pixel of the kept scene still at the far plane.
    glm::ivec4 farPixels(int width, int height);
    // Marks the kept items the moving map may shade and where; false when they would cover more
    // than kMostRedrawn of the screen.
    bool markRedrawn(std::vector<MeshItem>& items, int width, int height) const;
    // Which items kept their place and mesh, and their look, for a while.
    void trackPlacements(std::vector<MeshItem>& items);
    void setFrameUniforms(GlProgram& p, bool variant);
    // Builds the particles' quads of the frame, adding where each effect is drawn to changed, if
    // given; drawParticles then draws them.
    void gatherParticles(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProjection,
                         int width, int height, std::vector<glm::ivec4>* changed);
    void drawParticles(const glm::mat4& viewProjection);
    // The texture of cloud noise, made on first use; false if it could not be.
    bool cloudField();

    GlMeshes& meshes_;
    GlPictures& pictures_;
    int shadowSize_;
    bool cheapShadows_ = false;
    GlProgram mesh_, depth_, sky_, particles_, floor_, clouds_;
    std::array<GlProgram*, 7> basePrograms();  // the programs init builds
    struct MeshVariant {
        GlProgram program;
        bool built = false, failed = false;
        std::uint64_t frame = 0;  // the last frame its frame uniforms were set for
    };
    MeshVariant meshVariants_[32], keptShadow_;
    Places places_;
    std::vector<glm::ivec4> shadowPlaces_;
    struct KeptScene {
        GlTarget target;
        bool valid = false;
        bool layers = false;  // its layers hold every kept surface (all were drawn by layered programs)
        const Scene* scene = nullptr;  // the scene it was drawn from
        std::size_t signature = 0, lastSignature = 0;
        float skyRotation = 0.0f;    // the sky's turn it holds
        glm::ivec4 skyRect{0};       // where the sky shows in it
        std::uint64_t stepFrom = 0;  // the version before the last sky step, if that was the change
        glm::ivec4 stepRect{0};
        std::uint64_t version = 0;  // counts its changes
        int unused = 0;             // frames drawn without it since it was last drawn
        int heldFor = 0;            // frames the view has held
    };
    static constexpr int kReleaseKeptAfter = 600;
    static constexpr int kHeldBeforeKept = 3;
    static constexpr double kMostRedrawn = 0.5;
    KeptScene kept_;
    Drawn drawn_;
    MeshFrame meshFrame_;
    std::uint64_t frameCount_ = 0, genericFrame_ = 0;
    static constexpr int kCloudFieldSize = 1024;
    GLuint cloudTexture_ = 0;
    bool cloudFailed_ = false;
    struct SkyPicture {
        GLuint texture = 0, fbo = 0;
        int width = 0, height = 0;
        std::size_t signature = 0, lastSignature = 0;  // of what it shows, and of the last frame's sky
        const Scene* scene = nullptr;
        int unused = 0;  // frames drawn without it
        void release();
    };
    SkyPicture skyPicture_;
    // A picture's pixels copied one for one over places at the far plane: the sky picture where
    // nothing opaque is (under a LEQUAL depth test), and the renderer's copies in places.
    GlProgram copyInPlaces_;
    GLuint emptyVao_ = 0;
    ShadowMap still_, moving_;
    std::vector<std::pair<glm::vec3, glm::vec3>> stillBoxes_;  // the still casters' boxes in that map
    struct Placement {
        glm::mat4 model{1.0f};
        const GlMeshes::Buffers* buffers = nullptr;
        int stillFor = 0;      // frames
        std::size_t look = 0;  // colour, picture and the like
        int lookStillFor = 0;  // frames
        std::uint64_t seen = 0;
    };
    static constexpr int kStillAfter = 30;
    static constexpr int kSmallestMovingMap = 256;
    // On a software renderer: a swaying tree far from the pet stretches the moving map over the
    // whole garden, and at 2048 texels it holds 8 MB and is cleared every frame; under the soft
    // filter a texel a little coarser than a pixel does not show.
    static constexpr int kLargestSoftwareMovingMap = 1024;
    int largestMovingMap() const {
        return cheapShadows_ ? std::min(shadowSize_, kLargestSoftwareMovingMap) : shadowSize_;
    }
    std::unordered_map<const MeshRenderer*, Placement> placements_;
    std::uint64_t shadowFrame_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVertices_;  // of every effect of the frame, far to near
    struct ParticleBatch {
        std::size_t first = 0, count = 0;  // vertices
        std::string picture;
        bool additive = false;
    };
    std::vector<ParticleBatch> particleBatches_;
    std::vector<glm::ivec4> copyRects_;
    std::vector<glm::vec3> corners_;
};

}  // namespace zibu::rt::gl
