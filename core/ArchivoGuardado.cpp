/*
 * Reads and writes named files in the engine's data folder and reports trouble through the log and
 * a plain return value. leer yields the bytes or nothing, and hands a file it could not read to
 * rechazar, which renames it out of the way; escribir answers with a bool.
 */
#include "core/ArchivoGuardado.hpp"

#include "platform/runtime/Engine.hpp"
#include "platform/services/Files.hpp"

namespace zibu::archivo_guardado {

std::filesystem::path ruta(const rt::Engine& engine, const char* nombre) {
    return std::filesystem::path(engine.dataFolder().string() + "/" + nombre);
}

std::optional<std::vector<std::uint8_t>> leer(rt::Engine& engine, const char* nombre) {
    auto read = rt::readFileLimited(ruta(engine, nombre), kTamanoMaximo);
    // A missing file is tested before the error, so that having no save yet logs an information
    // line and renames nothing.
    if (read.missing) {
        engine.log().info("No existen datos guardados :,v");
        return std::nullopt;
    }
    if (!read.error.empty()) {
        rechazar(engine, nombre, read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

void rechazar(rt::Engine& engine, const char* nombre, const std::string& motivo) {
    // Moved aside, not copied: a damaged file may be huge, and once moved the next start does not
    // find it again.
    std::error_code ec;
    // The overload that takes an error_code does not throw when the rename fails; the cause is
    // added to the log line below instead.
    std::filesystem::rename(ruta(engine, nombre), ruta(engine, (std::string(nombre) + ".bad").c_str()), ec);
    engine.log().error(std::string("No se pudo leer ") + nombre + ": " + motivo +
                       "; se conservan los valores de la escena" +
                       (ec ? " (no se pudo apartar: " + ec.message() + ")"
                           : std::string(" (apartado como ") + nombre + ".bad)"));
}

bool escribir(rt::Engine& engine, const char* nombre, std::span<const std::uint8_t> bytes) {
    if (auto err = rt::writeFileAtomic(ruta(engine, nombre), bytes)) {
        engine.log().error(std::string("No se pudo guardar ") + nombre + ": " + *err);
        return false;
    }
    return true;
}

}  // namespace zibu::archivo_guardado
