/*
 * Stamps each log line with UTC time and level and appends it to a size-limited file. The
 * constructor rotates a file already at the limit before opening it; a write that would pass the
 * limit rotates and reopens first. Both paths rely on one byte count, set from the disk on opening
 * and raised by each write. If the folder or file cannot be made, the handle stays null and later
 * lines reach only stderr, when echo is on.
 */
#include "app/ArchivoLog.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace zibu::app {

namespace {

std::string sello() {
    using namespace std::chrono;
    const auto ahora = system_clock::now();
    const std::time_t t = system_clock::to_time_t(ahora);
    // The milliseconds within the current second: 1700000000007 % 1000 is 7, printed padded as
    // ".007Z".
    const auto ms = duration_cast<milliseconds>(ahora.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char texto[40];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &utc);
    char con[48];
    std::snprintf(con, sizeof con, "%s.%03dZ", texto, static_cast<int>(ms));
    return con;
}

}  // namespace

ArchivoLog::ArchivoLog(const std::filesystem::path& carpeta, bool eco)
    : ruta_(carpeta / "zibu.log"), eco_(eco) {
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    if (ec) {
        error_ = "cannot make " + carpeta.string() + ": " + ec.message();
        return;
    }
    const auto tam = std::filesystem::file_size(ruta_, ec);
    if (!ec && tam >= kTamanoMaximo) rotar();
    abrir();
}

ArchivoLog::~ArchivoLog() {
    if (archivo_) std::fclose(archivo_);
}

bool ArchivoLog::abrir() {
    archivo_ = std::fopen(ruta_.c_str(), "ae");
    if (!archivo_) {
        error_ = "cannot open " + ruta_.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    tamano_ = std::filesystem::file_size(ruta_, ec);
    if (ec) tamano_ = 0;
    return true;
}

void ArchivoLog::rotar() {
    if (archivo_) {
        std::fclose(archivo_);
        archivo_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::rename(ruta_, ruta_.string() + ".1", ec);
    tamano_ = 0;
}

void ArchivoLog::escribir(rt::LogLevel nivel, std::string_view linea) {
    const char* n = nivel == rt::LogLevel::Error ? "error" : nivel == rt::LogLevel::Warning ? "warn" : "info";
    const std::string texto = sello() + " [" + n + "] " + std::string(linea) + "\n";
    if (eco_) std::fputs(texto.c_str(), stderr);
    if (!archivo_) return;
    // An empty file is never rotated, so one oversized line is still written whole. With 1048500
    // bytes, a 100-byte line would reach 1048600, past 1048576, and rotates first.
    if (tamano_ + texto.size() > kTamanoMaximo && tamano_ > 0) {
        rotar();
        if (!abrir()) return;
    }
    if (std::fputs(texto.c_str(), archivo_) >= 0) tamano_ += texto.size();
    // Each line on disk at once: a crash must not take the lines that led to it.
    std::fflush(archivo_);
}

}  // namespace zibu::app
