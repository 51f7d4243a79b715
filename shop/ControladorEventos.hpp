#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// The calendar: once per visit of the home scene it decides which of its 18 date flags hold for
// today, from the online time service or, failing that, from the device clock. Buttons with an
// `evento` list read the flags by their field names; nothing else reaches them.
class ControladorEventos : public rt::ComponentOf<ControladorEventos> {
  public:
    ZIBU_COMPONENT(ControladorEventos)

    // The request's bounds: the frame that asks waits for the answer, so they stay short.
    static constexpr long kEsperaConexionMs = 2000;
    static constexpr long kEsperaTotalMs = 3000;
    static constexpr std::size_t kRespuestaMaxima = 16 * 1024;

    // `url` is the time service's address; empty asks none (the device clock decides).
    explicit ControladorEventos(std::string direccion = {}) : url(std::move(direccion)) {}

    void start() override;
    rt::Routine IniciarFecha();

    // How an answer of the service was read.
    enum class Lectura { Aplicada, SinFecha, Ilegible };
    // Steps over the lines of an answer: applies the first "datetime:" line.
    Lectura LeerRespuesta(std::string_view respuesta);

    // The flag or state field of that exact name; false (and `conocido` false) for any other name.
    bool Bandera(std::string_view nombre, bool* conocido = nullptr) const;
    // Sets all 18 flags from a local date (weekday, month, day of the month).
    void AplicarFecha(const std::tm& local);
    // An ISO 8601 date and time; one with a zone offset (or Z) is turned into the device's local
    // time. Nothing when the text is not such a date.
    static std::optional<std::tm> LeerFechaIso(std::string_view texto);

    // The 18 flag names, in the order they are set.
    static const std::vector<std::string>& NombresBanderas();
    const std::string& Url() const { return url; }

    // The device's clock; tests give another.
    std::function<std::time_t()> relojDispositivo = [] { return std::time(nullptr); };

  private:
    void FechaLocal();

    bool validacionManual = true;  // the device clock stands in when no online date was read
    bool conexionOnline = false;   // the online date was read and applied
    std::string url;
    bool finDeSemana = false, enero = false, febrero = false, marzo = false, abril = false, mayo = false,
         junio = false, julio = false, agosto = false, setiembre = false, octubre = false, noviembre = false,
         diciembre = false, sanValentin = false, cumpleanosZibu = false, halloween = false, navidad = false,
         anoNuevo = false;

    struct Campo {
        const char* nombre;
        bool ControladorEventos::*campo;
    };
    static const Campo kCampos[];
};

// The event check of a button with an `evento` list: shows the button's own object at the first
// name whose calendar field is true, hides it when none is; an empty list, or no calendar, leaves it.
void VerificarEventoActivo(const std::vector<std::string>& evento, const ControladorEventos* calendario,
                           rt::SceneObject& boton);

}  // namespace zibu
