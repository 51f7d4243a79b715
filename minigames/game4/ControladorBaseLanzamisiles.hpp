#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "minigames/common/AportaVolcado.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/PoolObjetos.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// Minigame 4's missile base: from the score N2 on it is in attack mode for good, turns about its
// vertical towards the rover and fires a pooled homing missile from its muzzle every 2 s while
// fewer than the live limit are in the air. The limit grows with the score (1 at N2 up to 4 at N5)
// and is 0 while the rover is 50 units away or farther; the timer keeps counting at the limit.
class ControladorBaseLanzamisiles : public rt::ComponentOf<ControladorBaseLanzamisiles>,
                                    public ConPool,
                                    public AportaVolcado {
  public:
    ZIBU_COMPONENT(ControladorBaseLanzamisiles)
    static constexpr float kTiempoSpaw = 2.0f;
    static constexpr float kAlcance = 50.0f;  // no launches with the rover this far or farther
    static constexpr float kVelocidadGiro = 5.0f;
    static constexpr float kLongitudMinima = 0.00001f;  // below this the direction is none

    bool modoAtaque = false;
    rt::SceneObject* jugador = nullptr;  // the rover, looked up by its tag every frame
    rt::SceneObject* canonLanzamisiles = nullptr;
    rt::SceneObject* canon1 = nullptr;            // the muzzle: missiles leave from it, with its rotation
    rt::SceneObject* plantillaMisiles = nullptr;  // the missile template, kept hidden
    const float tiempoSpaw = kTiempoSpaw;
    float tiempoUltimoSpaw = 0.0f;
    int numMisiles = 0;
    int maxMisiles = 1;
    std::deque<rt::SceneObject*> listaMisiles;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    bool ModoAtaque() const { return modoAtaque; }
    void ModoAtaque(bool v) { modoAtaque = v; }
    int NumMisiles() const { return numMisiles; }
    void NumMisiles(int v) { numMisiles = v; }
    const std::deque<rt::SceneObject*>& ListaMisiles() const { return listaMisiles; }

    void start() override;
    void update() override;
    void relinkCopy(const rt::CopyMap& m) override;

    // The live limit for a score s, the thresholds n and the distance d to the rover; below N2 the
    // limit stays what it was.
    static int LimiteMisiles(int actual, std::int32_t s, const ControladorMenuJuego::Niveles& n, float d);
    // A missile back from its flight: hidden, at the end of the free list, one fewer in the air. A
    // missile already hidden is not taken back twice.
    void Devolver(rt::SceneObject& misil);

    std::size_t copiasHechas() const { return copias_; }
    std::vector<EstadoPool> estadoPools() const override;
    // "misilesEnVuelo" and "maxMisiles".
    void aportarVolcado(nlohmann::json& minigame) const override;

  private:
    PoolObjetos pool() { return {listaMisiles, numMisiles, maxMisiles, tiempoUltimoSpaw, copias_}; }
    void girar(float dt);
    void lanzar(float dt);
    std::size_t copias_ = 0;
};

}  // namespace zibu
