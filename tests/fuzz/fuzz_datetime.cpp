// Feeds arbitrary answers to the time service's reader. A date is accepted exactly when a plain
// pattern check with ranges accepts it, and an accepted one always gives a calendar day.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <string_view>

#include "shop/ControladorEventos.hpp"
#include "shop/FechaIso.hpp"

namespace {

// Second opinion on a date: the pattern fixes the shape, then the numbers are checked for range.
// Groups that did not match count as 0, so a bare date such as 2024-02-29 passes the hour, minute
// and offset limits.
bool esperada(const std::string& t) {
    static const std::regex forma(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2}):(\d{2})(?:\.\d{1,9})?(?:[Zz]|[+-](\d{2})(?::?(\d{2}))?)?)?$)");
    std::smatch m;
    if (!std::regex_match(t, m, forma)) return false;
    const auto n = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = n(1), mes = n(2), d = n(3);
    // The month is tested first because it indexes dias; February allows 29 here and the leap-year
    // test below narrows it.
    if (mes < 1 || mes > 12 || d < 1 || d > dias[mes - 1]) return false;
    const bool bisiesto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mes == 2 && d == 29 && !bisiesto) return false;
    return n(4) <= 23 && n(5) <= 59 && n(6) <= 59 && n(7) <= 23 && n(8) <= 59;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once, before the first input is read, and fixes the zone so that results do not depend
    // on the machine's own setting.
    static const bool zona = [] { return setenv("TZ", "PET5", 1) == 0; }();
    (void)zona;
    const std::string_view respuesta(reinterpret_cast<const char*>(data), size);
    const auto valor = zibu::fecha_iso::valorFecha(respuesta);
    if (!valor) {
        // Finding no value is acceptable only if no line of the answer starts with the key.
        if (respuesta.substr(0, 9) == "datetime:" || respuesta.find("\ndatetime:") != std::string_view::npos)
            std::abort();
        return 0;
    }
    const std::string texto(*valor);
    const auto fecha = zibu::ControladorEventos::LeerFechaIso(texto);
    // Aborts on a disagreement in either direction, a bad date accepted or a good one refused.
    if (fecha.has_value() != esperada(texto)) std::abort();
    if (fecha && (fecha->tm_mon < 0 || fecha->tm_mon > 11 || fecha->tm_mday < 1 || fecha->tm_mday > 31 ||
                  fecha->tm_wday < 0 || fecha->tm_wday > 6))
        std::abort();
    return 0;
}
