#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ArchivoLog.hpp"
#include "app/Escritorio.hpp"
#include "app/Juego.hpp"
#include "app/VistasEnProceso.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/XdgDirs.hpp"

namespace {
std::atomic<bool> gParar{false};
void alSenal(int) {
    gParar = true;
}
}  // namespace

int main(int argc, char** argv) {
    auto lectura = zibu::app::leerOpciones(std::vector<std::string>(argv + 1, argv + argc));
    if (!lectura.error.empty()) {
        std::fprintf(stderr, "zibu: %s\n%s", lectura.error.c_str(), zibu::app::textoAyuda());
        return 2;
    }
    zibu::app::ajustarMemoria();
    if (lectura.opciones.help) {
        std::fputs(zibu::app::textoAyuda(), stdout);
        return 0;
    }
    if (lectura.opciones.version) {
        std::puts("zibu " ZIBU_VERSION);
        return 0;
    }
    if (lectura.opciones.hacerVistas || lectura.opciones.hacerMiniaturas) {
        // The game's helper: its log is its own (the game keeps the log file) and goes nowhere
        // unless asked for.
        const char* echo = std::getenv("ZIBU_LOG_ECHO");
        zibu::rt::Log log(echo && std::string(echo) != "0");
        return lectura.opciones.hacerVistas ? zibu::app::hacerVistas(lectura.opciones, log)
                                            : zibu::app::hacerMiniaturas(lectura.opciones, log);
    }
    std::signal(SIGINT, alSenal);
    std::signal(SIGTERM, alSenal);
    // Headless runs are for machines: keep the log in the dump and the file, not on the terminal.
    const char* echo = std::getenv("ZIBU_LOG_ECHO");
    const bool eco = echo ? std::string(echo) != "0" : !lectura.opciones.headless;
    // On the heap: in a page the game's loop outlives main's stack (see ejecutar).
    auto opciones = std::make_unique<zibu::app::Opciones>(std::move(lectura.opciones));
    auto log = std::make_unique<zibu::rt::Log>(false);
    auto archivo = std::make_unique<zibu::app::ArchivoLog>(zibu::rt::stateFolder(), eco);
    log->setSink(
        [a = archivo.get()](zibu::rt::LogLevel nivel, std::string_view linea) { a->escribir(nivel, linea); });
    opciones->archivoLog = archivo->ruta();
    opciones->programa = zibu::rt::ChildProcess::self();
    if (!archivo->abierto()) log->warning("Log file: " + archivo->error() + "; the log goes on without it");
    const int codigo = zibu::app::ejecutar(*opciones, *log, &gParar);
    // The log's sink writes to the file: the log goes first.
    log.reset();
    return codigo;
}
