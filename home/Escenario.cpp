/*
 * Builds the static garden around the pet out of primitive meshes. The helpers malla, arbol,
 * arbusto and flor each add a named child to a parent, so positions are relative to that parent
 * and a whole group moves, turns or scales with it. construirEscenario places the sky and sun at
 * scene level and hangs everything else from one "Escenario" object. Only the sky and the sign's
 * screen get components that animate them.
 */
#include "home/Escenario.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "home/AnimacionPantallas.hpp"
#include "home/rotarSkybox.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec3;

// Creates one mesh child and returns it, so the caller can go on adjusting it. giroY is in degrees
// about the vertical axis; a part that needs another axis overwrites the rotation afterwards, as
// the window and the sign do.
rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, vec3 pos, const rt::MeshDesc& m,
                       const rt::Material& mat, float giroY = 0.0f) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    o.transform().rotation = glm::angleAxis(glm::radians(giroY), vec3(0, 1, 0));
    rt::MeshRendererDef def;
    def.mesh = m;
    def.material = mat;
    o.addComponent<rt::MeshRenderer>(def);
    return o;
}

// The scale sits on the group, so trunk and crowns grow together and the tree keeps standing on
// the ground: the trunk is 1.8 high and centred at 0.9, which puts its foot at 0 at any scale.
void arbol(rt::SceneObject& padre, const std::string& nombre, vec3 pos, float escala) {
    auto& a = padre.addChild(nombre);
    a.transform().position = pos;
    a.transform().scale = vec3(escala);
    malla(a, "Tronco", {0, 0.9f, 0}, rt::MeshDesc::cylinder(0.45f, 1.8f), materialDe("#9c6b43", "", 0.1f));
    malla(a, "Copa", {0, 2.4f, 0}, rt::MeshDesc::sphere(2.2f), materialDe("#6cc46a", "lunares", 0.15f));
    malla(a, "Copa2", {0.7f, 2.0f, 0.3f}, rt::MeshDesc::sphere(1.4f), materialDe("#7fd47a", "", 0.15f));
    malla(a, "Copa3", {-0.6f, 2.1f, -0.2f}, rt::MeshDesc::sphere(1.5f), materialDe("#5fb85e", "", 0.15f));
}

void arbusto(rt::SceneObject& padre, const std::string& nombre, vec3 pos) {
    auto& b = padre.addChild(nombre);
    b.transform().position = pos;
    malla(b, "Hojas", {0, 0.35f, 0}, rt::MeshDesc::ellipsoid({1.3f, 0.8f, 1.0f}),
          materialDe("#58b368", "", 0.15f));
    malla(b, "Hojas2", {0.45f, 0.3f, 0.2f}, rt::MeshDesc::sphere(0.7f), materialDe("#6cc47a", "", 0.15f));
}

// Only the petals take the given colour. The stem is 0.3 high and centred at 0.15, so it starts at
// the ground.
void flor(rt::SceneObject& padre, const std::string& nombre, vec3 pos, const char* color) {
    auto& f = padre.addChild(nombre);
    f.transform().position = pos;
    malla(f, "Tallo", {0, 0.15f, 0}, rt::MeshDesc::cylinder(0.04f, 0.3f), materialDe("#4c9a4f"));
    malla(f, "Petalos", {0, 0.32f, 0}, rt::MeshDesc::ellipsoid({0.26f, 0.1f, 0.26f}),
          materialDe(color, "", 0.3f));
    malla(f, "Centro", {0, 0.36f, 0}, rt::MeshDesc::sphere(0.1f), materialDe("#ffd23f", "", 0.4f));
}

}  // namespace

