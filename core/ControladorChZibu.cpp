/*
 * Loads the pet's state into the component's fields, then on each update derives death from health
 * and clamps the three needs. awake does the loading, and start clears the death flag, which the
 * next update works out again. Saving hands the whole component to AdministradorDatosJugador and
 * logs only a success here.
 */
#include "core/ControladorChZibu.hpp"

#include <algorithm>

#include "core/AdministradorDatosJugador.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"

namespace zibu {

void ControladorChZibu::awake() {
    CargarDatosZibu();
    cinematicaActiva = false;
}

void ControladorChZibu::start() {
    zibuMuerte = false;
}

void ControladorChZibu::update() {
    ZibuEstado();
    LimiteZibuSalud();
    LimiteZibuAlimentacion();
    LimiteZibuEstamina();
}

void ControladorChZibu::CargarDatosZibu() {
    auto datos = AdministradorDatosJugador::CargarDatosJugador(engine());
    // Without loaded data the fields keep the values they had.
    if (!datos) return;
    auto& log = engine().log();
    zibuSalud = datos->zibuSalud;
    zibuAlimentacion = datos->zibuAlimentacion;
    zibuEstamina = datos->zibuEstamina;
    zibuDinero = datos->zibuDinero;
    // Every reader indexes grades 1..5, so a short (or missing) moon array is padded with zeros.
    zibuLunas = datos->zibuLunas.value_or(std::vector<std::int32_t>{});
    // The warning comes before resize because it reports the saved length. With 4 saved entries,
    // indexes 4 and 5 become 0; a list longer than 6 is kept whole.
    if (zibuLunas.size() < 6) {
        log.warning("player.zibu: zibuLunas con " + std::to_string(zibuLunas.size()) +
                    " entradas, se completa con ceros hasta 6");
        zibuLunas.resize(6, 0);
    }
    seleccionIdioma = IdiomaValido(datos->seleccionIdioma, log);
    seleccionZibuSkin = datos->seleccionZibuSkin;
    seleccionZibuAccesorio1 = datos->seleccionZibuAccesorio1;
    seleccionZibuAccesorio2 = datos->seleccionZibuAccesorio2;
    seleccionZibuAccesorio3 = datos->seleccionZibuAccesorio3;
    zibuAntenas = datos->zibuAntenas;
    dormir = datos->dormir;
    log.info("Datos Cargados Zibu");
}

bool ControladorChZibu::GuardarDatosZibu() {
    if (!AdministradorDatosJugador::GuardarDatosJugador(*this)) return false;
    engine().log().info("Datos guardados Zibu");
    return true;
}

std::int32_t ControladorChZibu::IdiomaValido(std::int32_t idioma, rt::Log& log) {
    // With kIdiomas at 2, the values 0 and 1 pass; -1 or 2 is logged and becomes 0.
    if (idioma >= 0 && idioma < kIdiomas) return idioma;
    log.warning("player.zibu: seleccionIdioma " + std::to_string(idioma) +
                " fuera de rango, se usa 0 (espanol)");
    return 0;
}

std::int32_t ControladorChZibu::IdiomaDelSistema() {
    // rfind from position 0 can match only at the very start, which makes this a prefix test:
    // "es_MX" gives 0 and "en_US" gives 1.
    return rt::systemLocale().rfind("es", 0) == 0 ? 0 : 1;
}

void ControladorChZibu::ZibuEstado() {
    zibuMuerte = zibuSalud <= 0;
}

void ControladorChZibu::LimiteZibuSalud() {
    zibuSalud = std::clamp(zibuSalud, 0, 100);
}
void ControladorChZibu::LimiteZibuAlimentacion() {
    zibuAlimentacion = std::clamp(zibuAlimentacion, 0, 100);
}
void ControladorChZibu::LimiteZibuEstamina() {
    zibuEstamina = std::clamp(zibuEstamina, 0, 100);
}

}  // namespace zibu
