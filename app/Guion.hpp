#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zibu::rt {
class Engine;
}

namespace zibu::app {

// A point of a step: a scene object's name (its projected screen position) or pixels.
struct Punto {
    std::string objeto;
    std::array<float, 2> pixeles{0.0f, 0.0f};
    bool esObjeto() const { return !objeto.empty(); }
};

enum class TipoPaso { Click, Press, Release, Tap, Drag, Pointer, Touch, Key };

struct Paso {
    double t = 0.0;
    TipoPaso tipo = TipoPaso::Click;
    std::string control;         // click, press, release, tap; key: the key's name
    double hold = 0.1;           // tap, key
    Punto desde, hasta;          // drag
    double duracion = 0.5;       // drag
    bool tactil = false;         // drag as a finger
    std::array<float, 2> pos{};  // pointer, touch
    std::string fase;            // pointer: down/up/move; touch: began/moved/stationary/ended/cancelled
};

const char* nombrePaso(TipoPaso t);

struct LecturaGuion {
    std::vector<Paso> pasos;  // in time order
    std::string error;        // empty when the whole script is good
};
LecturaGuion leerGuion(const std::string& texto);
LecturaGuion leerGuionArchivo(const std::filesystem::path& archivo);

// Plays the steps whose time has come. Steps that need input kinds this build lacks are logged.
class Reproductor {
  public:
    explicit Reproductor(std::vector<Paso> pasos) : pasos_(std::move(pasos)) {}
    void avanzar(rt::Engine& engine, double tiempo);
    bool terminado() const { return siguiente_ >= pasos_.size() && gestos_.empty() && teclas_.empty(); }

  private:
    // A press held over time: a tap waiting for its release, or a drag on its way.
    struct Gesto {
        double inicio = 0.0, fin = 0.0;
        std::array<float, 2> desde{}, hasta{};
        bool tactil = false;
        bool arrastre = false;
    };
    void ejecutar(rt::Engine& engine, const Paso& p, double tiempo);
    void avanzarGestos(rt::Engine& engine, double tiempo);
    std::vector<Paso> pasos_;
    std::size_t siguiente_ = 0;
    std::vector<Gesto> gestos_;
    std::vector<std::pair<double, std::string>> teclas_;  // keys held, with when they are let go
};

// Where a scene object is on the screen, in pixels (origin bottom left): the centre of an interface
// control, else the projection of its collider's centre or its position through the main camera.
std::optional<std::array<float, 2>> posicionEnPantalla(rt::Engine& engine, const std::string& nombre);

}  // namespace zibu::app
