/*
 * Runs the sound chooser, the camera shake, the spinning decor and the objects pinned to a screen
 * edge inside a loaded minigame scene. A test first sets extra, a callback that adds its own
 * objects, and only then calls loadGame, so those components live through the scene's start like
 * the others. The movement tests also call play before they step frames, and compare positions
 * with values worked out from speed and frame length. The sound test reads the last clip and play
 * count of the board's audio channels, which the board and the chooser share.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "minigames/common/ControladorCameraShake.hpp"
#include "minigames/common/ControladorSonidosJuegos.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "minigames/common/PosicionSegunCamara.hpp"
#include "platform/render/Camera.hpp"
#include "tests/minigames/common/MinijuegoFixture.hpp"

using namespace zibu;

namespace {

// Only a name and a length are set, because the tests tell clips apart by the name that lastClip
// returns.
rt::ClipRef clip(const char* name) {
    auto c = std::make_shared<rt::AudioClip>();
    c->name = name;
    c->seconds = 2.0;
    return c;
}

class SonidoDecoradoTest : public test::MinijuegoFixture {};

TEST_F(SonidoDecoradoTest, AChannelPlaysTheLastSoundItWasGivenAndTheChooserKeepsToItsChannels) {
    extra = [](rt::Scene& s) {
        auto& c = s.createObject("ControladorSonidosJuegos").addComponent<ControladorSonidosJuegos>();
        c.clipMusica = {clip("tema0"), clip("tema1")};
        // Indices count from zero, so 1 picks "tema1"; a chooser that ignored the index would
        // start "tema0".
        c.clipSeleccionMusica = 1;
        c.clipSFX = {clip("salto")};
        c.clipInterfaz = {clip("campana")};
        c.clipVoces = {clip("risa")};
        // Index 4 lies outside a list of one clip, which sets up the refused PlayVoces at the end
        // of the test.
        c.clipSeleccionVoces = 4;
    };
    loadGame();
    auto& b = board();
    EXPECT_EQ(b.audioMusica->lastClip(), "tema1");  // the chooser's music, from its start
    EXPECT_TRUE(b.audioMusica->loop);

    b.PlayUIZibucito1();
    b.PlayUILunasRecompensa();  // the same channel in the same frame: only this one is heard
    EXPECT_EQ(b.audioInterfaz->lastClip(), "clipUiLunasRecompensa");
    EXPECT_TRUE(b.audioInterfaz->isPlaying());

    auto& chooser = get<ControladorSonidosJuegos>();
    chooser.PlaySFX();
    EXPECT_EQ(b.audioSFX1->lastClip(), "salto");
    chooser.PlayInterfaz();  // on the first effects channel: it cuts the action sound, not the reward
    EXPECT_EQ(b.audioSFX1->lastClip(), "campana");
    EXPECT_EQ(b.audioInterfaz->lastClip(), "clipUiLunasRecompensa");
    EXPECT_TRUE(b.audioInterfaz->isPlaying());

    // The bad index must leave the channel untouched, so the play count stays at 0 and the log
    // names both the index and the list size.
    chooser.PlayVoces();
    EXPECT_EQ(b.audioVoces->playCount(), 0u);
    EXPECT_TRUE(log.contains(
        "ControladorSonidosJuegos: clipSeleccionVoces 4 is not in its list of 1; nothing played"));
}

TEST_F(SonidoDecoradoTest, TheCameraShakesForAFifthOfASecondAfterALossOnlyAndComesBackToRest) {
    extra = [](rt::Scene& s) {
        auto& cam = s.createObject("Camara");
        cam.transform().position = {0, 1, 10};
        cam.addComponent<ControladorCameraShake>();
    };
    loadGame();
    play();
    auto& cam = obj("Camara");
    // Two seconds of ordinary play show that nothing but the loss starts the shake.
    seconds(2.0);
    EXPECT_EQ(cam.transform().position, glm::vec3(0, 1, 10));
    menu().GameOver();
    float farthest = 0.0f;
    int moved = 0;
    // Thirty frames are half a second, longer than the shake, so the loop covers both the
    // trembling and the return to rest.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const float d = glm::distance(cam.transform().position, glm::vec3(0, 1, 10));
        farthest = std::max(farthest, d);
        if (d > 0.0f) ++moved;
    }
    // The offset may reach 0.5 units; the small extra absorbs float rounding.
    EXPECT_LE(farthest, 0.5f + 1e-5f);
    EXPECT_GT(farthest, 0.0f);
    EXPECT_NEAR(moved, 12, 1);  // 0.2 s of frames
    // Compared exactly: the rest position has to be restored, not approached by adding up offsets.
    EXPECT_EQ(cam.transform().position, glm::vec3(0, 1, 10));
    EXPECT_EQ(cam.getComponent<ControladorCameraShake>()->temblorDuracion, 0.0f);
}

TEST_F(SonidoDecoradoTest, TheDecorSpinsAboutTheFirstAxisAndSwaysBackIntoItsRange) {
    extra = [](rt::Scene& s) {
        auto& ancla = s.createObject("Ancla");
        // The parent stands at x = 5, so a range measured in world space would fail the checks on
        // the local position below.
        ancla.transform().position = {5, 0, 0};
        auto& o = ancla.addChild("Adorno");
        auto& g = o.addComponent<GiroAutomatico>();
        g.rotacionVelocidad = 90.0f;
        // Both axes are asked for, yet only X may turn; the axis check further down relies on
        // this.
        g.giroX = g.giroY = true;
        g.movimientoVelocidad = 6.0f;
        g.movimientoLimite = 2.0f;
        g.movimientoX = true;
    };
    loadGame();
    play();
    auto& o = obj("Adorno");
    // At 6 units a second a frame moves 0.1: from 2.5 it goes on to 2.6, and the next frame turns
    // it back.
    o.transform().position.x = 2.5f;  // beyond the range while heading out
    o.getComponent<GiroAutomatico>()->direccion = 1;
    const float x0 = o.transform().position.x;
    frames(1);
    const float x1 = o.transform().position.x;
    EXPECT_NEAR(x1 - x0, 0.1f, 1e-4f);  // one more frame in its direction...
    frames(1);
    EXPECT_LT(o.transform().position.x, x1);  // ...then back towards the range
    seconds(1.0);
    const glm::vec3 eje = glm::axis(o.transform().rotation);
    EXPECT_NEAR(std::fabs(eje.x), 1.0f, 1e-3f);  // only about X
    // The turn comes after the limit is crossed, so the bound is the limit of 2 plus one step of
    // 0.1 and some rounding.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        EXPECT_LE(std::fabs(o.transform().position.x), 2.0f + 0.1f + 1e-4f);
    }
}

TEST_F(SonidoDecoradoTest, PinnedObjectsFollowTheFirstChosenEdgeOfTheScreen) {
    extra = [](rt::Scene& s) {
        auto& cam = s.createObject("Camara");
        cam.transform().position = {0, 0, 10};
        cam.addComponent<rt::Camera>(rt::CameraDef{.isMain = true});
        auto& o = s.createObject("Techo");
        auto& p = o.addComponent<PosicionSegunCamara>();
        // Two edges are chosen at once; the top one has to win over the right one.
        p.arriba = p.derecha = true;
        p.distanciaCamara = 10.0f;
        p.desplazamiento = {0, 1, 0};
        s.createObject("Suelto").addComponent<PosicionSegunCamara>();
    };
    loadGame();
    frames(1);
    const auto* cam = rt::Camera::main(scene());
    // Pixel (640, 720) is the middle of the top edge on a 1280 by 720 screen, taken at the
    // object's camera distance of 10 and raised by its offset.
    const glm::vec3 arriba = cam->screenToWorldPoint(640, 720, 10) + glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(obj("Techo").worldPosition(), arriba), 0.0f, 1e-4f);
    // An x of 0 shows that the right edge played no part.
    EXPECT_NEAR(obj("Techo").worldPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(obj("Suelto").worldPosition(), glm::vec3(0));  // no edge: left where it is
}

}  // namespace
