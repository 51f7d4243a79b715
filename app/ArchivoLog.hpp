#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/Log.hpp"

namespace zibu::app {

// The log on disk: `zibu.log` in its folder, each line with its UTC time and level, appended from
// run to run. Past kTamanoMaximo it is rotated: the old file becomes `zibu.log.1` (the one before
// is dropped) and a new one starts. Optionally the same lines go to stderr.
class ArchivoLog {
  public:
    static constexpr std::uintmax_t kTamanoMaximo = 1u << 20;

    ArchivoLog(const std::filesystem::path& carpeta, bool eco);
    ~ArchivoLog();
    ArchivoLog(const ArchivoLog&) = delete;
    ArchivoLog& operator=(const ArchivoLog&) = delete;

    bool abierto() const { return archivo_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& ruta() const { return ruta_; }
    void escribir(rt::LogLevel nivel, std::string_view linea);

  private:
    bool abrir();
    void rotar();

    std::filesystem::path ruta_;
    std::FILE* archivo_ = nullptr;
    std::uintmax_t tamano_ = 0;
    bool eco_;
    std::string error_;
};

}  // namespace zibu::app
