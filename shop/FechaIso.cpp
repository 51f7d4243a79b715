/*
 * Extracts the date value from a line-based answer and parses it strictly into its fields.
 * valorFecha isolates the text behind the prefix, and leer reads such a text from left to right
 * with one position, which the small digit and character readers advance only when they succeed. A
 * zone offset is recorded but not applied, so the hour stays as written.
 */
#include "shop/FechaIso.hpp"

#include <date/date.h>

#include <algorithm>

namespace zibu::fecha_iso {

namespace {

constexpr std::string_view kPrefijo = "datetime:";

bool esDigito(char c) {
    return c >= '0' && c <= '9';
}

bool esEspacio(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Exactly n digits at pos, read into v and stepped over.
bool digitos(std::string_view s, std::size_t& pos, std::size_t n, int& v) {
    // The subtraction cannot wrap, because the callers never move pos past the end.
    if (s.size() - pos < n) return false;
    v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (!esDigito(c)) return false;
        v = v * 10 + (c - '0');
    }
    pos += n;
    return true;
}

bool caracter(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<Fecha> leer(std::string_view s) {
    Fecha f;
    std::size_t p = 0;
    if (!digitos(s, p, 4, f.ano) || !caracter(s, p, '-') || !digitos(s, p, 2, f.mes) ||
        !caracter(s, p, '-') || !digitos(s, p, 2, f.dia))
        return std::nullopt;
    const date::year_month_day ymd{date::year{f.ano}, date::month{static_cast<unsigned>(f.mes)},
                                   date::day{static_cast<unsigned>(f.dia)}};
    // Rejects days that the month lacks: 2023-02-29 fails, 2024-02-29 passes.
    if (!ymd.ok()) return std::nullopt;
    if (p == s.size()) return f;

    if (s[p] != 'T' && s[p] != ' ') return std::nullopt;
    ++p;
    f.conHora = true;
    if (!digitos(s, p, 2, f.hora) || !caracter(s, p, ':') || !digitos(s, p, 2, f.minuto) ||
        !caracter(s, p, ':') || !digitos(s, p, 2, f.segundo))
        return std::nullopt;
    if (f.hora > 23 || f.minuto > 59 || f.segundo > 59) return std::nullopt;
    if (p < s.size() && s[p] == '.') {
        const std::size_t inicio = ++p;
        while (p < s.size() && esDigito(s[p])) ++p;
        // Fraction digits are counted, then dropped: ".123" counts 3 and passes, while a lone "."
        // or ten digits fail.
        if (p == inicio || p - inicio > 9) return std::nullopt;
    }
    if (p == s.size()) return f;

    f.conZona = true;
    if (s[p] == 'Z' || s[p] == 'z') return p + 1 == s.size() ? std::optional(f) : std::nullopt;
    if (s[p] != '+' && s[p] != '-') return std::nullopt;
    const int signo = s[p] == '-' ? -1 : 1;
    ++p;
    int hh = 0, mm = 0;
    if (!digitos(s, p, 2, hh)) return std::nullopt;
    if (p < s.size()) {
        // The result is ignored because the colon is optional: "-0500" and "-05:00" read alike,
        // but "-05:" fails for lack of minutes.
        caracter(s, p, ':');
        if (!digitos(s, p, 2, mm) || p != s.size()) return std::nullopt;
    }
    if (hh > 23 || mm > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
    f.desplazamientoMin = signo * (hh * 60 + mm);
    return f;
}

std::optional<std::string_view> valorFecha(std::string_view respuesta) {
    std::size_t inicio = 0;
    while (inicio <= respuesta.size()) {
        const std::size_t fin = std::min(respuesta.find('\n', inicio), respuesta.size());
        std::string_view linea = respuesta.substr(inicio, fin - inicio);
        if (linea.substr(0, kPrefijo.size()) == kPrefijo) {
            linea.remove_prefix(kPrefijo.size());
            while (!linea.empty() && esEspacio(linea.front())) linea.remove_prefix(1);
            while (!linea.empty() && esEspacio(linea.back())) linea.remove_suffix(1);
            return linea;
        }
        // On the last line fin is the size, so this steps past it and ends the loop.
        inicio = fin + 1;
    }
    return std::nullopt;
}

}  // namespace zibu::fecha_iso
