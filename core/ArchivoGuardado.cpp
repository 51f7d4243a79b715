#include "core/ArchivoGuardado.hpp"

#include "platform/runtime/Engine.hpp"
#include "platform/services/Files.hpp"

namespace zibu::archivo_guardado {

std::filesystem::path ruta(const rt::Engine& engine, const char* nombre) {
    return std::filesystem::path(engine.dataFolder().string() + "/" + nombre);
}

std::optional<std::vector<std::uint8_t>> leer(rt::Engine& engine, const char* nombre) {
    auto read = rt::readFileLimited(ruta(engine, nombre), kTamanoMaximo);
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
    const auto origen = ruta(engine, nombre);
    const auto copia = ruta(engine, (std::string(nombre) + ".bad").c_str());
    std::error_code ec;
    std::filesystem::copy_file(origen, copia, std::filesystem::copy_options::overwrite_existing, ec);
    engine.log().error(std::string("No se pudo leer ") + nombre + ": " + motivo +
                       "; se conservan los valores de la escena" +
                       (ec ? std::string() : std::string(" (copia en ") + nombre + ".bad)"));
}

bool escribir(rt::Engine& engine, const char* nombre, std::span<const std::uint8_t> bytes) {
    if (auto err = rt::writeFileAtomic(ruta(engine, nombre), bytes)) {
        engine.log().error(std::string("No se pudo guardar ") + nombre + ": " + *err);
        return false;
    }
    return true;
}

}  // namespace zibu::archivo_guardado
