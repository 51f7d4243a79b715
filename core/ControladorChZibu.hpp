#pragma once
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/services/Log.hpp"

namespace zibu {

// The pet's state: needs, currencies, language, what it wears, sleep. Loaded from player.zibu when
// created; keeps the needs within 0..100 and derives death every frame. Other components read and
// write the fields directly.
class ControladorChZibu : public rt::ComponentOf<ControladorChZibu> {
  public:
    ZIBU_COMPONENT(ControladorChZibu)

    std::int32_t zibuSalud = 0;
    std::int32_t zibuAlimentacion = 0;
    std::int32_t zibuEstamina = 0;
    std::int32_t zibuDinero = 0;
    std::vector<std::int32_t> zibuLunas = std::vector<std::int32_t>(6, 0);  // by grade 0..5
    std::int32_t seleccionIdioma = 0;                                       // 0 Spanish, 1 English
    std::int32_t seleccionZibuSkin = 0;
    std::int32_t seleccionZibuAccesorio1 = 0;
    std::int32_t seleccionZibuAccesorio2 = 0;
    std::int32_t seleccionZibuAccesorio3 = 0;
    bool zibuAntenas = true;
    bool dormir = false;
    bool zibuMuerte = false;        // derived, never saved
    bool cinematicaActiva = false;  // the opening cinematic is playing; never saved

    bool CinematicaActiva() const { return cinematicaActiva; }
    void CinematicaActiva(bool v) { cinematicaActiva = v; }

    void awake() override;
    void start() override;
    void update() override;

    void CargarDatosZibu();
    // Writes player.zibu; false when the write failed (logged, the old file stays).
    bool GuardarDatosZibu();

    void ZibuEstado();
    void LimiteZibuSalud();
    void LimiteZibuAlimentacion();
    void LimiteZibuEstamina();

    static constexpr int kIdiomas = 2;
    // A language index read from outside: out of range is taken as Spanish, with a log line.
    static std::int32_t IdiomaValido(std::int32_t idioma, rt::Log& log);
    // The language of a new game: Spanish for an es_* system locale, English otherwise.
    static std::int32_t IdiomaDelSistema();
};

}  // namespace zibu
