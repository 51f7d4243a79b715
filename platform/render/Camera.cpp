/*
 * Converts between pixels, view space and world space for a perspective camera, and finds the
 * scene's main camera. Picking and unprojecting both go through viewDirection, and
 * worldToScreenPoint is its inverse, so the three have to change together. main() answers from a
 * cache kept per engine and falls back to search() when a version or change counter has moved.
 */
#include "platform/render/Camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {

// The last main camera found: many components ask every frame. While no object or component came or
// went, no tag changed and no camera was switched on or made main, it stays the answer as long as it
// is still a main camera.
struct MainCameraCache : Subsystem {
    // A new scene may take the old one's address: forget the camera with it.
    explicit MainCameraCache(Engine& e) {
        e.onPhase(FramePhase::SceneChanged, [this] { camera = nullptr; });
    }
    // The state in which camera was found; main() compares all of it with the present before using
    // the pointer.
    const Scene* scene = nullptr;
    std::uint64_t version = 0, survivorsVersion = 0;
    std::uint64_t changes = 0, changesSeen = 0;  // of cameras switched on or made main
    Camera* camera = nullptr;
};

}  // namespace

Camera::Camera(const CameraDef& def) : def_(def) {
    check(def_);
}

void Camera::check(const CameraDef& def) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(def.fieldOfView > 0.0f && def.fieldOfView < 180.0f))
        throw std::invalid_argument("Camera field of view must be in (0, 180) degrees, not " +
                                    std::to_string(def.fieldOfView));
    if (!(def.nearClip > 0.0f && def.farClip > def.nearClip))
        throw std::invalid_argument("Camera clip planes need 0 < near < far, not " +
                                    std::to_string(def.nearClip) + " and " + std::to_string(def.farClip));
}

void Camera::setFieldOfView(float degrees) {
    // Checked on a copy, so a bad value throws and leaves the camera as it was.
    CameraDef d = def_;
    d.fieldOfView = degrees;
    check(d);
    def_ = d;
}

void Camera::setClipPlanes(float nearClip, float farClip) {
    CameraDef d = def_;
    d.nearClip = nearClip;
    d.farClip = farClip;
    check(d);
    def_ = d;
}

void Camera::onEnable() {
    // This camera may come before the cached one in the walk. Switching off needs no count, since
    // main() asks the cached camera whether it is still enabled.
    ++engine().subsystem<MainCameraCache>().changes;
}

void Camera::setMain(bool on) {
    def_.isMain = on;
    // One not yet awake is counted when it is switched on.
    if (awoken()) ++engine().subsystem<MainCameraCache>().changes;
}

bool Camera::isMain() const {
    // The tag counts by itself: setMain(false) does not stop a camera on a tagged object from
    // being main.
    return def_.isMain || gameObject().tag() == kMainCameraTag;
}

Camera* Camera::main(const Scene& scene) {
    Engine& engine = scene.engine();
    auto& cache = engine.subsystem<MainCameraCache>();
    const Scene& survivorsScene = engine.persistentScene();
    Camera* c = cache.camera;
    // The order matters: the scene and the versions are compared before c is dereferenced, because
    // a camera that is gone shows only there. A null result is not reused, so without a main
    // camera each call searches again.
    if (c && cache.scene == &scene && cache.changesSeen == cache.changes &&
        cache.version == scene.structureVersion() &&
        cache.survivorsVersion == survivorsScene.structureVersion() && c->enabled() && c->isMain() &&
        c->gameObject().activeInHierarchy() && !c->gameObject().destroyed())
        return c;
    Camera* found = search(scene);
    cache.scene = &scene;
    cache.changesSeen = cache.changes;
    cache.version = scene.structureVersion();
    cache.survivorsVersion = survivorsScene.structureVersion();
    cache.camera = found;
    return found;
}

Camera* Camera::search(const Scene& scene) {
    auto walk = [](const Scene& s) {
        Camera* found = nullptr;
        s.forEachObject([&](SceneObject& o) {
            // Testing found first keeps later objects from replacing the first match.
            if (found || o.destroyed() || !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && cam->isMain()) {
                    found = cam;
                    return;
                }
        });
        return found;
    };
    if (Camera* c = walk(scene)) return c;
    const Scene& survivors = scene.engine().persistentScene();
    // When the scene asked about is the persistent one, it has just been walked.
    return &survivors == &scene ? nullptr : walk(survivors);
}

float Camera::aspect() const {
    const Engine& e = engine();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight())
                                : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // A rigid placement without the object's scale; its inverse takes world points into view
    // space.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), gameObject().worldPosition()) *
                                glm::mat4_cast(gameObject().worldRotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(def_.fieldOfView), aspect(), def_.nearClip, def_.farClip);
}

glm::vec3 Camera::viewDirection(float x, float y) const {
    const Engine& e = engine();
    // On an 800 x 600 screen at 60 degrees, the point (800, 300) has ndc (1, 0) and t = 0.577,
    // giving (0.770, 0, -1). The result is left unnormalised, so multiplying it by a depth moves
    // that far along the view axis.
    const float ndcX = 2.0f * x / static_cast<float>(e.screenWidth()) - 1.0f;
    const float ndcY = 2.0f * y / static_cast<float>(e.screenHeight()) - 1.0f;
    const float t = std::tan(glm::radians(def_.fieldOfView) * 0.5f);
    return {ndcX * t * aspect(), ndcY * t, -1.0f};
}

Ray Camera::screenPointToRay(float x, float y) const {
    const glm::quat q = gameObject().worldRotation();
    const glm::vec3 d = viewDirection(x, y);
    Ray r;
    r.origin = gameObject().worldPosition() + q * (d * def_.nearClip);
    r.direction = glm::normalize(q * d);
    return r;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local =
        glm::inverse(gameObject().worldRotation()) * (world - gameObject().worldPosition());
    const float depth = -local.z;
    const float t = std::tan(glm::radians(def_.fieldOfView) * 0.5f);
    const Engine& e = engine();
    // Behind the camera the depth is negative and the division mirrors x and y, so callers should
    // look at the sign of z before using the pixels.
    const float ndcX = local.x / (depth * t * aspect());
    const float ndcY = local.y / (depth * t);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(e.screenWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(e.screenHeight()), depth};
}

glm::vec3 Camera::screenToWorldPoint(float x, float y, float depth) const {
    return gameObject().worldPosition() + gameObject().worldRotation() * (viewDirection(x, y) * depth);
}

}  // namespace zibu::rt
