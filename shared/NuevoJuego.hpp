#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace zibu {
class ControladorChZibu;
class ControladorTiendaItems;

// The values a new game starts with, as the content gives them, checked when read.
struct NuevoJuego {
    std::int32_t zibuSalud = 100, zibuAlimentacion = 100, zibuEstamina = 100, zibuDinero = 0;
    std::vector<std::int32_t> zibuLunas = std::vector<std::int32_t>(6, 0);
    std::int32_t seleccionZibuSkin = 0, seleccionZibuAccesorio1 = 0, seleccionZibuAccesorio2 = 0,
                 seleccionZibuAccesorio3 = 0;
    bool zibuAntenas = true, dormir = false;
    std::vector<std::int32_t> alimentosIniciales;

    // Sizes of the catalogue's five lists, which size the inventory arrays.
    std::size_t skins = 1, accesorios1 = 1, accesorios2 = 1, accesorios3 = 1, alimentos = 0;
    // Saves with at most this many food counts come from before food 0 was set aside (0: none).
    std::size_t alimentosAntesDeReservar = 0;

    static NuevoJuego leer(const nlohmann::json& nuevoJuego, const nlohmann::json& catalogo);
    void aplicar(ControladorChZibu& zibu, std::int32_t idioma) const;
    void aplicar(ControladorTiendaItems& tienda) const;
};

}  // namespace zibu