void construirEscenario(rt::Scene& escena) {
    auto& cielo = escena.createObject("Cielo");
    cielo.addComponent<rt::Sky>();
    cielo.addComponent<rotarSkybox>();

    auto& sol = escena.createObject("Sol");
    sol.transform().position = {4, 8, 6};
    // quatLookAt expects a unit direction, and this one is slightly longer than 1, hence the
    // normalize. The light points down and away from the front of the garden.
    sol.transform().rotation = glm::quatLookAt(glm::normalize(vec3(-0.45f, -0.8f, -0.55f)), vec3(0, 1, 0));
    sol.addComponent<rt::Light>();

    auto& jardin = escena.createObject("Escenario");
    malla(jardin, "Cesped", {0, -0.05f, 0}, rt::MeshDesc::ellipsoid({40.0f, 0.1f, 40.0f}),
          materialDe("#9ddc7c", "lunares", 0.05f));
    malla(jardin, "Camino", {0, 0.0f, 3.0f}, rt::MeshDesc::ellipsoid({2.4f, 0.06f, 6.0f}),
          materialDe("#f2d8a7", "", 0.05f));
    // Raised a little above the lawn, so that the two surfaces do not coincide.
    malla(jardin, "Alfombra", {0, 0.01f, 0.2f}, rt::MeshDesc::cylinder(3.2f, 0.04f),
          materialDe("#ffb3c1", "rayas", 0.1f));

    // The pet's little house behind it.
    auto& casa = jardin.addChild("Casita");
    casa.transform().position = {-3.4f, 0, -3.2f};
    casa.transform().rotation = glm::angleAxis(glm::radians(25.0f), vec3(0, 1, 0));
    // Centred at half its height of 2.0 to rest on the ground. Its depth of 2.0 puts the front
    // face at z = 1.0, where the door and window are set.
    malla(casa, "Paredes", {0, 1.0f, 0}, rt::MeshDesc::roundedBox({2.2f, 2.0f, 2.0f}, 0.18f),
          materialDe("#fff1d6", "", 0.1f));
    malla(casa, "Techo", {0, 2.55f, 0}, rt::MeshDesc::cone(3.0f, 1.3f), materialDe("#ff7b6b", "rayas", 0.2f));
    malla(casa, "Puerta", {0, 0.65f, 1.0f}, rt::MeshDesc::roundedBox({0.8f, 1.3f, 0.08f}, 0.04f),
          materialDe("#8d5a3b", "", 0.2f));
    // A flat cylinder tipped 90 degrees about x, so that its round face looks forward instead of
    // up.
    malla(casa, "Ventana", {0.0f, 1.55f, 1.0f}, rt::MeshDesc::cylinder(0.45f, 0.05f),
          materialDe("#9fd8ff", "", 0.8f))
        .transform()
        .rotation = glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0));

    arbol(jardin, "Arbol1", {4.5f, 0, -4.0f}, 1.1f);
    arbol(jardin, "Arbol2", {-7.5f, 0, -6.5f}, 1.4f);
    arbol(jardin, "Arbol3", {8.0f, 0, -9.0f}, 1.6f);
    arbusto(jardin, "Arbusto1", {2.8f, 0, -1.6f});
    arbusto(jardin, "Arbusto2", {-5.2f, 0, 0.5f});
    arbusto(jardin, "Arbusto3", {5.6f, 0, 1.2f});
    const char* colores[] = {"#ff6f91", "#ffc75f", "#c893fd", "#ffffff", "#ff9671"};
    for (int i = 0; i < 14; ++i) {
        // Steps of 2.4 radians, close to the golden angle, scatter the flowers without visible
        // spokes. The radius cycles through 3.4, 4.3 and 5.2, and the depth is squashed to 0.6 and
        // shifted back by 0.8. Flor0 lands at x = 3.4, z = -0.8.
        const float a = static_cast<float>(i) * 2.4f;
        const float r = 3.4f + static_cast<float>(i % 3) * 0.9f;
        flor(jardin, "Flor" + std::to_string(i), {std::cos(a) * r, 0, std::sin(a) * r * 0.6f - 0.8f},
             colores[i % 5]);
    }
    // A low fence closing the garden at the back.
    auto& cerca = jardin.addChild("Cerca");
    for (int i = 0; i < 13; ++i) {
        // Thirteen posts 1.5 apart run from -9 to 9. The rail added at the end is 19 long, so it
        // sticks out 0.5 beyond the centre of each outer post.
        const float x = -9.0f + static_cast<float>(i) * 1.5f;
        malla(cerca, "Poste" + std::to_string(i), {x, 0.5f, -7.5f},
              rt::MeshDesc::roundedBox({0.22f, 1.0f, 0.12f}, 0.06f), materialDe("#ffffff", "", 0.2f));
    }
    // A little sign by the house whose round screen flips through pictures.
    auto& cartel = jardin.addChild("Cartel");
    cartel.transform().position = {-1.55f, 0, -2.3f};
    cartel.transform().rotation = glm::angleAxis(glm::radians(12.0f), vec3(0, 1, 0));
    malla(cartel, "Poste", {0, 0.55f, 0}, rt::MeshDesc::cylinder(0.12f, 1.1f), materialDe("#9c6b43", "", 0.1f));
    auto& marco = malla(cartel, "Marco", {0, 1.3f, 0}, rt::MeshDesc::cylinder(0.78f, 0.1f),
                        materialDe("#ffffff", "", 0.3f));
    marco.transform().rotation = glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0));
    // The tipped frame is 0.1 thick, so its front is at z = 0.05; 0.056 keeps the screen just
    // ahead of it and avoids flicker between the two surfaces.
    auto& pantalla = malla(cartel, "Pantalla", {0, 1.3f, 0.056f}, rt::MeshDesc::plane(0.5f, 0.5f),
                           materialDe("#ff7fa8"));
    pantalla.transform().rotation = glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0));
    // A reference into the renderer, so the changes below reach the screen's own material. Unlit
    // keeps the pictures equally bright whatever the sun does.
    auto& tela = pantalla.getComponent<rt::MeshRenderer>()->material;
    tela.transparent = true;
    tela.setFloat(rt::Material::kUnlit, 1.0f);
    auto& cuadros = pantalla.addComponent<AnimacionPantallas>();
    // The star is listed twice on purpose of the order: it comes between heart and moon and again
    // before the heart.
    cuadros.framesTexturas = {"corazon", "estrella", "luna", "estrella"};
    cuadros.velocidadAnimacion = 1.5f;

    malla(cerca, "Travesano", {0, 0.65f, -7.55f}, rt::MeshDesc::roundedBox({19.0f, 0.14f, 0.08f}, 0.04f),
          materialDe("#ffffff", "", 0.2f));
}

}  // namespace zibu
