#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zibu::app {

// The command line of the zibu binary.
struct Opciones {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::string scene;  // empty: the intro scene
    std::uint64_t seed = 0x5A1B0u;
    bool seedGiven = false;
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> screenshot;
    int width = 1280, height = 720;
    std::optional<bool> fullscreen;              // --fullscreen / --windowed; else the setting
    bool touchEmulation = true;                  // the mouse held and moved is the first touch
    std::optional<std::string> timeService;      // the calendar's time service address
    std::optional<std::string> accountIssuer;    // the account provider's issuer
    std::optional<std::string> accountClientId;  // the game's client id at that provider
    std::filesystem::path archivoLog;            // not an option: where main keeps the log file (empty: none)
    std::filesystem::path programa;  // not an option: the game's own binary, for its helper processes (main)
    // The previews' helper process: the cache folder, and each minigame with its cache key.
    std::optional<std::filesystem::path> hacerVistas;
    std::vector<std::pair<int, std::uint64_t>> vistas;
    // The item pictures' helper process: the cache folder and the cache key.
    std::optional<std::filesystem::path> hacerMiniaturas;
    std::optional<std::uint64_t> claveMiniaturas;
    bool help = false;
    bool version = false;
};

struct LecturaOpciones {
    Opciones opciones;
    std::string error;  // empty when the command line is good
};

LecturaOpciones leerOpciones(const std::vector<std::string>& args);
const char* textoAyuda();

}  // namespace zibu::app
