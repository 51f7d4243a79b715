#include "core/ControladorTiendaItems.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "shop/InfoZibuAlimentos.hpp"
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

// Food 0 (ordinary) and food 6 (a medicine) of the catalogue; the menu opened on the current food.
class FeedingTest : public test::PetFixture {
  protected:
    ControladorUIAlimentos& menu() { return get<ControladorUIAlimentos>(); }
    ControladorTiendaItems& tienda() { return get<ControladorTiendaItems>(); }
    int medicina() {
        for (auto* a : menu().zibuInfoAlimentos)
            if (a->esMedicina()) return a->numero;
        ADD_FAILURE() << "no medicine in the catalogue";
        return 0;
    }
    void open(int food, int count = 3) {
        rest();
        tienda().cantidadAlimentos.assign(tienda().cantidadAlimentos.size(), 0);
        tienda().cantidadAlimentos[static_cast<std::size_t>(food)] = count;
        menu().NumeroAlimento(food);
        get<ControladorUIMenuPrincipal>().BotonSubMenuAlimentos();
        frames(2);
    }
    // Drags the shown food model onto the pet (or elsewhere) and lets go.
    void feed(bool ontoPet = true) {
        const std::string model = "Alimento_" + std::to_string(menu().NumeroAlimento());
        ASSERT_TRUE(obj(model).activeInHierarchy()) << model;
        const glm::vec2 from = screenOf(model);
        const glm::vec2 to = ontoPet ? screenOf("Zibu") : glm::vec2(150, 600);
        pointerTo(from);
        down();
        frames(1);
        for (int i = 1; i <= 20; ++i) {
            pointerTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
            frames(1);
        }
        log.clear();
        up();
        frames(1);
    }
    bool saved() { return log.contains("Datos guardados Zibu") && log.contains("Datos guardados Items"); }
};

TEST_F(FeedingTest, TheReleaseRulesDecideEatingRefusingOrDropping) {
    struct Case {
        const char* name;
        bool medicine;
        int salud, alimentacion;
        bool dormir, ontoPet;
        const char* outcome;  // "eat", "refuse", "drop"
    } cases[] = {
        {"ordinary at 89/11 is eaten", false, 11, 89, false, true, "eat"},
        {"ordinary at feeding 90 is refused", false, 50, 90, false, true, "refuse"},
        {"ordinary at health 10 drops", false, 10, 50, false, true, "drop"},
        {"ordinary to a sleeping pet drops", false, 80, 40, true, true, "drop"},
        {"ordinary away from the pet drops", false, 80, 40, false, false, "drop"},
        {"medicine at health 10 is eaten", true, 10, 50, false, true, "eat"},
        {"medicine at health 15 is eaten", true, 15, 89, false, true, "eat"},
        {"medicine at health 16 drops", true, 16, 50, false, true, "drop"},
        {"medicine at feeding 90 drops", true, 10, 90, false, true, "drop"},
    };
    for (const auto& c : cases) {
        makeEngine();
        loadHome();
        const int food = c.medicine ? medicina() : 0;
        open(food);
        zibu().zibuSalud = c.salud;
        zibu().zibuAlimentacion = c.alimentacion;
        zibu().dormir = c.dormir;
        zibu().zibuEstamina = c.dormir ? 50 : 80;
        const auto* info = menu().zibuInfoAlimentos[static_cast<std::size_t>(food)];
        feed(c.ontoPet);
        const int left = tienda().cantidadAlimentos[static_cast<std::size_t>(food)];
        const std::string voice = get<ControladorSonidoPrincipal>().audioVoces->lastClip();
        EXPECT_TRUE(saved()) << c.name;  // both files after every release
        if (std::string(c.outcome) == "eat") {
            EXPECT_EQ(left, 2) << c.name;
            EXPECT_EQ(voice.rfind("clipVocesComer", 0), 0u) << c.name;
            const int salud = c.medicine ? info->salud : c.salud + info->salud;
            EXPECT_EQ(zibu().zibuSalud, std::clamp(salud, 0, 100)) << c.name;
            EXPECT_EQ(zibu().zibuAlimentacion, std::min(100, c.alimentacion + info->alimentacion)) << c.name;
        } else {
            EXPECT_EQ(left, 3) << c.name;
            EXPECT_EQ(zibu().zibuSalud, c.salud) << c.name;
            if (std::string(c.outcome) == "refuse") {
                EXPECT_EQ(voice.rfind("clipVocesRechazarComida", 0), 0u) << c.name;
            } else {
                EXPECT_EQ(get<ControladorSonidoPrincipal>().audioInterfaz->lastClip(), "clipUiSoltarComida")
                    << c.name;
            }
        }
        // The model is back at its rest place, its collider on again.
        EXPECT_FALSE(menu().AlimentoSeleccionado()) << c.name;
    }
}

TEST_F(FeedingTest, AMealRestartsTheIdleWaitAndTheLastUnitClosesTheMenu) {
    open(0, 1);
    zibu().zibuAlimentacion = 40;
    const double before = expresiones().GuardarTiempo();
    feed();
    EXPECT_GT(expresiones().GuardarTiempo(), before);
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    EXPECT_FALSE(shown("interfazSubMenuAlimentos"));
    EXPECT_EQ(get<ControladorSonidoPrincipal>().audioInterfaz->lastClip(), "clipUiCerrar");
}

TEST_F(FeedingTest, BrowsingWrapsOverOneToTheLastAndSkipsEmptyFoods) {
    open(2);
    auto& m = menu();
    const int n = static_cast<int>(tienda().cantidadAlimentos.size());
    tienda().cantidadAlimentos.assign(static_cast<std::size_t>(n), 1);
    m.NumeroAlimento(n - 1);
    m.SiguienteAlimento();
    EXPECT_EQ(m.NumeroAlimento(), 1);
    m.AnteriorAlimento();
    EXPECT_EQ(m.NumeroAlimento(), n - 1);

    // Backwards over empty foods, one per frame, to the next one in stock.
    tienda().cantidadAlimentos.assign(static_cast<std::size_t>(n), 0);
    tienda().cantidadAlimentos[1] = 4;
    m.BotonAnterior();
    m.NumeroAlimento(n - 1);
    frames(1);
    EXPECT_EQ(m.NumeroAlimento(), n - 2);
    frames(n);
    EXPECT_EQ(m.NumeroAlimento(), 1);
    frames(1);
    EXPECT_EQ(text("interfazCantidadAlimento"), "x4");
    EXPECT_TRUE(obj("Alimento_1").activeSelf());
    EXPECT_FALSE(obj("Alimento_2").activeSelf());
}

}  // namespace
