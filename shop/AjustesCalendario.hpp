#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Engine.hpp"

namespace zibu {

// The calendar's own setting for this engine: the address of the online time service (it is not a
// settings-store key). An engine asks no service unless told to: $ZIBU_TIME_SERVICE, or the game's
// command line, whose --time-service wins and whose default for a windowed run is the public service.
// Tests, benchmarks and headless runs therefore never wait on the network unless they ask to.
class AjustesCalendario : public rt::Subsystem {
  public:
    static constexpr const char* kVariable = "ZIBU_TIME_SERVICE";
    static constexpr const char* kUrlPorDefecto = "https://worldtimeapi.org/api/timezone/America/Lima.txt";

    explicit AjustesCalendario(rt::Engine& engine) : url(resolver(std::nullopt, true, &engine.log())) {}

    std::string url;  // empty: no time service

    // The address to use: the option, else $ZIBU_TIME_SERVICE, else the public service unless headless.
    // A bad $ZIBU_TIME_SERVICE is logged and no service is asked; the option is checked when read.
    static std::string resolver(const std::optional<std::string>& opcion, bool headless, rt::Log* log);
    // What the command line says: its address if it gives one, and whether the run is headless.
    void usarLineaDeComandos(const std::optional<std::string>& opcion, bool headless);
    // An address the calendar can ask: http:// or https:// followed by a host.
    static bool direccionValida(std::string_view url);
};

}  // namespace zibu
