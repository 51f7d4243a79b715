#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zibu::rt {
class Engine;
}

namespace zibu {

// The file side shared by both save files: path, bounded read, atomic write, log lines.
namespace archivo_guardado {

inline constexpr std::size_t kTamanoMaximo = 1 << 20;  // real saves are well under 1 KiB

std::filesystem::path ruta(const rt::Engine& engine, const char* nombre);

// The file's bytes, or nothing: missing (logs the no-data line) or unreadable (logged).
std::optional<std::vector<std::uint8_t>> leer(rt::Engine& engine, const char* nombre);
// Logs why a file could not be decoded and moves it aside ("*.bad"), since the next save replaces it.
void rechazar(rt::Engine& engine, const char* nombre, const std::string& motivo);
// Atomic write; false and a log line on failure, the old file untouched.
bool escribir(rt::Engine& engine, const char* nombre, std::span<const std::uint8_t> bytes);

}  // namespace archivo_guardado
}  // namespace zibu
