/*
 * Copies the pet's state into the info panel each frame and passes the panel's buttons on to the
 * components they affect. start() looks up the three collaborators in the scene, and update()
 * pulls its numbers from ControladorChZibu; a null widget or collaborator is skipped. The two
 * language buttons change the pet's seleccionIdioma in place, then run mostrarIdioma, which
 * validates and shows it, before the pet is saved.
 */
#include "home/ControladorUIInfo.hpp"

#include <cmath>
#include <cstdio>

#include "core/ControladorChZibu.hpp"
#include "home/GiroMascota.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
void poner(rt::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}
void llenar(rt::Image* i, float f) {
    if (i) i->setFill(f);
}
}  // namespace

// 75 becomes "75 / 100" and 37.5 becomes "37.5 / 100". The 1e9 limit keeps the fixed format well
// inside the 32-character buffer; larger values go to %g, which switches to an exponent and stays
// short.
std::string ControladorUIInfo::TextoBarra(float valor) {
    char buf[32];
    if (std::floor(valor) == valor && std::fabs(valor) < 1e9f)
        std::snprintf(buf, sizeof buf, "%.0f", valor);
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(valor));
    return std::string(buf) + " / 100";
}

void ControladorUIInfo::start() {
    chZibuMirarGirar = scene().findFirst<GiroMascota>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    mostrarIdioma();
}

void ControladorUIInfo::update() {
    if (!controladorChZibu) return;
    const auto& z = *controladorChZibu;
    poner(energiaTexto, TextoBarra(energiaInfoFloat));
    poner(saludTexto, TextoBarra(saludInfoFloat));
    poner(hambreTexto, TextoBarra(hambreInfoFloat));
    energiaInfoFloat = static_cast<float>(z.zibuEstamina);
    saludInfoFloat = static_cast<float>(z.zibuSalud);
    hambreInfoFloat = static_cast<float>(z.zibuAlimentacion);
    energiaBarra = energiaInfoFloat / 100.0f;
    saludBarra = saludInfoFloat / 100.0f;
    hambreBarra = hambreInfoFloat / 100.0f;
    llenar(energiaInfo, energiaBarra);
    llenar(saludInfo, saludBarra);
    llenar(hambreInfo, hambreBarra);

    dinero = z.zibuDinero;
    // The grade is the index into zibuLunas, so entry 0 exists but is not shown on this panel.
    // With only three entries, grades 3 to 5 read as 0 instead of running past the end.
    auto luna = [&](std::size_t g) { return g < z.zibuLunas.size() ? z.zibuLunas[g] : 0; };
    luna1 = luna(1);
    luna2 = luna(2);
    luna3 = luna(3);
    luna4 = luna(4);
    luna5 = luna(5);
    poner(textDinero, std::to_string(dinero));
    const std::int32_t lunas[5] = {luna1, luna2, luna3, luna4, luna5};
    for (std::size_t i = 0; i < textLuna.size(); ++i) poner(textLuna[i], std::to_string(lunas[i]));
}

void ControladorUIInfo::sonidoSubMenu() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUISubMenu();
}

void ControladorUIInfo::MenuInfoBotonSeccionInfo() {
    sonidoSubMenu();
    if (seccionInfo) seccionInfo->setActive(true);
    if (seccionOpciones) seccionOpciones->setActive(false);
}

void ControladorUIInfo::MenuInfoBotonSeccionOpciones() {
    sonidoSubMenu();
    if (seccionInfo) seccionInfo->setActive(false);
    if (seccionOpciones) seccionOpciones->setActive(true);
}

// Puts the panel back on its info section, so that it opens there next time. It plays no sound,
// since the same button also calls BotonCerrarGeneral, which plays the closing one.
void ControladorUIInfo::MenuInfoBotonCerrar() {
    if (seccionInfo) seccionInfo->setActive(true);
    if (seccionOpciones) seccionOpciones->setActive(false);
}

void ControladorUIInfo::ModoFoto() {
    sonidoSubMenu();
    if (chZibuMirarGirar) chZibuMirarGirar->ModoFoto(true);
}

void ControladorUIInfo::mostrarIdioma() {
    if (!controladorChZibu) return;
    // Taken by reference, so the validated value is written back to the pet and not only shown. It
    // must be validated before it is used as an index into idiomas.
    auto& idioma = controladorChZibu->seleccionIdioma;
    idioma = ControladorChZibu::IdiomaValido(idioma, engine().log());
    poner(textoIdiomas, idiomas[static_cast<std::size_t>(idioma)]);
}

void ControladorUIInfo::IdiomaAnterior() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIItems();
    if (!controladorChZibu) return;
    auto& idioma = controladorChZibu->seleccionIdioma;
    // With two languages, stepping back from 0 gives -1, which wraps to 1.
    if (--idioma < 0) idioma = static_cast<std::int32_t>(idiomas.size()) - 1;
    mostrarIdioma();
    controladorChZibu->GuardarDatosZibu();
}

void ControladorUIInfo::IdiomaSiguiente() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIItems();
    if (!controladorChZibu) return;
    auto& idioma = controladorChZibu->seleccionIdioma;
    if (++idioma >= static_cast<std::int32_t>(idiomas.size())) idioma = 0;
    mostrarIdioma();
    controladorChZibu->GuardarDatosZibu();
}

}  // namespace zibu
