#pragma once
#include <optional>
#include <string_view>

namespace zibu::fecha_iso {

// A date and time as the time service writes it, every field checked for its digits and range.
struct Fecha {
    int ano = 0, mes = 0, dia = 0;
    bool conHora = false;
    int hora = 0, minuto = 0, segundo = 0;
    bool conZona = false;
    int desplazamientoMin = 0;  // east of UTC; Z is 0
};

// "YYYY-MM-DD", optionally followed by "T" (or a space) "hh:mm:ss", an optional fraction of one to
// nine digits and an optional zone: "Z", "+hh", "+hhmm" or "+hh:mm" (or "-"). Nothing else is a date.
std::optional<Fecha> leer(std::string_view texto);

// The value of the first line that begins with "datetime:", spaces and CR trimmed; nothing when no
// line begins so.
std::optional<std::string_view> valorFecha(std::string_view respuesta);

}  // namespace zibu::fecha_iso
