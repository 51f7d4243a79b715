#include "minigames/common/EncuadreJuego.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// A rig "Rig" with its camera "Camara" as a child, framing the default 24 x 13.5 area.
class EncuadreJuegoTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) {
            auto& rig = s.createObject("Rig");
            rig.addComponent<EncuadreJuego>();
            rig.addChild("Camara").addComponent<rt::Camera>();
        });
        ASSERT_TRUE(engine->loadInitialScene("S"));
        frames(1);
    }
    rt::SceneObject& rig() { return *engine->activeScene()->find("Rig"); }
    EncuadreJuego& encuadre() { return *rig().getComponent<EncuadreJuego>(); }
    // Where the rig belongs: back along +Z from the centre until the area fits the screen.
    glm::vec3 esperado(const rt::Camera* camara) {
        const EncuadreJuego& e = encuadre();
        float d = e.distanciaMinima;
        if (camara) {
            const float t = std::tan(glm::radians(camara->fieldOfView()) * 0.5f);
            const float aspecto =
                static_cast<float>(engine->screenWidth()) / static_cast<float>(engine->screenHeight());
            d = std::max({d, e.alto * 0.5f / t, e.ancho * 0.5f / (t * aspecto)});
        }
        return e.centro + glm::vec3(0.0f, 0.0f, d);
    }
};

// Each change is followed by a frame, after which the rig stands where that screen, camera and area
// put it: placements are worked out again only when something they come from changed.
TEST_F(EncuadreJuegoTest, TheRigFollowsEveryChangeOfScreenCameraAreaOrItsOwnPlace) {
    struct Cambio {
        const char* que;
        std::function<void()> hacer;
    };
    auto camara = [this] { return rig().child("Camara")->getComponent<rt::Camera>(); };
    const Cambio cambios[] = {
        {"nothing", [] {}},
        {"the rig moved by hand",
         [this] {
             rig().transform().position = {5, 5, 5};
         }},
        {"a narrower field of view", [&] { camara()->setFieldOfView(40.0f); }},
        {"a tall screen", [this] { engine->setScreenSize(720, 1280); }},
        {"a wider area", [this] { encuadre().ancho = 30.0f; }},
        {"another centre",
         [this] {
             encuadre().centro = {1, 2, 3};
         }},
        {"a new camera in place of the old",
         [this] {
             engine->activeScene()->destroy(*rig().child("Camara"));
             frames(1);
             rig().addChild("Camara").addComponent<rt::Camera>(rt::CameraDef{.fieldOfView = 80.0f});
         }},
    };
    for (const Cambio& c : cambios) {
        c.hacer();
        frames(1);
        const glm::vec3 p = rig().worldPosition(), e = esperado(camara());
        EXPECT_NEAR(p.x, e.x, 1e-4f) << c.que;
        EXPECT_NEAR(p.y, e.y, 1e-4f) << c.que;
        EXPECT_NEAR(p.z, e.z, 1e-4f) << c.que;
        EXPECT_NEAR(encuadre().distancia(), e.z - encuadre().centro.z, 1e-4f) << c.que;
    }
    // With no camera left it keeps to the nearest distance.
    engine->activeScene()->destroy(*rig().child("Camara"));
    frames(2);
    EXPECT_FLOAT_EQ(encuadre().distancia(), encuadre().distanciaMinima);
}

}  // namespace
