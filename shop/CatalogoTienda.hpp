#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shop/CategoriaTienda.hpp"

namespace zibu {

namespace rt {
class Log;
}

// One item of the catalogue as content/catalogo.json gives it, checked when read.
struct ItemTienda {
    std::vector<std::string> nombre;  // [Spanish, English]
    std::int32_t precio1 = 0, precio2 = 0, grado = 0;
    std::vector<std::string> evento;
    bool noAntenas = false;
    // Skins: the body's and the face's colours "#rrggbb" and optional patterns.
    std::string cuerpo, rostro, patronCuerpo, patronRostro;
    // Accessories: the look, as mesh parts on the pet's anchor of the slot.
    nlohmann::json modelo = nlohmann::json::array();
    // Foods.
    std::int32_t alimentacion = 0, salud = 0;
    bool reservado = false;  // food 0: no food, never sold nor stocked
};

// The shop's catalogue content: the five lists by item number and the plain preview materials.
struct CatalogoTienda {
    std::vector<ItemTienda> skins, accesorios1, accesorios2, accesorios3, alimentos;
    std::string previewCuerpo = "#e4e7ef", previewRostro = "#f8f9fc";

    static constexpr std::int32_t kPrecioMaximo = 1000000;

    // Throws rt::ContentError naming the item and field for anything malformed; softer oddities
    // (an unknown event name) are logged and kept.
    static CatalogoTienda leer(const nlohmann::json& catalogo, rt::Log& log);
    const std::vector<ItemTienda>& lista(Categoria c) const;
};

}  // namespace zibu
