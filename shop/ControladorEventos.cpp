/*
 * Sets the calendar flags that decide which event items the shop shows. At start a routine asks
 * the time service; a readable date passes through LeerRespuesta, LeerFechaIso and AplicarFecha
 * and marks conexionOnline. If there is no answer, or an answer without a date, FechaLocal may use
 * the device's clock instead, while an unreadable date sets no flag. Bandera looks flags up by
 * name in kCampos, and VerificarEventoActivo uses it to show or hide a button.
 */
#include "shop/ControladorEventos.hpp"

#include <date/date.h>

#include <cctype>
#include <chrono>

#include "platform/runtime/Engine.hpp"
#include "platform/services/Http.hpp"
#include "shop/FechaIso.hpp"

namespace zibu {

namespace {

// A piece of outside text made safe for one log line.
std::string paraLog(std::string_view s) {
    // At most 60 characters are kept, and unprintable ones, line breaks included, become '?', so
    // the text cannot start a log line of its own.
    std::string out;
    for (char c : s.substr(0, 60)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (s.size() > 60) out += "...";
    return out;
}

// std::tm counts years from 1900 and months from 0: 13 May 2024 becomes 124, 4, 13, with weekday 1
// for Monday. The time of day stays at zero.
std::tm fechaDe(date::local_days dia) {
    const date::year_month_day ymd{dia};
    std::tm t{};
    t.tm_year = static_cast<int>(ymd.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.tm_wday = static_cast<int>(date::weekday{dia}.c_encoding());
    return t;
}

}  // namespace

// Order matters: the 18 date flags come first and the two that are not dates come last, because
// NombresBanderas takes the first 18. A new date flag must go before conexionOnline and that count
// must grow with it.
const ControladorEventos::Campo ControladorEventos::kCampos[] = {
    {"finDeSemana", &ControladorEventos::finDeSemana},
    {"enero", &ControladorEventos::enero},
    {"febrero", &ControladorEventos::febrero},
    {"marzo", &ControladorEventos::marzo},
    {"abril", &ControladorEventos::abril},
    {"mayo", &ControladorEventos::mayo},
    {"junio", &ControladorEventos::junio},
    {"julio", &ControladorEventos::julio},
    {"agosto", &ControladorEventos::agosto},
    {"setiembre", &ControladorEventos::setiembre},
    {"octubre", &ControladorEventos::octubre},
    {"noviembre", &ControladorEventos::noviembre},
    {"diciembre", &ControladorEventos::diciembre},
    {"sanValentin", &ControladorEventos::sanValentin},
    {"cumpleanosZibu", &ControladorEventos::cumpleanosZibu},
    {"halloween", &ControladorEventos::halloween},
    {"navidad", &ControladorEventos::navidad},
    {"anoNuevo", &ControladorEventos::anoNuevo},
    {"conexionOnline", &ControladorEventos::conexionOnline},
    {"validacionManual", &ControladorEventos::validacionManual},
};

// Built once on the first call and shared afterwards, so the returned reference stays valid.
const std::vector<std::string>& ControladorEventos::NombresBanderas() {
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> v;
        for (std::size_t i = 0; i < 18; ++i) v.emplace_back(kCampos[i].nombre);
        return v;
    }();
    return nombres;
}

void ControladorEventos::start() {
    startRoutine("IniciarFecha", IniciarFecha());
}

rt::Routine ControladorEventos::IniciarFecha() {
    // On the desktop the first step does all the work, on the main thread: this frame lasts until
    // the service answers or the request's own time-outs end it. A web page's answer comes in a
    // later frame.
    bool leerLocal = true;
    rt::HttpRequest pedido;
    // An empty address is still passed on, and the failure branch below then logs that no service
    // is configured.
    pedido.url = url;
    pedido.connectTimeoutMs = kEsperaConexionMs;
    pedido.totalTimeoutMs = kEsperaTotalMs;
    pedido.maxBytes = kRespuestaMaxima;
    const rt::HttpPending enCurso(pedido);
    while (!enCurso.done()) co_await rt::NextFrame{};
    // Three outcomes are told apart here. A failed request or an answer without a date keeps
    // leerLocal true; an unreadable date clears it; an applied date leaves it true but has set
    // conexionOnline, which blocks the local clock below.
    const rt::HttpResponse& respuesta = enCurso.response();
    if (!respuesta.ok) {
        engine().log().warning(url.empty()
                                   ? std::string("Servicio de hora: ninguno configurado")
                                   : "Servicio de hora sin respuesta (" + paraLog(respuesta.error) + ")");
        engine().log().info("Fecha Local");
    } else if (LeerRespuesta(respuesta.body) == Lectura::Ilegible) {
        // A date that cannot be read ends the routine: no event is active for this visit.
        leerLocal = false;
    }
    // The device's clock counts only when validacionManual allows it and no online date was
    // applied.
    if (leerLocal && validacionManual && !conexionOnline) FechaLocal();
    co_await rt::NextFrame{};
}

// The flags change only on the last path, after both the search for the value and its parsing have
// succeeded.
ControladorEventos::Lectura ControladorEventos::LeerRespuesta(std::string_view respuesta) {
    const auto valor = fecha_iso::valorFecha(respuesta);
    if (!valor) return Lectura::SinFecha;
    const auto fecha = LeerFechaIso(*valor);
    if (!fecha) {
        engine().log().error("Servicio de hora: fecha ilegible '" + paraLog(*valor) + "'");
        return Lectura::Ilegible;
    }
    AplicarFecha(*fecha);
    conexionOnline = true;
    return Lectura::Aplicada;
}

std::optional<std::tm> ControladorEventos::LeerFechaIso(std::string_view texto) {
    // Only checked text reaches the calendar arithmetic.
    const auto f = fecha_iso::leer(texto);
    if (!f) return std::nullopt;
    const date::local_days dia{date::year{f->ano} / f->mes / f->dia};
    if (!f->conZona) return fechaDe(dia);  // without a zone the date as written is the local date
    // With an offset (or Z): a moment, seen through the device's time zone rules.
    using namespace std::chrono;
    // The offset is subtracted to reach UTC: 03:00 with an offset of -300 minutes becomes 08:00.
    // The device's zone then decides the local day, which may differ from the day written.
    const auto momento = date::sys_days{dia.time_since_epoch()} + hours{f->hora} + minutes{f->minuto} +
                         seconds{f->segundo} - minutes{f->desplazamientoMin};
    // Straight from seconds: through system_clock's nanoseconds a year before 1678 would overflow.
    const std::time_t s = static_cast<std::time_t>(momento.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&s, &local)) return std::nullopt;
    return local;
}

void ControladorEventos::AplicarFecha(const std::tm& local) {
    const int mes = local.tm_mon + 1, dia = local.tm_mday;
    // Weekdays count from Sunday as 0, so 6 and 0 are Saturday and Sunday.
    finDeSemana = local.tm_wday == 6 || local.tm_wday == 0;
    bool* meses[] = {&enero, &febrero, &marzo,     &abril,   &mayo,      &junio,
                     &julio, &agosto,  &setiembre, &octubre, &noviembre, &diciembre};
    // Each month is assigned, not just the current one, so a second call clears the month set
    // earlier.
    for (int m = 1; m <= 12; ++m) *meses[m - 1] = mes == m;
    sanValentin = mes == 2 && dia == 14;
    cumpleanosZibu = mes == 5 && dia == 13;
    halloween = mes == 10 && dia == 31;
    navidad = mes == 12 && dia == 25;
    anoNuevo = mes == 12 && dia == 31;
}

// If the clock gives no date, the flags keep their previous values.
void ControladorEventos::FechaLocal() {
    const std::time_t ahora = relojDispositivo();
    std::tm local{};
    if (!localtime_r(&ahora, &local)) {
        engine().log().error("ControladorEventos: el reloj del dispositivo no da una fecha");
        return;
    }
    AplicarFecha(local);
}

// An unknown name reads as false, like a flag that is off; pass conocido to tell the two apart.
bool ControladorEventos::Bandera(std::string_view nombre, bool* conocido) const {
    for (const auto& c : kCampos)
        if (nombre == c.nombre) {
            if (conocido) *conocido = true;
            return this->*c.campo;
        }
    if (conocido) *conocido = false;
    return false;
}

// One active flag is enough to show the button. An item without events, or a call without a
// calendar, leaves the button as it was rather than showing it.
void VerificarEventoActivo(const std::vector<std::string>& evento, const ControladorEventos* calendario,
                           rt::SceneObject& boton) {
    if (evento.empty() || !calendario) return;
    for (const auto& nombre : evento)
        if (calendario->Bandera(nombre)) {
            boton.setActive(true);
            return;
        }
    boton.setActive(false);
}

}  // namespace zibu
