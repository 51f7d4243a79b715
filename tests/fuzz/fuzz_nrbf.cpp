// Feeds arbitrary bytes to both save-file readers. Whatever decodes must survive a write and a read
// unchanged, and whatever fails must say why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"

namespace {

template <class Lectura, class Read, class Write>
void check(std::span<const std::uint8_t> bytes, Read read, Write write) {
    const Lectura leido = read(bytes);
    if (!leido.datos) {
        if (leido.error.empty()) std::abort();
        return;
    }
    const Lectura otraVez = read(write(*leido.datos));
    if (!otraVez.datos || !(*otraVez.datos == *leido.datos)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check<zibu::LecturaJugador>(bytes, zibu::leerDatosJugador,
                                [](const zibu::DatosJugador& d) { return zibu::escribirDatosJugador(d); });
    check<zibu::LecturaTienda>(bytes, zibu::leerDatosTienda,
                               [](const zibu::DatosTienda& d) { return zibu::escribirDatosTienda(d); });
    return 0;
}
