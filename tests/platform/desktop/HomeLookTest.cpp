/*
 * Builds a home scene out of primitive meshes and interface sprites, draws one frame of it in an
 * offscreen window and checks colours at points where the pet and the three need bars must be. The
 * helpers part(), ui(), image() and text() each add one piece and return it for further changes,
 * and buildHome() puts them together when the engine loads the scene. The test finds its points
 * through the camera and the interface layout instead of fixed pixels, so the same checks serve
 * every window size.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The checks lean on these colours. The pet needs blue well above green, and the need colours must
// differ by more than the 0.15 allowed to a bar: kHunger and kPlay are about 0.36 apart.
constexpr glm::vec4 kPet{0.72f, 0.60f, 0.95f, 1.0f};
constexpr glm::vec4 kHunger{1.00f, 0.62f, 0.30f, 1.0f};
constexpr glm::vec4 kPlay{0.98f, 0.45f, 0.62f, 1.0f};
constexpr glm::vec4 kSleep{0.36f, 0.78f, 0.72f, 1.0f};
constexpr glm::vec4 kInk{0.22f, 0.16f, 0.28f, 1.0f};

// A null parent makes a root object; otherwise the place is relative to the parent, so the pet's
// features are given from the middle of its body. The renderer is returned, and gameObject() leads
// from it to the object for turning it or adding children.
rt::MeshRenderer& part(rt::Scene& s, rt::SceneObject* parent, const std::string& name, const rt::MeshDesc& d,
                       glm::vec4 color, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
    auto& o = parent ? parent->addChild(name) : s.createObject(name);
    o.transform().position = at;
    o.transform().scale = scale;
    rt::MeshRendererDef def;
    def.mesh = d;
    def.material.color = color;
    return o.addComponent<rt::MeshRenderer>(def);
}

// Both anchors are the same point, so the element does not stretch with its parent: size is its
// full size, and offset is measured from the anchor. That keeps a panel by its corner at any
// window shape.
rt::SceneObject& ui(rt::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                    glm::vec2 size) {
    auto& o = parent.addChild(name);
    rt::RectUI r;
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = offset;
    r.sizeDelta = size;
    o.addComponent<rt::RectUI>(r);
    return o;
}
rt::Image& image(rt::SceneObject& o, glm::vec4 color, const std::string& sprite) {
    auto& img = o.addComponent<rt::Image>();
    img.color = color;
    img.sprite = sprite;
    return img;
}
rt::Text& text(rt::SceneObject& o, const std::string& s, float size, glm::vec4 color,
               rt::Text::Align align = rt::Text::Align::Center) {
    auto& t = o.addComponent<rt::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.align = align;
    // Needed for the tags in the coin count and the notice, which would otherwise be plain
    // characters.
    t.rich = true;
    return t;
}

// A pet in its room with the home interface over it: the pieces the home scene is made of.
void buildHome(rt::Scene& s) {
    auto& cam = s.createObject("Camara");
    cam.setTag(rt::Camera::kMainCameraTag);
    cam.transform().position = {0.0f, 1.7f, 5.4f};
    // quatLookAt needs a direction of length 1, hence the normalize. The camera looks slightly
    // down, from height 1.7 to a point at 0.95.
    cam.transform().rotation = glm::quatLookAt(
        glm::normalize(glm::vec3(0.0f, 0.95f, 0.0f) - cam.transform().position), glm::vec3(0, 1, 0));
    cam.addComponent<rt::Camera>(rt::CameraDef{45.0f, 0.3f, 100.0f, true});
    auto& sun = s.createObject("Sol");
    sun.transform().rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(0.5f, -1.0f, -0.6f)), glm::vec3(0, 1, 0));
    sun.addComponent<rt::Light>();
    s.createObject("Cielo").addComponent<rt::Sky>();

    // 0.3 thick and centred at -0.15, so its top is at y = 0, where the rest of the room stands.
    // The wall, 6 high and centred at 3, starts there too.
    auto& floor = part(s, nullptr, "Suelo", rt::MeshDesc::roundedBox({9.0f, 0.3f, 7.0f}, 0.1f),
                       {0.95f, 0.78f, 0.58f, 1.0f}, {0.0f, -0.15f, 0.0f});
    floor.material.mainTexture = "rayas";
    floor.material.mainTextureScale = {1.0f, 3.0f};
    floor.castShadows = false;
    auto& wall = part(s, nullptr, "Pared", rt::MeshDesc::box({9.0f, 6.0f, 0.3f}), {0.74f, 0.90f, 0.84f, 1.0f},
                      {0.0f, 3.0f, -3.2f});
    wall.material.mainTexture = "lunares";
    wall.material.mainTextureScale = {6.0f, 4.0f};
    wall.castShadows = false;
    part(s, nullptr, "Alfombra", rt::MeshDesc::cylinder(3.2f, 0.05f), {0.99f, 0.72f, 0.76f, 1.0f},
         {0.0f, 0.02f, 0.2f})
        .castShadows = false;
    part(s, nullptr, "Rosquilla", rt::MeshDesc::torus(0.7f, 0.14f), {1.0f, 0.83f, 0.45f, 1.0f},
         {1.7f, 0.14f, 0.9f});
    // The Y scale of -1 mirrors the cone top to bottom, which puts the wide end up under the
    // plant. It also reverses the winding of the triangles.
    part(s, nullptr, "Maceta", rt::MeshDesc::cone(0.7f, 0.7f), {0.92f, 0.52f, 0.38f, 1.0f},
         {-2.3f, 0.35f, -1.6f}, {1.0f, -1.0f, 1.0f});
    part(s, nullptr, "Planta", rt::MeshDesc::ellipsoid({0.9f, 1.2f, 0.9f}, 0.2f), {0.45f, 0.78f, 0.42f, 1.0f},
         {-2.3f, 1.15f, -1.6f});
    part(s, nullptr, "Caja", rt::MeshDesc::roundedBox({1.0f, 0.8f, 0.8f}, 0.15f), {0.55f, 0.72f, 0.98f, 1.0f},
         {2.6f, 0.4f, -1.8f});

    auto& pet = part(s, nullptr, "Zibu", rt::MeshDesc::ellipsoid({1.5f, 1.6f, 1.35f}, 0.18f), kPet,
                     {0.0f, 0.8f, 0.3f});
    pet.material.setFloat(rt::Material::kSmoothness, 0.45f);
    rt::SceneObject& body = pet.gameObject();
    // One pass for each side: multiplying x by side mirrors the place. The ears' angle is mirrored
    // as well, -18 degrees on the right and +18 on the left, so both lean outwards.
    for (float side : {-1.0f, 1.0f}) {
        part(s, &body, side < 0 ? "OrejaI" : "OrejaD", rt::MeshDesc::cone(0.32f, 0.5f), kPet,
             {0.36f * side, 0.82f, 0.0f})
            .gameObject()
            .transform()
            .rotation = glm::angleAxis(glm::radians(-18.0f * side), glm::vec3(0, 0, 1));
        auto& eye = part(s, &body, side < 0 ? "OjoI" : "OjoD", rt::MeshDesc::ellipsoid({0.2f, 0.28f, 0.12f}),
                         {0.16f, 0.12f, 0.22f, 1.0f}, {0.24f * side, 0.18f, 0.6f});
        eye.material.setFloat(rt::Material::kSmoothness, 0.9f);
        // Not multiplied by side: the glint sits on the same side of both eyes, as a single light
        // would leave it.
        part(s, &eye.gameObject(), "Brillo", rt::MeshDesc::sphere(0.06f), {1, 1, 1, 1}, {0.03f, 0.06f, 0.05f})
            .material.setFloat(rt::Material::kUnlit, 1.0f);
        auto& cheek =
            part(s, &body, side < 0 ? "MejillaI" : "MejillaD", rt::MeshDesc::ellipsoid({0.22f, 0.12f, 0.06f}),
                 {1.0f, 0.55f, 0.65f, 0.6f}, {0.42f * side, -0.02f, 0.55f});
        // Goes with the alpha of 0.6 in the cheek's colour, which lets the body show through.
        cheek.material.transparent = true;
        part(s, &body, side < 0 ? "PieI" : "PieD", rt::MeshDesc::ellipsoid({0.42f, 0.22f, 0.5f}), kPet,
             {0.32f * side, -0.76f, 0.12f});
    }
    // Turned 80 degrees about X, the ring stands almost upright and faces the camera instead of
    // lying flat like the one on the floor.
    part(s, &body, "Boca", rt::MeshDesc::torus(0.16f, 0.025f), {0.45f, 0.2f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.64f})
        .gameObject()
        .transform()
        .rotation = glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0));

    auto& canvas = s.createObject("Interfaz");
    canvas.addComponent<rt::Canvas>();
    auto& needs = ui(canvas, "Necesidades", {0.0f, 1.0f}, {330.0f, -150.0f}, {600.0f, 250.0f});
    image(needs, {1.0f, 0.97f, 0.92f, 0.92f}, "panel");
    struct Need {
        const char* name;
        const char* label;
        glm::vec4 color;
        float fill;
    };
    const Need list[] = {{"Hambre", "Hambre", kHunger, 0.7f},
                         {"Felicidad", "Felicidad", kPlay, 0.45f},
                         {"Energia", "Energía", kSleep, 0.9f}};
    for (int i = 0; i < 3; ++i) {
        // Rows at 70, 0 and -70 from the middle of the panel.
        const float y = 70.0f - 70.0f * static_cast<float>(i);
        text(ui(needs, std::string("Rotulo") + list[i].name, {0.0f, 0.5f}, {110.0f, y}, {190.0f, 60.0f}),
             list[i].label, 36.0f, kInk, rt::Text::Align::Left);
        auto& track =
            ui(needs, std::string("Pista") + list[i].name, {0.0f, 0.5f}, {400.0f, y}, {340.0f, 36.0f});
        image(track, {0.3f, 0.25f, 0.35f, 0.18f}, "barra");
        // As large as its track whatever the need's value: the Filled type cuts the picture, not
        // the rectangle. The test counts on this when it measures along the full width. The object
        // has the bare name, without a prefix, because the test looks it up by it.
        auto& fill = ui(track, list[i].name, {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 36.0f});
        auto& f = image(fill, list[i].color, "barra");
        f.type = rt::Image::Type::Filled;
        f.setFill(list[i].fill);
    }
    auto& coins = ui(canvas, "Monedas", {1.0f, 1.0f}, {-190.0f, -80.0f}, {300.0f, 100.0f});
    image(coins, {1.0f, 0.97f, 0.92f, 0.92f}, "barra");
    image(ui(coins, "Icono", {0.0f, 0.5f}, {55.0f, 0.0f}, {80.0f, 80.0f}), {1.0f, 0.8f, 0.2f, 1.0f},
          "estrella");
    text(ui(coins, "Cuenta", {0.5f, 0.5f}, {30.0f, 0.0f}, {200.0f, 90.0f}), "<b>1.250</b>", 44.0f, kInk);

    struct Action {
        const char* name;
        const char* caption;
        const char* icon;
        glm::vec4 color;
    };
    const Action actions[] = {{"BotonComer", "Comer", "circulo", kHunger},
                              {"BotonJugar", "Jugar", "estrella", kPlay},
                              {"BotonDormir", "Dormir", "luna", kSleep},
                              {"BotonTienda", "Tienda", "corazon", {0.62f, 0.55f, 0.98f, 1.0f}}};
    for (int i = 0; i < 4; ++i) {
        // Centres at -420, -140, 140 and 420, even about the middle of the screen; a step of 280
        // with a width of 240 leaves gaps of 40.
        auto& b = ui(canvas, actions[i].name, {0.5f, 0.0f},
                     {-420.0f + 280.0f * static_cast<float>(i), 130.0f}, {240.0f, 150.0f});
        image(b, actions[i].color, "boton");
        b.addComponent<rt::Button>();
        image(ui(b, "Icono", {0.5f, 0.62f}, {0.0f, 0.0f}, {64.0f, 64.0f}), {1, 1, 1, 1}, actions[i].icon);
        text(ui(b, "Texto", {0.5f, 0.22f}, {0.0f, 0.0f}, {230.0f, 50.0f}), actions[i].caption, 34.0f,
             {1, 1, 1, 1});
    }
    auto& tip = ui(canvas, "Aviso", {1.0f, 0.0f}, {-300.0f, 330.0f}, {460.0f, 150.0f});
    image(tip, {0.22f, 0.16f, 0.28f, 0.85f}, "panel");
    text(ui(tip, "Texto", {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 130.0f}),
         "¡Zibu tiene <color=#ffb347>hambre</color>! ¿Le das una manzana?", 34.0f, {1, 1, 1, 1});
}

// The parameter is the window size in pixels.
class HomeLookTest : public test::EngineFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(HomeLookTest, ThePetItsRoomAndTheInterfaceShowAtAnySize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::DesktopWindow window(log);
    std::string error;
    ASSERT_TRUE(window.open(GetParam().x, GetParam().y, "Zibu", error)) << error;
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    // Taken from the drawable, not from the size asked for, so that the projection and layout
    // below speak of the same pixels as the picture.
    cfg.screenWidth = window.drawableSize().x;
    cfg.screenHeight = window.drawableSize().y;
    engine = std::make_unique<rt::Engine>(cfg, log);
    engine->registerScene("Casa", buildHome);
    engine->loadInitialScene("Casa");
    window.render(*engine);
    window.swap();
    const rt::PixelImage img = window.lastFrame();
    // Saves the picture for looking at, such as home-1280x720.png, only when the variable names a
    // folder. The result is not checked, so a failed save does not fail the test.
    if (const char* shots = std::getenv("ZIBU_TEST_SHOTS"))
        window.screenshot(std::filesystem::path(shots) / ("home-" + std::to_string(GetParam().x) + "x" +
                                                          std::to_string(GetParam().y) + ".png"));

    // 0.35 below the middle of the body is bare skin: the mouth and cheeks are at about 0 and the
    // feet at -0.76.
    const glm::vec3 pet = rt::Camera::main(*engine->activeScene())
                              ->worldToScreenPoint(engine->activeScene()->find("Zibu")->worldPosition() +
                                                   glm::vec3(0.0f, -0.35f, 0.0f));
    const glm::vec4 c = glm::vec4(img.at(static_cast<int>(pet.x), static_cast<int>(pet.y))) / 255.0f;
    // The pet's blue is 0.35 above its green. The rug's is only 0.04 above and the wall's is
    // below, so the margin of 0.1 tells the pet from what surrounds it even when shaded.
    EXPECT_GT(c.b, c.g + 0.1f) << "the lavender pet";
    EXPECT_GT(c.r, c.g);

    auto& layout = engine->subsystem<rt::UISystem>();
    for (const char* bar : {"Hambre", "Felicidad", "Energia"}) {
        const rt::UIRect r = layout.pixelRect(*engine->activeScene()->find(bar));
        // 30 percent along is inside every bar, since the emptiest is filled to 0.45: 102 of 340
        // units against 153.
        const glm::vec4 fill =
            glm::vec4(img.at(static_cast<int>(r.x + r.w * 0.3f), static_cast<int>(r.y + r.h * 0.4f))) /
            255.0f;
        const glm::vec4 want = engine->activeScene()->find(bar)->getComponent<rt::Image>()->color;
        // Alpha is left out, and 0.15 leaves room for the sprite's shading without letting one bar
        // pass for another.
        EXPECT_LT(glm::distance(glm::vec3(fill), glm::vec3(want)), 0.15f) << bar;
    }
}

// A wide window, a 4:3 one and an upright one, since anchors and projection react to the shape as
// well as the size.
INSTANTIATE_TEST_SUITE_P(Windows, HomeLookTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 600),
                                           glm::ivec2(720, 1280)));

}  // namespace
