/*
 * Carries one minigame from its start panel through play to the reward screen. start holds game
 * time at zero until IniciarJuego lets it run and starts the two pet timers; the minigame then
 * reports points, collectibles and the loss through anadirPuntaje, anadirZibucito and GameOver.
 * After a short delay InvocarGameOver settles records, stars and moons in one go and stops game
 * time again. The reveal routines then show that result step by step in real time, reading the
 * shared puntajeLocal, zibucitoLocal and lunas. The flags gameplayActivo and perder decide what
 * still counts in between.
 */
#include "minigames/common/ControladorMenuJuego.hpp"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/ClavesAjustes.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "scenes/CargadorNivel.hpp"

namespace zibu {

namespace {
constexpr glm::vec3 kGravedadNormal{0.0f, -9.81f, 0.0f};

// Counts kept in 32 bits: a reward never wraps a large pile round to a negative one.
std::int32_t sumar(std::int32_t a, std::int32_t b) {
    // Widening a first makes the addition itself 64-bit, so it cannot overflow before the cap:
    // 2147483646 + 3 gives 2147483647. The cap is on the upper side alone.
    const std::int64_t s = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::min<std::int64_t>(s, std::numeric_limits<std::int32_t>::max()));
}

void texto(rt::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

// An index past the end is logged and gives null, which mostrar accepts, so a scene with a short
// list loses that piece and goes on. A null stored in the list comes back without a log line.
rt::SceneObject* ControladorMenuJuego::elemento(const std::vector<rt::SceneObject*>& lista, std::size_t i,
                                                const char* nombre) const {
    if (i < lista.size()) return lista[i];
    engine().log().warning(std::string("ControladorMenuJuego: ") + nombre + " has no element " +
                           std::to_string(i));
    return nullptr;
}

void ControladorMenuJuego::mostrar(rt::SceneObject* o, bool on) const {
    if (o) o->setActive(on);
}

void ControladorMenuJuego::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    if (!controladorChZibu) engine().log().error("ControladorMenuJuego: the scene has no ControladorChZibu");
    if (!controladorSonidoMenuJuego)
        engine().log().error("ControladorMenuJuego: the scene has no ControladorSonidoMenuJuego");
    if (ziridezodObjetos.size() != 4 || lunasObjetos.size() != 6)
        engine().log().warning(
            "ControladorMenuJuego: the game-over screen needs 4 collectible marks and 6 moon "
            "marks; the missing ones are left out");
    if (controladorSonidoMenuJuego) mostrar(controladorSonidoMenuJuego->obAudioMusica, true);
    if (auto* menu = gameObject().findDescendant("MenuGameOver"))
        animationMenuJuegos = menu->getComponent<rt::Animator>();
    // A negative mapaJuego would become a huge index in the cast, so it is left out here and shows
    // no tutorial.
    if (mapaJuego >= 0)
        mostrar(elemento(uiTutoriales, static_cast<std::size_t>(mapaJuego), "uiTutoriales"), true);
    // Game time stands still behind the start panel until IniciarJuego sets the scale to 1.
    engine().clock().timeScale = 0.0;
    puntajeLocal = 0;
    dinero = 0;
    lunas = 0;
    gameplayActivo = false;
    perder = false;
}

void ControladorMenuJuego::update() {
    // The trigger's name and the score's text are built again only when what they show changes.
    if (animationTutoriales) {
        if (animationTutoriales != animadorDisparador_ || mapaJuego != mapaDisparador_) {
            animadorDisparador_ = animationTutoriales;
            mapaDisparador_ = mapaJuego;
            disparadorTutorial_ = animationTutoriales->parameterId("tutorial_" + std::to_string(mapaJuego),
                                                                   rt::ParameterType::Trigger);
        }
        animationTutoriales->setTrigger(disparadorTutorial_);
    }
    if (textoPuntajeGameplay) {
        // The score and puntajeMostrado_ both begin at 0, so the test for an empty string is what
        // gets the first "0" built.
        if (puntajeLocal != puntajeMostrado_ || textoPuntaje_.empty()) {
            puntajeMostrado_ = puntajeLocal;
            textoPuntaje_ = std::to_string(puntajeLocal);
        }
        // Comparing with the widget's own text also puts back a score text that something else has
        // changed.
        if (textoPuntajeGameplay->text != textoPuntaje_) textoPuntajeGameplay->text = textoPuntaje_;
    }
    // Capping here rather than in anadirPuntaje also covers values set through PuntajeLocal: 1003
    // becomes 999. The collectibles are held to 3 in the same way.
    if (puntajeLocal > kPuntajeMaximo - 1) puntajeLocal = kPuntajeMaximo;
    if (zibucitoLocal > kZibucitosMaximo - 1) zibucitoLocal = kZibucitosMaximo;
}

void ControladorMenuJuego::anadirPuntaje() {
    if (!gameplayActivo || perder) return;
    ++puntajeLocal;
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlaySFXPuntaje();
}

void ControladorMenuJuego::anadirZibucito() {
    if (!gameplayActivo || perder) return;
    ++zibucitoLocal;
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUIZibucito1();
}

// Both flags change at once, so points and collectibles reported after the loss are ignored. The
// screen follows 1.5 game seconds later, a wait that needs timeScale above zero; that is why time
// is stopped in InvocarGameOver and not here.
void ControladorMenuJuego::GameOver() {
    gameplayActivo = false;
    perder = true;
    char segundos[32];
    std::snprintf(segundos, sizeof segundos, "%.2f", engine().clock().realtime - inicioJuego_);
    engine().log().info("Juego " + std::to_string(mapaJuego) + ": perdido con " +
                        std::to_string(puntajeLocal) + " puntos y " + std::to_string(zibucitoLocal) +
                        " zibucitos tras " + segundos + " s de juego");
    invoke("InvocarGameOver", kEsperaGameOver, [this] { InvocarGameOver(); });
}

// Stars are the score times 1, 2 or 3, by the highest threshold band reached. With thresholds 10,
// 20, 30, 40, 50, 60, a score of 45 gives 135, and 270 with a collectible; a score of 9 gives
// nothing.
std::int32_t ControladorMenuJuego::DineroGanado(std::int32_t s, const Niveles& n, std::int32_t c) {
    std::int32_t d = 0;
    if (s >= n[3] || s >= n[4] || s >= n[5])
        d = 3 * s;
    else if (s >= n[1] || s >= n[2])
        d = 2 * s;
    else if (s >= n[0])
        d = s;
    // One collectible is enough to double the stars; further ones count only in Multiplicador, for
    // the moons.
    if (c >= 1) d *= 2;
    return d;
}

// Searching from the top makes the highest threshold reached win: with 10, 20, 30, 40, 50, 60, a
// score of 45 gives 3. A score of 15 passes n[0] alone, so it earns stars but no moon. Thresholds
// left at their default zeros put a score of 0 at level 5.
int ControladorMenuJuego::NivelLunas(std::int32_t s, const Niveles& n) {
    for (int nivel = 5; nivel >= 1; --nivel)
        if (s >= n[static_cast<std::size_t>(nivel)]) return nivel;
    return 0;
}

const ControladorMenuJuego::TablaLunas& ControladorMenuJuego::Tabla(int nivel) const {
    switch (nivel) {
        case 5:
            return probLunasNivel5;
        case 4:
            return probLunasNivel4;
        case 3:
            return probLunasNivel3;
        case 2:
            return probLunasNivel2;
        default:
            return probLunasNivel1;
    }
}

// Walks the running sum until it reaches r. In the level 5 table r = 0.5 passes 0 and 0.08 and
// stops at 0.58, which is slot 2. Slot 0 has no width, so only a draw of exactly 0 lands there.
int ControladorMenuJuego::SortearLuna(const TablaLunas& tabla, float r) const {
    float suma = 0.0f;
    for (std::size_t d = 0; d < tabla.size(); ++d) {
        suma += tabla[d];
        if (r <= suma) return grupoLunas[d];
    }
    // Only a draw above the table's rounded sum comes here: it belongs to the last slot.
    return grupoLunas.back();
}

int ControladorMenuJuego::Multiplicador(std::int32_t c) {
    if (c >= 3) return 3;
    if (c == 2) return 2;
    return 1;
}

// Higher bands wait longer before the reveal. n[4] has no step of its own: a score between n[3]
// and n[5] waits 2.7 seconds.
float ControladorMenuJuego::EsperaLunas(std::int32_t s, const Niveles& n) {
    if (s >= n[5]) return 3.4f;
    if (s >= n[3]) return 2.7f;
    if (s >= n[2]) return 2.0f;
    if (s >= n[1]) return 1.0f;
    return 0.0f;
}

void ControladorMenuJuego::InvocarGameOver() {
    auto* sonido = controladorSonidoMenuJuego;
    if (sonido) {
        mostrar(sonido->obAudioMusica, false);
        sonido->PlayUIMenuGameOver();
    }
    // LunasRandom has to start ahead of RecompensaLunas, which builds its own wait from the
    // esperarLunasRandom set there.
    startRoutine("InvocarNivelZiridezod", InvocarNivelZiridezod());
    startRoutine("LunasRandom", LunasRandom());

    const std::int32_t s = puntajeLocal;
    auto& ajustes = engine().settings();
    const std::string claveRecord = claves::highscoreMapa(mapaJuego);
    // The comparison is strict and a missing record reads as 0, so equalling the record, or losing
    // with 0 points, announces nothing.
    if (ajustes.getInt(claveRecord, 0) < s) {
        ajustes.setInt(claveRecord, s);
        mostrar(nuevoRecord, true);
    }

    dinero = DineroGanado(s, nivelesPuntaje, zibucitoLocal);
    // Drawn before the level is known, so the log line at the end has a value for r even when no
    // moon is won.
    const float r = engine().random().value();
    const int nivel = NivelLunas(s, nivelesPuntaje);
    if (nivel >= 1) {
        lunas = SortearLuna(Tabla(nivel), r);
        const int m = Multiplicador(zibucitoLocal);
        if (controladorChZibu) {
            auto& pila = controladorChZibu->zibuLunas;
            // The grade indexes the pile directly, up to 5, so a shorter pile is first filled up
            // with zeros.
            if (pila.size() < 6) pila.resize(6, 0);
            pila[static_cast<std::size_t>(lunas)] = sumar(pila[static_cast<std::size_t>(lunas)], m);
        }
        texto(textomMultiplicadorLunas, "x" + std::to_string(m));
    }
    if (controladorChZibu) controladorChZibu->zibuDinero = sumar(controladorChZibu->zibuDinero, dinero);

    mostrar(interfazJuegos, false);
    mostrar(menuGameOver, true);
    texto(textoPuntajeGameOver, std::to_string(s));
    texto(textoDineroGameOver, std::to_string(dinero));
    startRoutine("RecompensaLunas", RecompensaLunas());
    // The hunger timer restarts itself and saves on each pass even after the loss, so it has to be
    // stopped by name. AumentarSalud may run on, since it changes nothing once gameplayActivo is
    // false.
    stopRoutine("DescontarAlimentacion");
    // Comes after both sums, so the call finds the new stars and moons already in the pet.
    if (controladorChZibu) controladorChZibu->GuardarDatosZibu();
    engine().log().info("Juego " + std::to_string(mapaJuego) + ": " + std::to_string(dinero) +
                        " estrellas, luna " + std::to_string(lunas) + " (r = " + std::to_string(r) + ")");
    // From here on game time stands still, so the reveal routines wait in real time; a wait in
    // game time would not end.
    engine().clock().timeScale = 0.0;
}

rt::Routine ControladorMenuJuego::InvocarNivelZiridezod() {
    co_await rt::WaitRealtime{kEsperaZiridezod};
    const std::int32_t c = zibucitoLocal;
    auto marca = [&](std::size_t i, bool on) {
        mostrar(elemento(ziridezodObjetos, i, "ziridezodObjetos"), on);
    };
    auto* sonido = controladorSonidoMenuJuego;
    auto disparar = [&](const char* trigger) {
        if (animationMenuJuegos) animationMenuJuegos->setTrigger(trigger);
    };
    // Element 0 is the group, so c collectibles light elements 0 to c, and the rest are switched
    // off explicitly in case the scene left them on.
    if (c >= 3) {
        if (sonido) sonido->PlayUIZibucito3();
        for (std::size_t i = 0; i <= 3; ++i) marca(i, true);
        disparar("Zibucito_3");
    } else if (c == 2) {
        if (sonido) sonido->PlayUIZibucito2();
        marca(0, true);
        marca(1, true);
        marca(2, true);
        marca(3, false);
        disparar("Zibucito_2");
    } else if (c == 1) {
        if (sonido) sonido->PlayUIZibucito1();
        marca(0, true);
        marca(1, true);
        marca(2, false);
        marca(3, false);
        disparar("Zibucito_1");
    } else {
        marca(0, false);
        if (sonido) sonido->PlayUISinRecompensas();
    }
    auto& ajustes = engine().settings();
    const std::string clave = claves::ziridezoDcoreMapa(mapaJuego);
    // The best count is only ever raised, and a game without collectibles writes nothing.
    if (ajustes.getInt(clave, 0) < c) ajustes.setInt(clave, c);
}

rt::Routine ControladorMenuJuego::LunasRandom() {
    const float w = EsperaLunas(puntajeLocal, nivelesPuntaje);
    // Below n[1] there is no draw to announce; esperarLunasRandom then keeps its initial 0.
    if (w <= 0.0f) co_return;
    esperarLunasRandom = w;
    co_await rt::WaitRealtime{w};
    if (animationMenuJuegos) animationMenuJuegos->setTrigger("Lunas_random");
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUILunasRandom();
}

rt::Routine ControladorMenuJuego::RecompensaLunas() {
    // Counts from the game-over screen, not from the end of LunasRandom: a draw announced at 2.7
    // seconds shows its moon at 5.2.
    co_await rt::WaitRealtime{esperarLunasRandom + kEsperaRecompensa};
    // lunas is still 0 when the score reached no moon table, and then neither sound nor mark
    // appears.
    if (lunas < 1 || lunas > 5) co_return;
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUILunasRecompensa();
    mostrar(elemento(lunasObjetos, static_cast<std::size_t>(lunas), "lunasObjetos"), true);
    mostrar(elemento(lunasObjetos, 0, "lunasObjetos"), true);
    // A multiplier of 1 is not worth showing, so "x1" hides it. Without a text widget there is
    // nothing to compare and the object is shown.
    mostrar(multiplicadorLunas, !(textomMultiplicadorLunas && textomMultiplicadorLunas->text == "x1"));
}

// Every 10 real seconds of play takes one point of food, and once food is at 0 one point of health
// instead. Health stops falling at 5: from 7 it goes to 6, then 5, and stays, so hunger during a
// game cannot bring it to 0.
rt::Routine ControladorMenuJuego::DescontarAlimentacion() {
    co_await rt::WaitRealtime{kPasoAlimentacion};
    if (controladorChZibu) {
        auto& z = *controladorChZibu;
        if (gameplayActivo && !perder) {
            if (z.zibuAlimentacion >= 1)
                --z.zibuAlimentacion;
            else if (z.zibuSalud >= 6)
                --z.zibuSalud;
        }
        z.GuardarDatosZibu();
    }
    // Each pass starts its successor under the same name, the one InvocarGameOver uses to stop the
    // timer.
    startRoutine("DescontarAlimentacion", DescontarAlimentacion());
}

// Gives back one health point per real second while food is at least 50. Health at 0 is not
// revived, and the upper test ends the climb at 100. Nothing is saved here; the hunger timer and
// the game-over screen do that.
rt::Routine ControladorMenuJuego::AumentarSalud() {
    co_await rt::WaitRealtime{kPasoSalud};
    if (controladorChZibu) {
        auto& z = *controladorChZibu;
        if (gameplayActivo && !perder && z.zibuAlimentacion >= 50 && z.zibuSalud >= 1 && z.zibuSalud <= 99)
            ++z.zibuSalud;
    }
    startRoutine("AumentarSalud", AumentarSalud());
}

void ControladorMenuJuego::IniciarJuego() {
    // The start button shows only on the start screen; a second start would run the need timers twice.
    if (gameplayActivo || perder) return;
    engine().clock().timeScale = 1.0;
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUIBotones();
    mostrar(elemento(uiTutoriales, 0, "uiTutoriales"), false);
    mostrar(interfazJuegos, true);
    gameplayActivo = true;
    // Real time, so the duration GameOver logs does not depend on timeScale.
    inicioJuego_ = engine().clock().realtime;
    engine().log().info("Juego " + std::to_string(mapaJuego) + ": empieza");
    startRoutine("DescontarAlimentacion", DescontarAlimentacion());
    startRoutine("AumentarSalud", AumentarSalud());
}

void ControladorMenuJuego::MenuOpciones() {
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUIMenuGameOver();
    mostrar(elemento(uiTutoriales, 0, "uiTutoriales"), false);
    mostrar(menuOpciones, true);
    mostrar(interfazJuegos, false);
}

// Goes back to the start panel and leaves the play interface off, so the options belong to the
// time before IniciarJuego; neither this nor MenuOpciones touches the game clock.
void ControladorMenuJuego::CerrarOpciones() {
    if (controladorSonidoMenuJuego) controladorSonidoMenuJuego->PlayUICerrar();
    mostrar(elemento(uiTutoriales, 0, "uiTutoriales"), true);
    mostrar(menuOpciones, false);
    mostrar(interfazJuegos, false);
}

// Physics belongs to the engine, not to the scene, so a gravity changed by a minigame would carry
// over into the next scene. Both ways out call this before loading.
void ControladorMenuJuego::salir() {
    engine().subsystem<rt::Physics>().setGravity(kGravedadNormal);
}

void ControladorMenuJuego::EscenaReiniciar() {
    salir();
    engine().loadScene(scene().name());
}

void ControladorMenuJuego::EscenaPrincipal() {
    salir();
    CargadorNivel::CargarNivel(engine(), kEscenaPrincipal);
}

void ControladorMenuJuego::describe(nlohmann::json& out) const {
    out["minijuego"] = {{"mapaJuego", mapaJuego},
                        {"puntajeLocal", puntajeLocal},
                        {"zibucitoLocal", zibucitoLocal},
                        {"dinero", dinero},
                        {"lunas", lunas},
                        {"gameplayActivo", gameplayActivo},
                        {"perder", perder},
                        {"esperarLunasRandom", esperarLunasRandom}};
}

}  // namespace zibu
