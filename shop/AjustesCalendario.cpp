/*
 * Chooses the time service's address from the command line, the environment or a default, where an
 * empty result means that none is asked.
 */
#include "shop/AjustesCalendario.hpp"

#include <cstdlib>

namespace zibu {

std::string AjustesCalendario::resolver(const std::optional<std::string>& opcion, bool headless,
                                        rt::Log* log) {
    if (opcion) return *opcion;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv(kVariable); env && *env) {
        if (direccionValida(env)) return env;
        if (log)
            log->warning(std::string(kVariable) +
                         " no es una direccion http:// o https://; no se pide la hora");
        return {};
    }
    return headless ? std::string() : std::string(kUrlPorDefecto);
}

bool AjustesCalendario::direccionValida(std::string_view url) {
    // Spaces and control characters are refused anywhere in the address.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    for (std::string_view esquema : {"http://", "https://"})
        if (url.size() > esquema.size() && url.substr(0, esquema.size()) == esquema) {
            const char c = url[esquema.size()];
            return c != '/' && c != '?' && c != '#';
        }
    return false;
}

void AjustesCalendario::usarLineaDeComandos(const std::optional<std::string>& opcion, bool headless) {
    const char* env = std::getenv(kVariable);
    // With no option, an address or refusal from the variable, settled at construction, stands and
    // is not logged twice.
    if (opcion || !(env && *env)) url = resolver(opcion, headless, nullptr);
}

}  // namespace zibu
