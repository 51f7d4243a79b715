#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/Audio.hpp"

namespace zibu {

namespace rt {
class Engine;
class Log;
}  // namespace rt

// A minigame's content file, read forgivingly: a missing value takes its default quietly, a bad one
// takes it with a log line naming the file and the key, and an unreadable file reads as empty. A
// content mistake never stops a minigame from loading.
class Contenido {
  public:
    Contenido(nlohmann::json datos, std::string origen, rt::Log& log)
        : datos_(std::move(datos)), origen_(std::move(origen)), log_(&log) {}
    // content/<archivo> of the engine's content folder.
    static Contenido cargar(rt::Engine& engine, const std::string& archivo);

    // A part of the file: {"estrella": {...}} gives the reader of "estrella".
    Contenido parte(const std::string& clave) const;
    bool tiene(const std::string& clave) const { return datos_.is_object() && datos_.contains(clave); }

    float real(const std::string& clave, float def, float min, float max) const;
    int entero(const std::string& clave, int def, int min, int max) const;
    bool booleano(const std::string& clave, bool def) const;
    std::string texto(const std::string& clave, const std::string& def) const;
    glm::vec3 vector3(const std::string& clave, glm::vec3 def) const;
    glm::vec2 vector2(const std::string& clave, glm::vec2 def) const;
    // A "#rrggbb" colour, checked; the default when bad.
    std::string color(const std::string& clave, const std::string& def) const;
    // Exactly six whole numbers of at least 0; the default when not.
    std::array<std::int32_t, 6> niveles(const std::string& clave,
                                        const std::array<std::int32_t, 6>& def) const;
    std::vector<std::string> textos(const std::string& clave) const;
    // A list of objects, each read on its own; an entry that is not an object is logged and skipped.
    std::vector<Contenido> lista(const std::string& clave) const;

    // A clip {"seconds": s, "recipe": r} named by its key; a short blip when missing or bad.
    rt::ClipRef clip(const std::string& clave) const;
    // A caption [Spanish, English]; the key itself in both languages when missing or bad.
    std::vector<std::string> rotulo(const std::string& clave) const;

    const nlohmann::json& datos() const { return datos_; }
    const std::string& origen() const { return origen_; }

  private:
    void malo(const std::string& clave, const std::string& que) const;
    const nlohmann::json* valor(const std::string& clave) const;
    nlohmann::json datos_;
    std::string origen_;
    rt::Log* log_;
};

}  // namespace zibu
