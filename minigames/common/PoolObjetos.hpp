#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt

// The one pool of the minigames' spawners, as a view over the spawner's own fields (its free list,
// its count in play, its limit, its timer), so that every spawner keeps the names it is known by
// while the rules live here once: first in first out, a limit on what is in play, an interval timer
// in game time reset at each spawn, a copy of the template only while the free list is empty, and
// nothing ever destroyed. Made on the spot by the spawner; it holds no state of its own.
class PoolObjetos {
  public:
    PoolObjetos(std::deque<rt::SceneObject*>& libres, int& enJuego, int limite, float& temporizador,
                std::size_t& copias)
        : libres_(libres), enJuego_(enJuego), limite_(limite), temporizador_(temporizador), copias_(copias) {}

    // Adds the frame time to the timer; true when a spawn is due: the timer has reached the interval
    // and fewer than the limit are in play.
    bool avanzar(float dt, float intervalo);
    bool lleno() const { return enJuego_ >= limite_; }

    // The oldest free object taken off the list (still hidden), or null when the list is empty.
    rt::SceneObject* tomar();
    // A new copy of the template, made only when no free object is left (the caller places and shows it).
    rt::SceneObject& copiar(rt::Scene& escena, const rt::SceneObject& plantilla);
    // After a spawn of n objects: the timer starts again and n more are in play.
    void contar(int n = 1);
    // An object back from play: hidden, at the end of the free list, one fewer in play.
    void devolver(rt::SceneObject& objeto);

  private:
    std::deque<rt::SceneObject*>& libres_;
    int& enJuego_;
    int limite_;
    float& temporizador_;
    std::size_t& copias_;
};

// What a spawner tells the automation dump about its pool.
struct EstadoPool {
    std::string nombre;
    int enJuego = 0;
    std::size_t libres = 0;
    std::size_t copias = 0;  // objects made so far: in play plus free
    int limite = 0;
};
void to_json(nlohmann::json& j, const EstadoPool& e);

// A spawner with a pool, found by the dump without knowing the minigame.
class ConPool {
  public:
    virtual ~ConPool() = default;
    virtual std::vector<EstadoPool> estadoPools() const = 0;
};

}  // namespace zibu
