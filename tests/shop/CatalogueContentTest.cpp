/*
 * Reads the shipped catalogue through CatalogoTienda::leer and checks it in two directions. The
 * first test holds the content to what the shop needs to show. The second damages one entry at a
 * time in a copy and expects leer to throw an error naming the list, the index and the rule. An
 * unknown event is the exception: it loads, with a warning in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/services/Content.hpp"
#include "platform/services/Log.hpp"
#include "shop/CatalogoTienda.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

json contenido(const char* nombre) {
    return rt::loadContent(ZIBU_CONTENT_DIR, nombre);
}

TEST(CatalogueContentTest, TheShippedCatalogueHasEverythingTheShopShows) {
    rt::Log log(false);
    const auto cat = CatalogoTienda::leer(contenido("catalogo.json"), log);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_GE(cat.skins.size(), 8u);
    std::set<std::string> eventos;
    for (Categoria c : {Categoria::Acc1, Categoria::Acc2, Categoria::Acc3}) {
        const auto& l = cat.lista(c);
        // Fatal, because l[0] is read next and would be out of range on an empty list.
        ASSERT_GE(l.size(), 6u);
        EXPECT_TRUE(l[0].modelo.empty());  // the empty slot
        for (std::size_t n = 1; n < l.size(); ++n) EXPECT_FALSE(l[n].modelo.empty()) << n;
    }
    const auto& a1 = cat.accesorios1;
    EXPECT_TRUE(std::any_of(a1.begin(), a1.end(), [](const ItemTienda& i) { return i.noAntenas; }));
    // Skips the empty slot, which could otherwise meet this alone: a real item that keeps the
    // antennas is wanted.
    EXPECT_TRUE(std::any_of(a1.begin() + 1, a1.end(), [](const ItemTienda& i) { return !i.noAntenas; }));
    for (const auto* l : {&cat.skins, &cat.accesorios1, &cat.accesorios2, &cat.accesorios3}) {
        bool temporada = false;
        for (const auto& i : *l) {
            // Seasonal items come last, so hiding them leaves no hole among the others.
            if (!i.evento.empty()) temporada = true;
            // Once a seasonal item has been seen, every later one must be seasonal too. A list of
            // plain, halloween, plain fails at the third item.
            EXPECT_TRUE(!temporada || !i.evento.empty()) << i.nombre[0];
            eventos.insert(i.evento.begin(), i.evento.end());
        }
    }
    for (const char* e : {"halloween", "navidad", "sanValentin", "cumpleanosZibu", "anoNuevo", "finDeSemana"})
        EXPECT_TRUE(eventos.count(e)) << e;
    ASSERT_GE(cat.alimentos.size(), 8u);
    EXPECT_GE(std::count_if(cat.alimentos.begin(), cat.alimentos.end(),
                            [](const ItemTienda& i) { return i.salud > 0; }),
              2);
    const json modelos = contenido("modelos_principal.json");
    // The model list may be longer than the catalogue but not shorter, or the last foods would
    // have no model.
    EXPECT_GE(modelos.at("alimentos").size(), cat.alimentos.size());
    EXPECT_TRUE(cat.alimentos[0].reservado);  // food 0 is none, and never sold
    for (std::size_t i = 1; i < cat.alimentos.size(); ++i)
        EXPECT_GT(cat.alimentos[i].precio1, 0) << cat.alimentos[i].nombre[0];  // foods are never free
}

TEST(CatalogueContentTest, AMalformedItemIsAContentErrorNamingItAndAnUnknownEventOnlyAWarning) {
    const json bueno = contenido("catalogo.json");
    struct Case {
        const char* lista;
        std::size_t n;
        json cambio;
        const char* mensaje;
    } cases[] = {
        {"skins", 2, {{"grado", 6}}, "skins[2]: 'grado' must be an integer in 0..5"},
        {"skins", 2, {{"precio1", -5}}, "skins[2]: 'precio1'"},
        {"skins", 2, {{"cuerpo", "azul"}}, "skins[2]: 'cuerpo' and 'rostro' must be #rrggbb"},
        {"accesorios1",
         1,
         {{"precio2", 3}, {"grado", 0}},
         "accesorios1[1]: a price in moons needs a 'grado'"},
        {"accesorios2", 0, {{"precio1", 10}}, "accesorios2[0]: entry 0 is always owned"},
        {"accesorios3",
         0,
         {{"modelo", json::array({{{"shape", "sphere"}}})}},
         "accesorios3[0]: entry 0 is the empty"},
        {"accesorios3",
         2,
         {{"nombre", json::array({"solo"})}},
         "accesorios3[2]: 'nombre' must be [Spanish, English]"},
        {"alimentos", 1, {{"evento", json::array({"navidad"})}}, "alimentos[1]: foods have no events"},
    };
    for (const auto& c : cases) {
        json cat = bueno;
        // Only the named fields are replaced, in a fresh copy of the good catalogue. The moons
        // case changes two at once because its rule links them: precio2 3 with grado 0.
        for (const auto& [k, v] : c.cambio.items()) cat[c.lista][c.n][k] = v;
        rt::Log log(false);
        try {
            CatalogoTienda::leer(cat, log);
            // Reached only when leer accepted the damaged entry. An exception of another type is
            // not caught here and fails the test too.
            ADD_FAILURE() << c.mensaje;
        } catch (const rt::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
        }
    }
    json cat = bueno;
    cat["skins"][3]["evento"] = json::array({"Navidad"});
    rt::Log log(false);
    const auto leido = CatalogoTienda::leer(cat, log);
    // The capital makes it unknown, yet the item keeps the name as written.
    EXPECT_EQ(leido.skins[3].evento, std::vector<std::string>{"Navidad"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("evento 'Navidad'"), std::string::npos);
}

}  // namespace
